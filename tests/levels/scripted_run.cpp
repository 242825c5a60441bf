/*
 * Builds the saves the level tests start from, plays scripted plans frame by frame, and searches
 * for plans that win. Each frame of play sets the mouse and keys through apply_plan_frame and then
 * steps the level, whether play_plan runs a finished plan or advance runs a search state. The
 * search lends one LevelPlay to many SearchStates in turn: advance moves a state's World in, steps
 * it and moves it out again, so a state must be copied before it is branched. next_swings tries
 * the presses, holds and releases that could follow a state, and search_plan chains its results
 * depth first, backing out of dead ends.
 */
#include "scripted_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "shell/menu_screens.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/player.hpp"

// The thresholds are cumulative: `n > k` grants what finishing simulation k leaves behind. With n
// = 3 the save has new_game and the flags of tutorials 1 and 2, and shows anchors but no
// trajectory preview, health or jump prompt.
Save story_save_for_simulation(int n) {
    Save save = story_save(n <= 9 ? "alpha.zon" : "beta.zon", n <= 9 ? "silica" : "entry");
    using F = SaveFlag;
    auto set = [&](std::initializer_list<F> flags) {
        for (F f : flags) bool_save_field(save, f) = true;
    };
    save.show_anchors = n > 1;
    save.show_trajectory_preview = n > 5;
    save.show_health = save.show_jump_prompt = n > 9;
    set({F::new_game});
    if (n > 1) set({F::tutorial_1, F::tutorial_1_after});
    if (n > 2) set({F::tutorial_2_seen, F::tutorial_2_passed, F::tutorial_2_after});
    if (n > 3) set({F::tutorial_3_seen, F::tutorial_3_passed});
    if (n > 4) set({F::tutorial_4_seen, F::tutorial_4_passed});
    if (n > 5) set({F::tutorial_5_seen, F::tutorial_5_passed});
    if (n > 6) set({F::tutorial_6});
    if (n > 7) set({F::tutorial_7_seen, F::tutorial_7_passed});
    if (n > 8) set({F::tutorial_8_seen, F::tutorial_8_passed});
    if (n > 9) {
        set({F::tutorial_9, F::tutorial_9_after, F::nickel, F::ferro, F::rubid, F::first_fight_start,
             F::first_fight_end, F::escape_start, F::escape_end, F::grace, F::gen, F::gen_quest_done,
             F::gen_end, F::distance_control_pieces, F::gen_followup, F::beta_sleep, F::beta_silica,
             F::enable_distance_control, F::gen_after_sleep});
    }
    if (n > 10) set({F::sim_10});
    return save;
}

// Any name other than "orb-flood.zon" gets the control room save.
Save bonus_save(const std::string& level) {
    return bonus_level_save(level == "orb-flood.zon" ? BonusChoice::orb_flood : BonusChoice::control_room);
}

int Hands::shift() {
    // With frames = 3 the span is 7, so the remainder is 0 to 6 and the result -3 to +3. The
    // remainder is cast to int before the subtraction, which would otherwise wrap around as
    // unsigned.
    const auto span = static_cast<std::uint64_t>(2 * noise_.frames + 1);
    return static_cast<int>(rng_() % span) - noise_.frames;
}

Vector2 Hands::offset() {
    // 24 random bits each, so the draws are the same on every platform.
    auto unit = [&] { return static_cast<float>(rng_() >> 40) / 16777216.0f; };
    // The square root keeps the spread even over the area: a draw of 0.25 gives half the radius,
    // and the inner half of the disc does hold a quarter of its area. Without it the points would
    // crowd the centre.
    const float r = noise_.aim * std::sqrt(unit());
    const float a = 6.2831855f * unit();
    return {r * std::cos(a), r * std::sin(a)};
}

// The order of draws is part of the result: for each swing in press order a press shift, a release
// shift and an offset, then the holds, then the key presses. Reordering these steps changes what
// every seed plays.
Plan jitter_plan(const Plan& plan, Hands& hands) {
    Plan out = plan;
    // Pointers are sorted rather than the swings themselves, so the plan keeps its own order while
    // the errors are applied in time order.
    std::vector<Swing*> swings;
    for (Swing& s : out.swings) swings.push_back(&s);
    std::sort(swings.begin(), swings.end(), [](const Swing* a, const Swing* b) { return a->press < b->press; });
    int free_from = 0;  // the first frame after the last release
    for (Swing* s : swings) {
        // After a release at frame 20, free_from is 21; a press planned for 22 and shifted by -3
        // would land on 19 and is moved up to 21.
        s->press = std::max({s->press + hands.shift(), free_from, 0});
        // Measured from the press already moved. If the release fell on or before the press,
        // apply_plan_frame would not see it after pressing, and the button would stay down.
        s->release = std::max(s->release + hands.shift(), s->press + 1);
        free_from = s->release + 1;
        const Vector2 d = hands.offset();
        s->aim = {s->aim.x + d.x, s->aim.y + d.y};
    }
    for (KeyHold& h : out.holds) {
        h.from = std::max(h.from + hands.shift(), 0);
        h.to = std::max(h.to + hands.shift(), h.from + 1);
    }
    for (KeyPress& p : out.presses) p.frame = std::max(p.frame + hands.shift(), 0);
    return out;
}

// The save names the simulation while the LevelPlay is built and started, with an empty spawn.
// Afterwards the running World's save gets the story's level and spawn back, so it names the place
// in the story and not the simulation.
std::unique_ptr<LevelPlay> open_simulation(const Save& story, const std::string& level, std::uint64_t seed) {
    Save base = story;
    base.level = level;
    base.spawn = "";
    auto play = std::make_unique<LevelPlay>(base, seed);
    play->start_simulation(level);
    play->world.save.level = story.level;
    play->world.save.spawn = story.spawn;
    return play;
}

// Must be called once for each frame in turn, before the step: presses and releases act only on an
// exact frame match, so a skipped frame loses them. The mouse is pointed before the button goes
// down.
void apply_plan_frame(LevelPlay& play, const Plan& plan, int frame) {
    for (const Swing& s : plan.swings) {
        if (frame == s.press) {
            play.point_at(s.aim);
            play.press_left();
        } else if (frame == s.release) {
            play.release_left();
        }
    }
    // Held keys are worked out afresh from all holds each frame, so overlapping holds of one key
    // join up and the end of one does not cut the other short.
    play.keys.up = play.keys.down = play.keys.fast_forward = false;
    for (const KeyHold& h : plan.holds) {
        // A hold of {129, 144} is down in frames 129 to 143.
        if (frame < h.from || frame >= h.to) continue;
        if (h.key == HeldKey::up) play.keys.up = true;
        if (h.key == HeldKey::down) play.keys.down = true;
        if (h.key == HeldKey::fast_forward) play.keys.fast_forward = true;
    }
    for (const KeyPress& p : plan.presses) {
        if (p.frame != frame) continue;
        if (p.which == KeyPress::Which::jump) play.keys.jump = true;
        if (p.which == KeyPress::Which::store_velocity) play.keys.store_velocity = true;
        if (p.which == KeyPress::Which::release_velocity) play.keys.release_velocity = true;
    }
}

// Frame 0 is the first after the dialogue. The outcome is checked before each step, so the step
// that ends the level is counted, and a return of max_frames can also mean an outcome on the last
// frame.
int play_plan(LevelPlay& play, const Plan& plan, int max_frames) {
    play.finish_dialogue();
    int frame = 0;
    for (; frame < max_frames && !play.world.outcome; ++frame) {
        apply_plan_frame(play, plan, frame);
        play.step();
    }
    return frame;
}

// Copies field by field, so a field added to World must be added here too or clones will hold its
// default. The pointer is copied as it stands and still refers to the source's mouse until advance
// sets it.
World clone_world(const World& w) {
    World c;
    c.save = w.save;
    c.player = w.player;
    c.entities = w.entities;
    c.spawn_queue = w.spawn_queue;
    c.next_entity_id = w.next_entity_id;
    c.rng = w.rng;
    c.script = w.script;
    c.script_generation = w.script_generation;
    c.simulation = w.simulation;
    c.pending_level = w.pending_level;
    c.dialogue_history = w.dialogue_history;
    c.camera = w.camera;
    c.input = w.input;
    c.outcome = w.outcome;
    c.pause = w.pause;
    c.finished = w.finished;
    c.back_to_bonus = w.back_to_bonus;
    c.is_preview = w.is_preview;
    c.save_dirty = w.save_dirty;
    c.pointer = w.pointer;
    c.services = w.services;
    c.player.tethered = nullptr;  // points into the other World's list
    // Has to come after the player and the entities are copied, since it works on the clone's own
    // contents.
    resolve_player_anchor(c);
    return c;
}

namespace {

// Goals to reach, and enemies to destroy (a bomb going off is no progress).
bool is_goal(const Entity& e) {
    const auto tag = e.kind.tag();
    return tag == EntityKind::Tag::coin || tag == EntityKind::Tag::gate ||
           (is_enemy_kind(e) && tag != EntityKind::Tag::bomb);
}

// Expects an entity that passed is_goal: whatever is neither an enemy nor a coin is read as a
// Gate. Enemies count only by dying or vanishing, which observe handles.
bool reaches(const Player& p, const Entity& e) {
    if (is_enemy_kind(e)) return false;
    if (e.kind.tag() == EntityKind::Tag::coin) {
        const Coin& c = kind_as<Coin>(e);
        return distance(p.pos, c.pos) <= 24.0f + c.radius;
    }
    const Gate& g = kind_as<Gate>(e);
    if (!player_touches_segment(p, g.a, g.b)) return false;
    if (!g.one_way) return true;
    const Vector2 d = vec_sub(g.b, g.a);
    const Vector2 m = vec_sub(p.pos, p.prev_pos);
    // The cross product of the gate's direction and the craft's last move tells the side it is
    // crossing from. For a gate from (0,0) to (0,10), a move of (-5,0) gives 50 and counts, while
    // (5,0) gives -50 and does not. A move along the gate gives 0 and does not count either.
    return d.x * m.y - d.y * m.x > 0.0f;
}

}  // namespace

// On the first call seen_ is empty, so nothing is taken as vanished. Ids are never removed from
// collected_, so its size only grows, and the search relies on that to notice a new goal.
void GoalTracker::observe(const World& world) {
    std::set<std::uint16_t> standing;
    for (const Entity& e : world.entities) {
        if (!is_goal(e)) continue;
        standing.insert(e.id);
        if (e.dead || reaches(world.player, e)) collected_.insert(e.id);
    }
    // A goal the World has already swept away was reached in the last frame.
    for (std::uint16_t id : seen_) {
        if (!standing.count(id)) collected_.insert(id);
    }
    seen_ = std::move(standing);
}

int GoalTracker::remaining(const World& world) const {
    int n = 0;
    for (const Entity& e : world.entities) {
        if (is_goal(e) && !e.dead && !collected_.count(e.id)) ++n;
    }
    return n;
}

SearchState copy_state(const SearchState& s) {
    return SearchState{clone_world(s.world), s.mouse, s.goals, s.frame};
}

void advance(LevelPlay& play, SearchState& s, const Plan& plan) {
    play.world = std::move(s.world);
    // The state's World may carry a pointer to another play's mouse, so it is aimed at this one,
    // which then takes on the state's mouse before the plan acts on it.
    play.world.pointer = &play.mouse;
    play.mouse = s.mouse;
    apply_plan_frame(play, plan, s.frame);
    play.step();
    s.goals.observe(play.world);
    s.world = std::move(play.world);
    s.mouse = play.mouse;
    ++s.frame;
}

namespace {

struct Candidate {
    // Swing and holds are in frames of the whole plan, not relative to the press, so they can be
    // appended to it as they are.
    Swing swing;
    std::vector<KeyHold> holds;
    int reach;  // the frame the new goal is reached
};

// The swings that start from `base` (the button up) and reach a new goal
// soonest, at most `keep` of them and one per aim, best first.
std::vector<Candidate> next_swings(LevelPlay& play, const SearchState& base, const Plan& plan,
                                   const SearchLimits& limits, int health, std::size_t keep) {
    const std::size_t have = base.goals.collected().size();
    std::vector<Candidate> best;
    // The reach a new candidate has to beat. With keep = 3 and reaches 40, 52 and 60 it is 60, and
    // trials stop at that frame; until the list is full there is no real limit.
    auto cutoff = [&] { return best.size() < keep ? (1 << 30) : best.back().reach; };
    auto offer = [&](Candidate c) {
        for (auto it = best.begin(); it != best.end(); ++it) {
            // One candidate per aim keeps the branches truly different. A moving target gives a
            // new aim at each press, so it can fill several places.
            if (it->swing.aim.x == c.swing.aim.x && it->swing.aim.y == c.swing.aim.y) {
                if (it->reach <= c.reach) return;
                best.erase(it);
                break;
            }
        }
        best.push_back(std::move(c));
        std::sort(best.begin(), best.end(), [](const Candidate& a, const Candidate& b) { return a.reach < b.reach; });
        if (best.size() > keep) best.pop_back();
    };
    // This state runs on with the button up, and every trial press branches off a copy of it, so
    // the wait is simulated once.
    SearchState waiting = copy_state(base);
    for (int wait = 0; wait < limits.press_window; ++wait) {
        const int press = waiting.frame;
        // A press at frame 50 can at best be released at 51 and judged at 52, hence the 2: a later
        // press could not beat the cutoff.
        if (wait % limits.press_step == 0 && press + 2 < cutoff()) {
            std::vector<Vector2> aims = limits.aims;
            for (const Entity& e : waiting.world.entities) {
                if (limits.aim_at_movers && is_orbitable(e) && e.kind.tag() != EntityKind::Tag::anchor) {
                    aims.push_back(*entity_position(e));
                }
            }
            for (const Vector2 aim : aims) {
                for (const auto& option : limits.hold_options) {
                    Plan trial = plan;
                    // The release lies beyond any frame played, so the button stays down until a
                    // copy of the plan sets a real one.
                    trial.swings.push_back({press, 1 << 30, aim});
                    for (KeyHold h : option) {
                        h.from += press;
                        h.to += press;
                        trial.holds.push_back(h);
                    }
                    SearchState held = copy_state(waiting);
                    // Holds are lengthened on one shared state, and every hold_step frames a
                    // flight branches off it. Damage or defeat ends the loop, because every longer
                    // hold would pass through it too. A goal reached while holding is credited on
                    // the first frame after the next release tried.
                    for (int k = 1; k <= limits.max_hold && held.frame < cutoff(); ++k) {
                        advance(play, held, trial);
                        if (held.world.player.health < health || held.world.outcome == Outcome::defeat) break;
                        if (k % limits.hold_step != 0) continue;
                        SearchState flying = copy_state(held);
                        Plan released = trial;
                        released.swings.back().release = flying.frame;
                        for (int t = 0; t < limits.flight && flying.frame < cutoff(); ++t) {
                            advance(play, flying, released);
                            if (flying.world.player.health < health || flying.world.outcome == Outcome::defeat) break;
                            if (flying.goals.collected().size() > have) {
                                offer({released.swings.back(),
                                       std::vector<KeyHold>(released.holds.begin() + plan.holds.size(),
                                                            released.holds.end()),
                                       flying.frame});
                                break;
                            }
                        }
                    }
                }
            }
        }
        advance(play, waiting, plan);
        if (waiting.world.player.health < health) break;
    }
    return best;
}

}  // namespace

std::optional<Plan> search_plan(const Save& save, const std::string& level, int goal_count,
                                const SearchLimits& limits, int lowest_health) {
    std::unique_ptr<LevelPlay> owned =
        level.empty() ? std::make_unique<LevelPlay>(save) : open_simulation(save, level);
    LevelPlay& play = *owned;
    play.finish_dialogue();
    SearchState start{clone_world(play.world), play.mouse, {}, 0};
    start.goals.observe(start.world);
    // Goals already reached at the start are added in, so goal_count means further ones.
    const std::size_t target = start.goals.collected().size() + static_cast<std::size_t>(goal_count);
    int budget = limits.budget;
    // Depth first over the few best swings of each step, so a swing that
    // leaves the craft where nothing more can be reached is taken back.
    std::function<std::optional<Plan>(const SearchState&, const Plan&)> extend =
        [&](const SearchState& base, const Plan& plan) -> std::optional<Plan> {
        if (base.goals.collected().size() >= target) {
            // The last goal is not yet the win: bombs still in the air, say,
            // can end the run before the level declares victory.
            SearchState tail = copy_state(base);
            for (int t = 0; t < 2 * limits.flight; ++t) {
                advance(play, tail, plan);
                if (tail.world.outcome == Outcome::victory) return plan;
                if (tail.world.outcome || tail.world.player.health < lowest_health) break;
            }
            std::printf("search: no victory after the last goal, frame %d\n", base.frame);
            return std::nullopt;
        }
        // The budget is shared by the whole recursion and each state expanded costs one. States
        // that already have enough goals are judged above and cost nothing.
        if (budget-- <= 0) return std::nullopt;
        for (const Candidate& c : next_swings(play, base, plan, limits, lowest_health, limits.branches)) {
            Plan next = plan;
            next.swings.push_back(c.swing);
            next.holds.insert(next.holds.end(), c.holds.begin(), c.holds.end());
            // Candidates carry no World, so the chosen swing is replayed from the base to its
            // reach frame to get the state the next step starts from.
            SearchState after = copy_state(base);
            while (after.frame < c.reach) advance(play, after, next);
            std::printf("search: swing %zu press %d release %d, goals %zu, frame %d\n", next.swings.size(),
                        c.swing.press, c.swing.release, after.goals.collected().size(), after.frame);
            std::fflush(stdout);
            if (auto done = extend(after, next)) return done;
        }
        std::printf("search: back from frame %d\n", base.frame);
        return std::nullopt;
    };
    return extend(start, Plan{});
}

// Writes swings and holds but no key presses, which search_plan never adds. Aims come out with the
// stream's default six significant digits, so 563.3333 is written as 563.333 and a pasted plan can
// differ slightly from the one found.
std::string plan_source(const Plan& plan) {
    std::ostringstream out;
    out << "Plan{{";
    for (const Swing& s : plan.swings) {
        out << "{" << s.press << ", " << s.release << ", {" << s.aim.x << ", " << s.aim.y << "}}, ";
    }
    out << "}, {";
    for (const KeyHold& h : plan.holds) {
        out << "{" << h.from << ", " << h.to << ", HeldKey::"
            << (h.key == HeldKey::up ? "up" : h.key == HeldKey::down ? "down" : "fast_forward") << "}, ";
    }
    out << "}}";
    return out.str();
}
