/*
 * Sets up saves for headless play of beta.zon and flies the craft there through simulated mouse
 * and keys. Pilot::fly snapshots the world with level_copy and threats, flies candidate timings on
 * a Ghost, and sends real input only once one of them reaches the goal unharmed. Ghosts hold
 * pointers into the level copy, so that copy must outlive them and its entity list must not change
 * meanwhile. The inputs the Pilot's own methods send go into taken with a frame count, which
 * replay can send again. The two fights hand their choice of bodies, aim test and winning
 * condition to throw_bodies.
 */
#include "beta_pilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "body_thrower.hpp"
#include "world/behaviours.hpp"
#include "world/entity_update.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"

namespace beta_play {

// The base of save_with and reeling_save: a flag added to this list is raised in those saves too.
Save arrival_save() {
    Save save = story_save("beta.zon", "entry");
    for (SaveFlag f : {SaveFlag::new_game, SaveFlag::tutorial_1, SaveFlag::tutorial_1_after,
                       SaveFlag::tutorial_2_seen, SaveFlag::tutorial_2_passed, SaveFlag::tutorial_2_after,
                       SaveFlag::tutorial_3_seen, SaveFlag::tutorial_3_passed, SaveFlag::tutorial_4_seen,
                       SaveFlag::tutorial_4_passed, SaveFlag::tutorial_5_seen, SaveFlag::tutorial_5_passed,
                       SaveFlag::tutorial_6, SaveFlag::tutorial_7_seen, SaveFlag::tutorial_7_passed,
                       SaveFlag::tutorial_8_seen, SaveFlag::tutorial_8_passed, SaveFlag::tutorial_9,
                       SaveFlag::tutorial_9_after, SaveFlag::show_trajectory_preview, SaveFlag::first_fight_start,
                       SaveFlag::first_fight_end, SaveFlag::escape_start, SaveFlag::escape_end})
        bool_save_field(save, f) = true;
    return save;
}

// Flags are only raised here, on top of the arrival ones. A test that needs one down has to clear
// the field afterwards.
Save save_with(std::initializer_list<SaveFlag> flags, const std::string& spawn) {
    Save save = arrival_save();
    save.spawn = spawn;
    for (SaveFlag f : flags) bool_save_field(save, f) = true;
    return save;
}

// Leaves lith, beta_bomber, electro_orb and beta down, so a test starting further into the story
// raises those itself.
Save reeling_save(const std::string& spawn) {
    using F = SaveFlag;
    return save_with({F::grace, F::grace_quest_done, F::grace_end, F::neon, F::cobalt, F::gen, F::gen_quest_done,
                      F::gen_end, F::distance_control_pieces, F::gen_followup, F::beta_sleep, F::beta_silica,
                      F::enable_distance_control, F::gen_after_sleep},
                     spawn);
}

// The result points into world.entities and lasts only while that element stays in place. Look the
// name up again after stepping the world rather than keeping the pointer.
Entity* live(World& world, const std::string& name) {
    for (Entity& e : world.entities)
        if (!e.dead && e.name == name) return &e;
    return nullptr;
}

bool has_live(World& world, const std::string& name) { return live(world, name) != nullptr; }

// Gives (0, 0) both for a missing name and for an entity without a position, so check has_live
// first where the difference matters.
Vector2 position_of(World& world, const std::string& name) {
    Entity* e = live(world, name);
    return e ? entity_position(*e).value_or(Vector2{}) : Vector2{};
}

// The point and radius are captured by value, so the goal can outlive the caller's variables, as
// it must inside a stored Leg.
Goal near_point(Vector2 p, float radius) {
    return [p, radius](const Player& c) { return distance(p, c.pos) <= radius; };
}

Goal inside(Rectangle r) {
    return [r](const Player& c) { return point_in_rect(r, c.pos); };
}

// Only walls are picked by distance. Zones, lines, anchors and hazards come along from the whole
// level, and kinds not listed are left out, so a new kind that affects flight has to be added
// here.
World level_copy(World& world, Vector2 centre, float radius) {
    World copy;
    // The rest of the copy's save stays at its defaults, so flight code that comes to read another
    // save field needs it carried over here as well.
    copy.save.speed = world.save.speed;
    copy.save.show_anchors = world.save.show_anchors;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        switch (kind_tag(e)) {
            case EntityKind::Tag::wall: {
                const auto& w = kind_as<Wall>(e);
                const Vector2 mid{(w.a.x + w.b.x) * 0.5f, (w.a.y + w.b.y) * 0.5f};
                // Midpoint distance less half the length is never more than the true distance to
                // the wall, so no wall within the radius is missed, though some outside it are
                // kept. A wall 1000 long with its middle 3400 away gives 2900 and passes a radius
                // of 3000, even if it runs crosswise.
                if (distance(mid, centre) - distance(w.a, w.b) * 0.5f <= radius) copy.entities.push_back(e);
                break;
            }
            case EntityKind::Tag::gravity_switcher:
            case EntityKind::Tag::vel_normalizer:
            case EntityKind::Tag::anchor:
            case EntityKind::Tag::hazard: copy.entities.push_back(e); break;
            default: break;
        }
    }
    return copy;
}

std::vector<Entity> threats(const World& world) {
    std::vector<Entity> out;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        switch (kind_tag(e)) {
            case EntityKind::Tag::rotating_laser:
            case EntityKind::Tag::interval_laser:
            case EntityKind::Tag::malfunctioning_drone:
            case EntityKind::Tag::electro_orb:
            case EntityKind::Tag::bomb:
            case EntityKind::Tag::bomber:
            case EntityKind::Tag::spinner:
            case EntityKind::Tag::beta: out.push_back(e); break;
            case EntityKind::Tag::laser: {
                // Until its charge begins a laser has not chosen where to
                // fire: only a beam already aimed is known.
                const LaserState& state = kind_as<Laser>(e).state;
                // The shoot state has to be tested first: std::get throws when the state does not
                // hold Charging.
                if (state.tag() == LaserState::Tag::shoot || std::get<Charging>(state).value > 0.0f) out.push_back(e);
                break;
            }
            default: break;
        }
    }
    return out;
}

std::vector<Entity> threats(const World& world, Vector2 centre, float radius) {
    std::vector<Entity> out = threats(world);
    // An entity with no position is measured as if at the centre, so it is kept rather than
    // dropped.
    std::erase_if(out, [&](const Entity& e) { return distance(entity_position(e).value_or(centre), centre) > radius; });
    return out;
}

// The level copy is shared, not owned: ghosts built on it update the same zone entities through
// zones_. The threats are copied into each ghost, so one trial's beams and drones do not disturb
// the next.
Ghost::Ghost(World& level_copy, const Player& craft, const std::vector<Entity>& threats)
    : world_(&level_copy), craft_(craft), threats_(threats) {
    craft_.landing = false;
    craft_.rest_time = 0.0f;
    craft_.hurt_time = 0.0f;  // so that the first hurt shows in the health
    health_ = craft_.health;
    for (Entity& e : level_copy.entities) {
        const auto tag = kind_tag(e);
        if (tag == EntityKind::Tag::gravity_switcher || tag == EntityKind::Tag::vel_normalizer ||
            tag == EntityKind::Tag::hazard)
            zones_.push_back(&e);
    }
}

// body_ is left as it is, so a body released earlier goes on moving in step while the craft swings
// on the anchor.
void Ghost::tether(Entity& anchor) {
    anchor_ = &anchor;
    on_body_ = false;
    craft_.anchor_id = anchor.id;
}

void Ghost::tether_body(const Entity& body) {
    body_ = body;
    anchor_ = nullptr;
    on_body_ = true;
    craft_.anchor_id = body.id;
}

void Ghost::untether() {
    anchor_ = nullptr;
    on_body_ = false;
    craft_.tethered = nullptr;
    craft_.anchor_id.reset();
}

bool Ghost::step(bool hold) {
    World& world = *world_;
    // Copies of a ghost own their body: point the tether at this one's.
    craft_.tethered = on_body_ ? &*body_ : anchor_;
    // A blocked tether ends the step before anything has moved, so the ghost still stands at its
    // last good frame.
    if (hold && craft_.tethered && !tether_is_clear(craft_, world, *craft_.tethered)) return false;
    craft_.prev_pos = craft_.pos;
    // Kept from before the flight step, which changes the velocity; the difference is what the
    // body is pushed by.
    const Vector2 old_vel = craft_.vel;
    const Vector2 s = player_flight_step(craft_, world, hold);
    if (hold && on_body_) {
        // The push the craft's turn gives the body, as the tether gives it.
        const float m = tether_mass(*body_);
        // The body takes the opposite of the craft's velocity change, divided by its own mass with
        // the craft counting as 1. If the craft goes from (100, 0) to (70, 0) and m is 3, the body
        // gains (10, 0). A body of infinite mass is not pushed.
        if (!std::isinf(m)) body_->vel = vec_add(body_->vel, vec_scale(vec_sub(craft_.vel, old_vel), -1.0f / m));
    }
    move_player_step(craft_, world, s, true);
    // The entities act on the craft through world.player: lend it the ghost.
    std::swap(craft_, world.player);
    // Between the two swaps craft_ holds the copy's own player and world.player the ghost, so
    // nothing here may return early or read craft_.
    for (Entity* e : zones_) update_entity(*e, world);
    for (Entity& t : threats_) update_entity(t, world);
    if (body_) update_entity(*body_, world);
    // What the copies throw or launch is not flown: the ghost knows only
    // what is already out.
    world.spawn_queue.clear();
    std::swap(craft_, world.player);
    // health_ stays at the starting value and harmed_ is never lowered, so one hurt marks this
    // ghost and every copy taken from it later.
    if (craft_.health < health_) harmed_ = true;
    return true;
}

namespace {

// Frames of free flight after letting go until the goal, or -1 when the
// ghost does not get there unharmed within max_flight.
int frames_to_goal(Ghost ghost, const Goal& goal, int max_flight) {
    // The ghost came by value, so letting go here leaves the caller's swinging. Pilot::fly relies
    // on that to test a release after each frame of a single swing.
    ghost.untether();
    for (int f = 1; f <= max_flight; ++f) {
        ghost.step(false);
        // Harm is checked before the goal, so arriving in the same frame as a hurt counts as a
        // failure.
        if (ghost.harmed()) return -1;
        if (goal(ghost.craft())) return f;
    }
    return -1;
}

// Matches within one unit. A leg whose anchor is written further off finds nothing, and try_leg
// then rejects each of its timings.
Entity* anchor_at(World& level_copy, Vector2 where) {
    for (Entity& e : level_copy.entities)
        if (kind_tag(e) == EntityKind::Tag::anchor && distance(kind_as<Anchor>(e).pos, where) < 1.0f) return &e;
    return nullptr;
}

// Every timing on one anchor, the written one first, then the nearest ones.
std::vector<Leg> timings_near(const Leg& leg) {
    std::vector<Leg> out{leg};
    for (int dw = -8; dw <= 8; dw += 2) {
        for (int dh = -15; dh <= 15; ++dh) {
            // Skips the written timing, already first in the list, along with negative waits and
            // holds under one frame. At most 9 waits times 31 holds gives 279 legs; with a written
            // wait of 0 only 5 waits remain, at most 155 legs.
            if ((dw == 0 && dh == 0) || leg.wait + dw < 0 || leg.hold + dh < 1) continue;
            Leg l = leg;
            l.wait += dw;
            l.hold += dh;
            out.push_back(l);
        }
    }
    // Sorting starts after the written leg to keep it first. Ties keep the order they were made
    // in, shorter wait and then shorter hold first: from wait 10, hold 40 come (10, 39), (10, 41),
    // (8, 40), (10, 38), (10, 42), (12, 40).
    std::stable_sort(out.begin() + 1, out.end(), [&](const Leg& a, const Leg& b) {
        return std::abs(a.wait - leg.wait) + std::abs(a.hold - leg.hold) <
               std::abs(b.wait - leg.wait) + std::abs(b.hold - leg.hold);
    });
    return out;
}

// Tries `leg` on a ghost of the craft: the frames until the goal, or -1.
int try_leg(World& level_copy, const std::vector<Entity>& threats, const Player& craft, const Leg& leg) {
    Ghost ghost(level_copy, flying(craft), threats);
    // The goal is not tested while waiting or swinging, only after the release, so passing through
    // the place earlier does not count. Pilot::fly follows the same order.
    for (int i = 0; i < leg.wait; ++i) {
        ghost.step(false);
        if (ghost.harmed()) return -1;
    }
    if (leg.anchor) {
        Entity* a = anchor_at(level_copy, *leg.anchor);
        if (!a) return -1;
        ghost.tether(*a);
        for (int i = 0; i < leg.hold; ++i)
            if (!ghost.step(true) || ghost.harmed()) return -1;
    }
    return frames_to_goal(ghost, leg.goal, leg.max_flight);
}

}  // namespace

// Velocity, gravity, health and the rest carry over, so a ghost starts from the craft's present
// motion.
Player flying(const Player& p) {
    Player c = p;
    c.tethered = nullptr;
    c.anchor_id.reset();
    c.rest_time = 0.0f;
    c.landing = false;
    return c;
}


// prev_pos moves too, so the jump does not look like one frame's travel across the level. The move
// is not put in taken, so a replay must start from a craft placed the same way.
void Pilot::place(Vector2 p, Vector2 vel) {
    Player& player = play.world.player;
    player.pos = player.prev_pos = p;
    player.vel = vel;
    player.rest_time = 0.0f;
    player.landing = false;
    player.tethered = nullptr;
    player.anchor_id.reset();
}

// Frames run through play directly are not counted in frame. If ten pass that way during a
// recording, later inputs are written down ten frames too early.
void Pilot::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        play.step();
        ++frame;
    }
}

void Pilot::replay(const std::vector<Input>& inputs, int frames) {
    const int start = frame;
    std::size_t next = 0;
    while (frame - start < frames) {
        // Inputs must be sorted by frame, since next only moves forward. Several on one frame are
        // sent in list order before the step: one at frame 36 goes out after 36 steps. Any at or
        // past the frames limit are not sent.
        for (; next < inputs.size() && inputs[next].frame <= frame - start; ++next) {
            const Input& in = inputs[next];
            switch (in.kind) {
                case Input::Kind::press: latch(in.at); break;
                case Input::Kind::release: let_go(); break;
                case Input::Kind::jump:
                    // Pilot::jump would also step a frame, making any other input of this frame
                    // late, so only the key is sent and recorded here.
                    play.jump();
                    taken.push_back({frame, Input::Kind::jump, {}});
                    break;
                case Input::Kind::enter: press_enter(); break;
                case Input::Kind::down: hold_down(true); break;
                case Input::Kind::down_off: hold_down(false); break;
            }
        }
        step();
    }
}

void Pilot::hold_down(bool held) {
    play.keys.down = held;
    taken.push_back({frame, held ? Input::Kind::down : Input::Kind::down_off, {}});
}

void Pilot::press_enter() {
    play.press_enter();
    taken.push_back({frame, Input::Kind::enter, {}});
}

bool Pilot::fly_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        step();
        if (done()) return true;
    }
    return false;
}

void Pilot::jump() {
    play.jump();
    taken.push_back({frame, Input::Kind::jump, {}});
    step();
}

bool Pilot::talk() {
    press_enter();
    // The press is acted on in the next frame, so the script can only be looked for after a step.
    step();
    if (!play.world.script) return false;
    return listen();
}

bool Pilot::listen_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // Tested before stepping, so a condition that already holds costs no frame, unlike in
        // fly_until, which steps first.
        if (done()) return true;
        const auto& runner = play.world.script;
        // Enter goes out on alternate frames at most, leaving a frame without a press between two.
        // The index is checked first because it may stand past the last step while the script is
        // still set.
        if (i % 2 == 0 && runner && runner->index < runner->steps.size() &&
            std::holds_alternative<script_step::Line>(runner->steps[runner->index]))
            press_enter();
        step();
    }
    return done();
}

void Pilot::latch(Vector2 where) {
    play.point_at(where);
    play.press_left();
    taken.push_back({frame, Input::Kind::press, where});
}

void Pilot::let_go() {
    play.release_left();
    taken.push_back({frame, Input::Kind::release, {}});
}

bool Pilot::fly(const Leg& written) {
    // Jumping steps the world a frame, so it has to come before the snapshot below or the ghosts
    // would start from an outdated craft.
    if (play.world.player.rest_time > 0.0f) jump();
    World& world = play.world;
    const Player craft = world.player;
    World copy = level_copy(world, craft.pos, 3000.0f);
    const std::vector<Entity> moving = threats(world);

    flown.reset();
    std::vector<Leg> tries;
    // Without an anchor there is no hold to vary, so only the written leg is tried. If it fails,
    // the search below may still turn it into a swing.
    if (written.anchor) tries = timings_near(written);
    else tries.push_back(written);
    for (const Leg& l : tries) {
        if (try_leg(copy, moving, craft, l) >= 0) {
            flown = l;
            break;
        }
    }
    if (!flown) {
        // Any swing on the nearest anchors, pressed now or a little later.
        std::vector<Vector2> anchors;
        for (Entity& e : copy.entities)
            if (kind_tag(e) == EntityKind::Tag::anchor && distance(kind_as<Anchor>(e).pos, craft.pos) < 1200.0f)
                anchors.push_back(kind_as<Anchor>(e).pos);
        std::sort(anchors.begin(), anchors.end(),
                  [&](Vector2 a, Vector2 b) { return distance(a, craft.pos) < distance(b, craft.pos); });
        if (anchors.size() > 6) anchors.resize(6);
        // One ghost does the waiting for all the start times, stepping 0, 10, 10 and 15 frames to
        // reach 0, 10, 20 and 35. Once it is hurt, longer waits are hurt too, so the search stops.
        Ghost waiting(copy, flying(craft), moving);
        int waited = 0;
        for (int wait : {0, 10, 20, 35}) {
            for (; waited < wait; ++waited) waiting.step(false);
            if (waiting.harmed()) break;
            for (Vector2 a : anchors) {
                Ghost ghost = waiting;
                ghost.tether(*anchor_at(copy, a));
                // The swing goes on one frame per round, and frames_to_goal tests letting go on a
                // copy. Trying 100 holds thus takes 100 swing frames instead of the 5050 needed to
                // restart each time. The first success wins: earliest press, then nearest anchor,
                // then shortest hold.
                for (int hold = 1; hold <= 100 && !flown; ++hold) {
                    if (!ghost.step(true) || ghost.harmed()) break;
                    if (frames_to_goal(ghost, written.goal, written.max_flight) >= 0)
                        flown = Leg{written.goal, a, wait, hold, written.max_flight};
                }
                if (flown) break;
            }
            if (flown) break;
        }
    }
    if (!flown) return false;

    step(flown->wait);
    if (flown->anchor) {
        latch(*flown->anchor);
        step(flown->hold);
        let_go();
    }
    // Two frames of slack are allowed over the ghost's limit. Harm during the real flight does not
    // change the result, so callers compare health themselves.
    return fly_until([&] { return flown->goal(play.world.player); }, flown->max_flight + 2);
}

// Each leg is planned only when its turn comes, from wherever the one before really left the
// craft.
int Pilot::route(const std::vector<Leg>& legs) {
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (!fly(legs[i])) return static_cast<int>(i);
    return -1;
}

bool fight_the_foundry_enforcer(Pilot& pilot, int max_frames) {
    World& world = pilot.play.world;
    const Rectangle foundry{-5000, 1000, 2000, 1300};
    // The bodies are listed by a lambda, so the choice reflects the world at the time of each
    // call.
    return throw_bodies(
        pilot, foundry, [&] { return enemies_to_throw(world, foundry, 1); }, flies_into_red,
        [&] { return !has_live(world, "Enforcer"); }, max_frames);
}

namespace {

// Where a segment from p to q lies inside r, as fractions of its length.
std::optional<std::pair<float, float>> segment_in_rect(Vector2 p, Vector2 q, Rectangle r) {
    // Clips the segment against x and then y, narrowing t0 to t1. From (0, 0) to (100, 0) with a
    // rectangle spanning x 20 to 60 and y -10 to 10, x gives 0.2 to 0.6 and y sets no limit.
    // Merely touching an edge counts as inside.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float d[2] = {q.x - p.x, q.y - p.y};
    const float lo[2] = {r.x - p.x, r.y - p.y};
    const float hi[2] = {r.x + r.width - p.x, r.y + r.height - p.y};
    for (int i = 0; i < 2; ++i) {
        // No movement along this axis: dividing would fail, and the segment is either outside for
        // its whole length or not limited by this axis.
        if (d[i] == 0.0f) {
            if (lo[i] > 0.0f || hi[i] < 0.0f) return std::nullopt;
            continue;
        }
        float a = lo[i] / d[i];
        float b = hi[i] / d[i];
        // When the segment runs towards smaller coordinates the far edge is met first, so the two
        // fractions trade places.
        if (a > b) std::swap(a, b);
        t0 = std::fmax(t0, a);
        t1 = std::fmin(t1, b);
    }
    if (t0 > t1) return std::nullopt;
    return std::pair{t0, t1};
}

}  // namespace

bool fight_overseer_beta(Pilot& pilot, int max_frames) {
    World& world = pilot.play.world;
    const Entity* boss = live(world, "Overseer Beta");
    if (!boss) return true;
    const Rectangle chamber{-7700, 2900, 2500, 1600};
    // Taken once, before the fight, so the aim below assumes the Overseer's square stays where it
    // is.
    const Rectangle square = *entity_rect(*boss);
    // An orb hurts the Overseer within 108 of its square, once its safe time is up.
    const Rectangle reach{square.x - 100, square.y - 100, square.width + 200, square.height + 200};
    auto aim = [reach](World& level, const Entity& orb) {
        const float speed = vec_length(orb.vel);
        // Slow orbs are refused, which also keeps a zero velocity from being normalized below.
        if (speed < 150.0f) return false;
        const Vector2 from = *entity_position(orb);
        Vector2 to = vec_add(from, vec_scale(vec_normalize(orb.vel), 3000.0f));
        const WallHit wall = first_wall_hit(level, from, to, 18.0f, nullptr);
        if (wall.hit) to = wall.contact;
        const auto inside = segment_in_rect(from, to, reach);
        if (!inside) return false;
        // Measured after the wall has shortened the path, because the fractions refer to that
        // shortened length. At speed 300 on a path of 1000 that leaves the reach at 0.7, the limit
        // is 700 - 40 = 660, so the safe time must be under 2.2.
        const float length = distance(from, to);
        // Still live by the time it leaves the Overseer's reach.
        return kind_as<ElectroOrb>(orb).safe_time * speed < inside->second * length - 40.0f;
    };
    // The orbs out of the craft's own reach, nearest first.
    auto orbs_to_throw = [&] {
        // These are pointers into world.entities, so the list is built anew at each call.
        std::vector<Entity*> orbs;
        for (Entity& e : world.entities)
            if (!e.dead && kind_tag(e) == EntityKind::Tag::electro_orb && point_in_rect(chamber, kind_as<ElectroOrb>(e).pos) &&
                distance(kind_as<ElectroOrb>(e).pos, pilot.pos()) > 250.0f)
                orbs.push_back(&e);
        std::sort(orbs.begin(), orbs.end(), [&](Entity* a, Entity* b) {
            return distance(kind_as<ElectroOrb>(*a).pos, pilot.pos()) <
                   distance(kind_as<ElectroOrb>(*b).pos, pilot.pos());
        });
        if (orbs.size() > 3) orbs.resize(3);
        return orbs;
    };
    return throw_bodies(pilot, chamber, orbs_to_throw, aim, [&] { return !has_live(world, "Overseer Beta"); },
                        max_frames);
}

}  // namespace beta_play
