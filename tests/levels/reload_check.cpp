/*
 * Judges whether a loaded World still offers its player something to do, and names that thing or
 * says why nothing is left. The hooks come first: trigger and talk zone conditions are turned into
 * groups of rectangles the craft would have to visit. A breadth-first fill over a grid then counts
 * the steps from the craft to those rectangles, and the nearest hook with all its groups reached
 * becomes the answer. The World must have run its opening frames before hooks and grid are taken,
 * since both are snapshots of the entities and the craft as they stand.
 */
#include "reload_check.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>

#include "draw/script_tables.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"
#include "world/triggers.hpp"

namespace {

// A place around a point: a goal to collect, an entity to knock out.
Rectangle around(Vector2 p) { return rect_from_center(p, {120.0f, 120.0f}); }

bool is_goal(const Entity& e) {
    return kind_tag(e) == EntityKind::Tag::coin || kind_tag(e) == EntityKind::Tag::gate;
}

// The groups of places a condition waits on; none when it asks nothing of
// places (a flag, a wall's state) or already holds.
void places_of(const Condition& c, const World& world, std::vector<std::vector<Rectangle>>& groups,
               bool& impossible) {
    // The groups add up: each must be reached, by any one of its rectangles. Condition kinds
    // without a branch here leave both outputs untouched, which reads as asking for no place.
    if (const auto* r = std::get_if<PlayerInRectCondition>(&c)) {
        groups.push_back({r->rect});
    } else if (const auto* r = std::get_if<PlayerEnterRectCondition>(&c)) {
        groups.push_back({r->rect});
    } else if (const auto* n = std::get_if<NameExistsCondition>(&c)) {
        const Entity* e = find_entity_by_name(world, n->name);
        if (!e || e->dead) {
            // The entity lives but the condition fails, so the rectangle it must be brought to is
            // the place to reach. Once the condition holds, nothing is added.
            impossible = true;  // nothing brings it back
        } else if (n->rect && !eval_condition(c, world)) {
            groups.push_back({*n->rect});
        }
    } else if (const auto* g = std::get_if<NoGoalsCondition>(&c)) {
        // One group per goal left, not one group for them all, because every one of them has to be
        // collected. With a rectangle in the condition, only goals overlapping it count.
        for (const Entity& e : world.entities) {
            const auto r = entity_rect(e);
            if (e.dead || !is_goal(e) || !r) continue;
            if (g->rect && !rects_overlap(*g->rect, *r)) continue;
            groups.push_back({around(rect_center(*r))});
        }
    } else if (std::holds_alternative<NoEnemiesCondition>(c)) {
        for (const Entity& e : world.entities)
            if (!e.dead && is_enemy_kind(e)) groups.push_back({around(*entity_position(e))});
    } else if (const auto* n = std::get_if<NotCondition>(&c)) {
        // Only a negated name test gives a place: where the entity to be got rid of is now. If it
        // is already gone, the condition asks for nothing more.
        if (const auto* gone = std::get_if<NameExistsCondition>(&*n->inner)) {
            const Entity* e = find_entity_by_name(world, gone->name);
            if (e && !e->dead) {
                if (const auto p = entity_position(*e)) groups.push_back({around(*p)});
            }
        }
    } else if (const auto* a = std::get_if<AnyCondition>(&c)) {
        // Any one of them will do: their places pooled in one group.
        std::vector<Rectangle> pooled;
        for (const Condition& x : a->conditions) {
            // Each alternative gets its own list and its own flag, so one that can no longer hold
            // is skipped without condemning the others.
            std::vector<std::vector<Rectangle>> sub;
            bool never = false;
            places_of(x, world, sub, never);
            if (never) continue;
            // Returning here also drops the places pooled from earlier alternatives, since none of
            // them is needed any more.
            if (sub.empty()) return;  // this one asks for no place
            for (const auto& s : sub) pooled.insert(pooled.end(), s.begin(), s.end());
        }
        // The pool is empty only when no alternative can still hold, or when the list has none.
        if (pooled.empty()) impossible = true;
        else groups.push_back(std::move(pooled));
    }
}

// A trigger that ends the play in defeat (losing Silica) is no way on.
bool brings_defeat(const Trigger& trigger) {
    // Defeat may be a direct effect or a step of a script that the trigger starts, so the steps of
    // such a script are searched too.
    for (const Action& a : trigger.effects) {
        if (std::holds_alternative<DefeatAction>(a)) return true;
        const auto* s = std::get_if<ScriptAction>(&a);
        if (!s) continue;
        for (const ScriptStep& step : script_steps(s->script)) {
            const auto* e = std::get_if<script_step::Effect>(&step);
            if (e && std::holds_alternative<DefeatAction>(e->action)) return true;
        }
    }
    return false;
}

bool is_story_level(const std::string& level) {
    return level == "alpha.zon" || level == "beta.zon" || level == "gamma.zon";
}

}  // namespace

// Answers true for whatever does not test a flag, so false means that the flags alone rule the
// condition out.
bool flags_allow(const Condition& c, const World& world) {
    if (std::holds_alternative<SaveFlagCondition>(c)) return eval_condition(c, world);
    if (const auto* n = std::get_if<NotCondition>(&c)) {
        // The inner answer must not simply be negated: a place test counts as true, and its
        // negation would wrongly rule the condition out. Only a direct flag test is turned round.
        const Condition& inner = *n->inner;
        return std::holds_alternative<SaveFlagCondition>(inner) ? !eval_condition(inner, world) : true;
    }
    // One alternative that asks for no flag is enough: a lowered flag or a rectangle to enter
    // gives true. An empty list gives false.
    if (const auto* a = std::get_if<AnyCondition>(&c))
        return std::any_of(a->conditions.begin(), a->conditions.end(),
                           [&](const Condition& x) { return flags_allow(x, world); });
    return true;
}

bool flags_allow(const std::vector<Condition>& cs, const World& world) {
    return std::all_of(cs.begin(), cs.end(), [&](const Condition& c) { return flags_allow(c, world); });
}


std::vector<StoryHook> armed_hooks(const World& world) {
    std::vector<StoryHook> hooks;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        if (kind_tag(e) == EntityKind::Tag::talk_zone) {
            const auto& zone = kind_as<TalkZone>(e);
            if (!flags_allow(zone.conditions, world)) continue;
            hooks.push_back({"talk: " + std::string(dialogue_script_name(zone.script)), {{zone.rect}}});
        } else if (kind_tag(e) == EntityKind::Tag::trigger) {
            const auto& trigger = kind_as<Trigger>(e);
            if (!flags_allow(trigger.conditions, world) || brings_defeat(trigger)) continue;
            StoryHook hook{"trigger: " + e.name.value_or("unnamed"), {}};
            bool impossible = false;
            // All conditions append to the same list, so the hook needs the places of every one of
            // them.
            for (const Condition& c : trigger.conditions) places_of(c, world, hook.groups, impossible);
            // A trigger that waits on no place fires by itself, or never.
            if (!impossible && !hook.groups.empty()) hooks.push_back(std::move(hook));
        }
    }
    return hooks;
}

// Marks the cells blocked by walls, then fills outward from the craft. The cell counts are rounded
// up so that the grid covers the bounds: 1010 units at 25 a cell make 41 columns.
ReachableSpace::ReachableSpace(const World& world, Rectangle bounds, float cell) : bounds_(bounds), cell_(cell) {
    nx_ = static_cast<int>(std::ceil(bounds.width / cell));
    ny_ = static_cast<int>(std::ceil(bounds.height / cell));
    std::vector<std::uint8_t> blocked(static_cast<std::size_t>(nx_) * ny_, 0);
    // A cell is blocked when its centre lies within the craft's radius of a wall.
    const float r = PLAYER_RADIUS;
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::wall) continue;
        const Wall& w = kind_as<Wall>(e);
        if (!w.block_movement) continue;
        // Only cells near the wall are measured. The extra cell of margin keeps the rounding to
        // whole indices from missing a centre that lies within the radius.
        const Rectangle box = rect_grow(rect_from_segment(w.a, w.b), r + cell);
        const int x0 = std::max(0, static_cast<int>((box.x - bounds.x) / cell));
        const int y0 = std::max(0, static_cast<int>((box.y - bounds.y) / cell));
        const int x1 = std::min(nx_ - 1, static_cast<int>((box.x + box.width - bounds.x) / cell));
        const int y1 = std::min(ny_ - 1, static_cast<int>((box.y + box.height - bounds.y) / cell));
        const Vector2 ab = vec_sub(w.b, w.a);
        const float len2 = vec_length_sq(ab);
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                const Vector2 p = centre(index(cx, cy));
                // Finds the wall's point closest to the centre. For a wall from (0, 0) to (100, 0)
                // and a centre at (130, 10), t is 1.3, clamped to 1, and the distance to (100, 0)
                // is about 31.6. A wall of zero length takes t = 0 and avoids dividing by zero.
                float t = len2 > 0.0f ? vec_dot(vec_sub(p, w.a), ab) / len2 : 0.0f;
                t = std::clamp(t, 0.0f, 1.0f);
                if (distance(p, vec_add(w.a, vec_scale(ab, t))) < r) blocked[index(cx, cy)] = 1;
            }
        }
    }
    steps_.assign(blocked.size(), -1);
    const Vector2 start = world.player.pos;
    const int sx = static_cast<int>((start.x - bounds.x) / cell);
    const int sy = static_cast<int>((start.y - bounds.y) / cell);
    // With the craft outside the grid no cell is reached, and every later query answers -1.
    if (sx < 0 || sy < 0 || sx >= nx_ || sy >= ny_) return;
    // The craft's own cell counts even when a wall it rests on is near its centre.
    std::deque<std::size_t> open{index(sx, sy)};
    steps_[index(sx, sy)] = 0;
    reached_count_ = 1;
    // First in, first out: cells are taken in order of distance, so the first count written to a
    // cell is its lowest. A count of 0 or more also marks the cell as visited.
    while (!open.empty()) {
        const std::size_t at = open.front();
        open.pop_front();
        const int cx = static_cast<int>(at % nx_);
        const int cy = static_cast<int>(at / nx_);
        // No diagonal moves, so the fill cannot slip between two blocked cells that touch only at
        // a corner.
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int x = cx + dx[k];
            const int y = cy + dy[k];
            if (x < 0 || y < 0 || x >= nx_ || y >= ny_) continue;
            const std::size_t i = index(x, y);
            if (steps_[i] >= 0 || blocked[i]) continue;
            steps_[i] = steps_[at] + 1;
            ++reached_count_;
            open.push_back(i);
        }
    }
}

Vector2 ReachableSpace::centre(std::size_t i) const {
    const auto cx = static_cast<float>(i % nx_);
    const auto cy = static_cast<float>(i / nx_);
    return {bounds_.x + (cx + 0.5f) * cell_, bounds_.y + (cy + 0.5f) * cell_};
}

// The index range may take in a cell too many at its edges, and the test of the centre decides. A
// rectangle so small that it holds no cell centre counts as not reached.
std::size_t ReachableSpace::nearest_in(Rectangle r) const {
    const int x0 = std::max(0, static_cast<int>(std::floor((r.x - bounds_.x) / cell_ - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor((r.y - bounds_.y) / cell_ - 0.5f)));
    const int x1 = std::min(nx_ - 1, static_cast<int>((r.x + r.width - bounds_.x) / cell_));
    const int y1 = std::min(ny_ - 1, static_cast<int>((r.y + r.height - bounds_.y) / cell_));
    std::size_t best = std::string::npos;
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            const std::size_t i = index(cx, cy);
            if (steps_[i] < 0 || !point_in_rect(r, centre(i))) continue;
            if (best == std::string::npos || steps_[i] < steps_[best]) best = i;
        }
    }
    return best;
}

int ReachableSpace::steps_to(Rectangle r) const {
    const std::size_t i = nearest_in(r);
    return i == std::string::npos ? -1 : steps_[i];
}

namespace {

// Recognises the script by the address of its steps, not by comparing their contents.
std::string running_script_name(const World& world) {
    for (std::size_t i = 0; i < dialogue_script_count; ++i) {
        const auto s = static_cast<DialogueScript>(i);
        if (world.script && script_steps(s).data() == world.script->steps.data())
            return std::string(dialogue_script_name(s));
    }
    return "?";
}

// Judged from where the craft is now, not from other places it could reach.
bool has_tether_target(const World& world) {
    return std::any_of(world.entities.begin(), world.entities.end(), [&](const Entity& e) {
        return !e.dead && is_orbitable(e) && tether_is_clear(world.player, world, e);
    });
}

}  // namespace

ReloadVerdict reload_goes_on(const Save& save) {
    if (const auto why = why_save_cannot_be_played(save)) return {false, "the load screen leaves it out: " + *why};
    // Comes before the level test, so a finished story passes whatever level the save names.
    if (save.alpha_end) return {true, "the story has ended"};
    if (!is_story_level(save.level)) return {false, "not a story level: " + save.level};
    LevelPlay play(save);
    return story_goes_on(play);
}

ReloadVerdict story_goes_on(LevelPlay& play) {
    // Two seconds with the hands off: a script that the load sets off starts.
    for (int i = 0; i < 60 && !play.world.script && !play.world.outcome; ++i) play.step();
    if (play.world.outcome) return {false, "the load ends in an outcome at once"};
    if (play.world.script) return {true, "script " + running_script_name(play.world)};
    // Read after the frames above, so level and flags are those the World has now, not those it
    // was loaded with.
    const Save& save = play.world.save;
    if (save.level == "alpha.zon" && !save.tutorial_9) return {true, "the simulations of the pause menu"};

    const std::vector<StoryHook> hooks = armed_hooks(play.world);
    Rectangle bounds = level_bounds(play.world);
    // Hook places outside the level's bounds must lie on the grid too, or they would count as out
    // of reach.
    for (const StoryHook& h : hooks)
        for (const auto& g : h.groups)
            for (const Rectangle& r : g) bounds = rect_union(bounds, r);
    const ReachableSpace space(play.world, rect_grow(bounds, 100.0f));
    const bool can_move = has_tether_target(play.world);
    std::ostringstream stranded;
    stranded << "stranded at (" << play.player().pos.x << ", " << play.player().pos.y << "), "
             << space.size() << " cells in reach" << (can_move ? "" : ", nothing to tether to") << "; hooks:";
    // The nearest hook in reach names the way on.
    const StoryHook* nearest = nullptr;
    int best = -1;
    for (const StoryHook& h : hooks) {
        // A hook is as far as its farthest group: groups at 12 and 30 steps make 30, and a hook
        // with a single group at 20 is nearer.
        int hook_steps = 0;  // to its farthest group's nearest place
        bool all = true;
        for (const auto& g : h.groups) {
            int group_steps = -1;
            for (const Rectangle& r : g) {
                const int s = space.steps_to(r);
                if (s >= 0 && (group_steps < 0 || s < group_steps)) group_steps = s;
            }
            all = all && group_steps >= 0;
            // A group out of reach brings -1, which leaves the maximum alone; the flag above
            // carries the failure.
            hook_steps = std::max(hook_steps, group_steps);
        }
        stranded << " " << h.name << (all ? "" : " (out of reach)") << ";";
        // On a tie the hook listed first stays.
        if (all && (best < 0 || hook_steps < best)) {
            best = hook_steps;
            nearest = &h;
        }
    }
    if (hooks.empty()) stranded << " none";
    if (!nearest || !can_move) return {false, stranded.str()};
    return {true, nearest->name};
}

std::string describe_save(const Save& save) {
    std::ostringstream out;
    out << save.level << " at \"" << save.spawn << "\", flags:";
    int shown = 0;
    // The last raised flags say where in the story the save is.
    for (auto it = save_flag_names.rbegin(); it != save_flag_names.rend() && shown < 4; ++it) {
        // Flags numbered below new_game are passed over and do not use up one of the four places.
        if (static_cast<int>(it->flag) < static_cast<int>(SaveFlag::new_game)) continue;
        if (bool_save_field(save, it->flag)) {
            out << " " << it->name;
            ++shown;
        }
    }
    return out.str();
}
