#include "body_thrower.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/motion.hpp"

using beta_play::flying;
using beta_play::Ghost;
using beta_play::Pilot;
using beta_play::threats;

namespace {

// Below this speed the craft cannot give a body much of a throw.
constexpr float throwing_speed = 350.0f;

// Ghost frames of holding the body for which letting go would send it home:
// the run from the start that `aim` accepts, at most `frames` long.
int aimed_run(Ghost ghost, World& level, const FlightAim& aim, int frames) {
    int run = 0;
    for (; run < frames; ++run) {
        if (!aim(level, *ghost.body())) break;
        if (!ghost.step(true) || ghost.harmed()) break;
    }
    return run;
}

// The frame (counted from the press landing) at which a held body lines up
// for long enough, or none within max_hold, or when the craft comes to harm.
std::optional<int> plan_grab(World& level, const std::vector<Entity>& others, const Player& craft, const Entity& body,
                             const FlightAim& aim, int max_hold, int hand_lag) {
    Ghost ghost(level, craft, others);
    std::optional<Entity> moving = body;
    // The body flies on by itself while the hand reaches for it.
    for (int i = 0; i < hand_lag; ++i) {
        ghost.step(false);
        update_entity_motion(*moving, level);
    }
    if (ghost.harmed()) return std::nullopt;
    ghost.tether_body(*moving);
    int run = 0;
    for (int f = 0; f < max_hold; ++f) {
        if (!ghost.step(true) || ghost.harmed()) return std::nullopt;
        run = aim(level, *ghost.body()) ? run + 1 : 0;
        if (run > 2 * hand_lag) return f - 2 * hand_lag;
    }
    return std::nullopt;
}

// Speed and height together: what a swing adds (a tether turns the craft's
// speed without losing it, so climbing on one is free height).
float energy(const Player& craft) {
    const float v = vec_length(craft.vel);
    return 0.5f * v * v - 300.0f * craft.pos.y;
}

struct Swing {
    Vector2 anchor;
    int hold = 0;
    float energy = 0.0f;
};

// The craft swinging on `anchor` from frame `press` to frame `release` and
// flying free otherwise: unharmed for `frames`, and its energy then.
std::optional<float> try_swing(World& level, const std::vector<Entity>& threats, const Player& craft, Entity& anchor,
                               int press, int release, int frames) {
    Ghost ghost(level, craft, threats);
    for (int f = 0; f < frames; ++f) {
        if (f == press) ghost.tether(anchor);
        if (f == release) ghost.untether();
        if (!ghost.step(f >= press && f < release) || ghost.harmed()) return std::nullopt;
    }
    return energy(ghost.craft());
}

// The swing on an anchor of `room`, pressed a hand's lag from now, held for
// one of a few times and flown free for `frames` after, that keeps the craft
// unharmed (also when the hand lands early or late, if any such swing is
// there) and leaves it with the most speed and height.
std::optional<Swing> plan_swing(World& level, Rectangle room, const std::vector<Entity>& threats, const Player& craft,
                                int frames, int hand_lag) {
    std::optional<Swing> best;
    std::optional<Swing> best_on_time;  // unharmed only when the hand lands on time
    // The hand's press and release each landing early or late.
    std::vector<std::pair<int, int>> uneven;
    if (hand_lag > 0) uneven = {{0, 0}, {2 * hand_lag, 2 * hand_lag}, {0, 2 * hand_lag}, {2 * hand_lag, 0}};
    for (Entity& a : level.entities) {
        if (kind_tag(a) != EntityKind::Tag::anchor || !point_in_rect(room, kind_as<Anchor>(a).pos) ||
            distance(kind_as<Anchor>(a).pos, craft.pos) > 700.0f)
            continue;
        for (int hold : {8, 16, 26, 38, 52}) {
            const int flown = hand_lag + hold + frames;
            const auto e = try_swing(level, threats, craft, a, hand_lag, hand_lag + hold, flown);
            if (!e || (best && *e <= best->energy)) continue;
            if (!best_on_time || *e > best_on_time->energy) best_on_time = Swing{kind_as<Anchor>(a).pos, hold, *e};
            bool steady = true;
            for (auto [press, release] : uneven) {
                steady = steady && try_swing(level, threats, craft, a, press, release + hold, flown).has_value();
                if (!steady) break;
            }
            if (steady) best = Swing{kind_as<Anchor>(a).pos, hold, *e};
        }
    }
    return best ? best : best_on_time;
}

// The anchor of `room` whose circle, from here, reaches highest and stays
// clear of the room's walls: the one a slow craft climbs round before it
// dives for speed. Only one whose first second and a half of climbing is
// unharmed.
Entity* plan_climb(World& level, Rectangle room, const std::vector<Entity>& threats, const Player& craft,
                   int hand_lag) {
    Entity* best = nullptr;
    float top = INFINITY;
    for (Entity& a : level.entities) {
        if (kind_tag(a) != EntityKind::Tag::anchor) continue;
        const Vector2 p = kind_as<Anchor>(a).pos;
        const float r = distance(p, craft.pos);
        if (!point_in_rect(room, p) || p.y > craft.pos.y - 60.0f || r > 550.0f || p.y - r >= top) continue;
        // The whole circle inside the room, clear of its walls.
        if (!point_in_rect(rect_grow(room, -40.0f), {p.x - r, p.y - r}) ||
            !point_in_rect(rect_grow(room, -40.0f), {p.x + r, p.y}))
            continue;
        if (!try_swing(level, threats, craft, a, hand_lag, 1000, 45)) continue;
        best = &a;
        top = p.y - r;
    }
    return best;
}

// Whether the craft flown free for `frames` comes to harm.
bool free_flight_harms(World& level, const std::vector<Entity>& threats, const Player& craft, int frames) {
    Ghost ghost(level, craft, threats);
    for (int f = 0; f < frames; ++f)
        if (!ghost.step(false) || ghost.harmed()) return true;
    return false;
}

// The room as a World of its own for the ghosts: its walls, anchors,
// hazards and the zones that change the craft's gravity or speed.
World room_copy(const World& world, Rectangle room) {
    const Rectangle near = rect_grow(room, 100.0f);
    World copy;
    copy.save.speed = world.save.speed;
    copy.save.show_anchors = world.save.show_anchors;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        bool inside = false;
        switch (kind_tag(e)) {
            case EntityKind::Tag::wall: inside = rects_overlap(near, *entity_rect(e)); break;
            case EntityKind::Tag::anchor:
            case EntityKind::Tag::hazard: inside = point_in_rect(near, *entity_position(e)); break;
            case EntityKind::Tag::gravity_switcher: inside = rects_overlap(near, kind_as<GravitySwitcher>(e).zone); break;
            case EntityKind::Tag::vel_normalizer: {
                const auto& v = kind_as<VelNormalizer>(e);
                inside = rects_overlap(near, rect_grow(rect_from_segment(v.a, v.b), 1.0f));
                break;
            }
            default: break;
        }
        if (inside) copy.entities.push_back(e);
    }
    return copy;
}

}  // namespace

bool flies_into_red(World& level, const Entity& body) {
    if (vec_length(body.vel) < 120.0f) return false;
    const Vector2 from = *entity_position(body);
    const Vector2 to = vec_add(from, vec_scale(vec_normalize(body.vel), 3000.0f));
    return first_wall_hit(level, from, to, entity_radius(body).value_or(0.0f), nullptr).hazard != nullptr;
}

std::vector<Entity*> enemies_to_throw(World& world, Rectangle room, std::size_t count) {
    std::vector<Entity*> out;
    for (Entity& e : world.entities)
        if (!e.dead && is_enemy_kind(e) && is_orbitable(e) && point_in_rect(room, *entity_position(e)))
            out.push_back(&e);
    const Vector2 craft = world.player.pos;
    // Bombers first: their blasts reach furthest.
    auto rank = [&](Entity* e) {
        return std::pair{kind_tag(*e) != EntityKind::Tag::bomber, distance(*entity_position(*e), craft)};
    };
    std::sort(out.begin(), out.end(), [&](Entity* a, Entity* b) { return rank(a) < rank(b); });
    if (out.size() > count) out.resize(count);
    return out;
}

bool throw_bodies(Pilot& pilot, Rectangle room, const std::function<std::vector<Entity*>()>& pick,
                  const FlightAim& aim, const std::function<bool()>& won, int max_frames) {
    LevelPlay& play = pilot.play;
    World& world = play.world;
    // Presses and releases are planned to land this many frames after the
    // decision, and to work when they land as much earlier or later.
    const int hand_lag = play.typical_delay();
    const int start = pilot.frame;
    World level = room_copy(world, room);
    int body_id = -1;       // the id of the body held or reached for
    int release_at = -1;    // for a swing on an anchor
    bool climbing = false;  // round an anchor to the top of its circle
    int held_since = 0;
    int next_look = 0;
    while (!won() && pilot.frame - start < max_frames && pilot.health() > 0 && !world.outcome) {
        if (world.script) {
            if (!pilot.listen()) return false;
            continue;
        }
        resolve_player_anchor(world);
        const Player& craft = world.player;
        if (play.hand_busy() || craft.landing) {
            pilot.step();
            continue;
        }
        if (craft.rest_time > 0.0f) {
            pilot.jump();
            continue;
        }
        const bool on_body = craft.anchor_id && static_cast<int>(*craft.anchor_id) == body_id;
        if (craft.tethered && on_body) {
            // Holding the body: let go once its line holds however late the hand lands.
            Entity& body = *craft.tethered;
            std::vector<Entity> others = threats(world, craft.pos, 1500.0f);
            std::erase_if(others, [&](const Entity& e) { return e.id == body.id; });
            Ghost ghost(level, flying(craft), others);
            ghost.tether_body(body);
            const bool lined_up = aimed_run(ghost, level, aim, 2 * hand_lag + 1) > 2 * hand_lag;
            if (lined_up || pilot.frame - held_since > 120) {
                pilot.let_go();
                body_id = -1;
                next_look = pilot.frame + 2 * hand_lag;
            }
            pilot.step();
            continue;
        }
        if (craft.tethered) {
            // A swing on an anchor, or a body that got away. A beam aimed
            // since the swing began may cross the rest of it: then let go.
            bool spoilt = false;
            if (body_id < 0 && pilot.frame < release_at && pilot.frame >= next_look &&
                kind_tag(*craft.tethered) == EntityKind::Tag::anchor) {
                next_look = pilot.frame + 3;
                const std::vector<Entity> near = threats(world, craft.pos, 1500.0f);
                const int left = release_at - pilot.frame + hand_lag;
                spoilt = !try_swing(level, near, flying(craft), *craft.tethered, 0, left, 45).has_value();
            }
            if (climbing) {
                // At the top, moving level: let go and dive (a little early, for the hand).
                const Vector2 pivot = *entity_position(*craft.tethered);
                const float speed = vec_length(craft.vel);
                if (craft.pos.y < pivot.y - 50.0f && std::fabs(craft.vel.y) < 0.35f * speed) release_at = pilot.frame;
            }
            if (body_id < 0 && (pilot.frame >= release_at || spoilt)) {
                pilot.let_go();
                climbing = false;
                next_look = spoilt ? pilot.frame : pilot.frame + 2 * hand_lag;
            } else if (body_id >= 0 && pilot.frame - held_since > 2 * hand_lag + 2) {
                pilot.let_go();
                body_id = -1;
            }
            pilot.step();
            continue;
        }
        if (pilot.frame >= next_look) {
            next_look = pilot.frame + 3;
            body_id = -1;
            const std::vector<Entity> near = threats(world, craft.pos, 1500.0f);
            const Player free = flying(craft);
            std::optional<int> soonest;
            Entity* chosen = nullptr;
            if (vec_length(craft.vel) > 0.6f * throwing_speed) {
                for (Entity* body : pick()) {
                    std::vector<Entity> others = near;
                    std::erase_if(others, [&](const Entity& e) { return e.id == body->id; });
                    const std::optional<int> f = plan_grab(level, others, free, *body, aim, 75, hand_lag);
                    if (f && (!soonest || *f < *soonest)) {
                        soonest = f;
                        chosen = body;
                    }
                }
            }
            if (chosen) {
                pilot.latch(*entity_position(*chosen));
                body_id = chosen->id;
                held_since = pilot.frame + hand_lag;
            } else if (free_flight_harms(level, near, free, 45)) {
                // Out of harm's way.
                if (const auto swing = plan_swing(level, room, near, free, 30, hand_lag)) {
                    pilot.latch(swing->anchor);
                    release_at = pilot.frame + swing->hold;
                    climbing = false;
                }
            } else if (vec_length(craft.vel) < throwing_speed) {
                // Too slow to throw anything: up for a dive.
                if (Entity* anchor = plan_climb(level, room, near, free, hand_lag)) {
                    pilot.latch(kind_as<Anchor>(*anchor).pos);
                    release_at = pilot.frame + 200;
                    climbing = true;
                }
            }
        }
        pilot.step();
    }
    return won();
}
