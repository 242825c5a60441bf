/*
 * Builds saves for successive points of a story, tells which story hooks a world has armed, and
 * flies the craft through levels by simulated input. The saves are cumulative, so a later phase
 * carries the flags of the earlier ones. The pilots look at the live world, try a grip out on a
 * copy of the player, and then act through the play's point, press and release calls.
 * EnforcerPilot::step chooses input but does not advance the play, so its caller must do that.
 * fly_until and fly_route run a started dialogue to its end before they fly on.
 */
#include "alpha_story.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "body_thrower.hpp"
#include "draw/script_tables.hpp"
#include "save/saves_folder.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"

namespace {

// Sets flags and clears none, which lets alpha_phase_save stack the flags of one phase on those of
// another.
void raise(Save& save, std::initializer_list<SaveFlag> flags) {
    for (SaveFlag f : flags) bool_save_field(save, f) = true;
}

using F = SaveFlag;

}  // namespace

// Starts from a new game and applies the block of each phase up to the one asked for. This works
// by comparing enum values, so the enum must stay in story order. Spawn is overwritten by later
// blocks and otherwise kept: hall_won sets none and so still spawns in "hall", from hall_fight.
Save alpha_phase_save(AlphaPhase phase) {
    Save s = new_game_save(1);
    const int n = static_cast<int>(phase);
    auto reached = [n](AlphaPhase p) { return n >= static_cast<int>(p); };
    if (reached(AlphaPhase::before_sims)) {
        raise(s, {F::new_game});
        s.spawn = "silica";
    }
    if (reached(AlphaPhase::back_from_box)) raise(s, {F::show_anchors, F::tutorial_1});
    if (reached(AlphaPhase::back_from_distance))
        raise(s, {F::tutorial_1_after, F::tutorial_2_seen, F::tutorial_2_passed});
    if (reached(AlphaPhase::mid_sims)) {
        raise(s, {F::tutorial_2_after, F::tutorial_3_seen, F::tutorial_3_passed, F::tutorial_4_seen,
                  F::tutorial_4_passed, F::tutorial_5_seen, F::show_trajectory_preview, F::tutorial_5_passed,
                  F::tutorial_6, F::tutorial_7_seen, F::tutorial_7_passed, F::tutorial_8_seen,
                  F::tutorial_8_passed});
    }
    if (reached(AlphaPhase::back_from_blockers)) raise(s, {F::tutorial_9});
    if (reached(AlphaPhase::leaving)) raise(s, {F::tutorial_9_after, F::show_health, F::show_jump_prompt});
    if (reached(AlphaPhase::hall_fight)) {
        raise(s, {F::nickel, F::ferro, F::rubid, F::first_fight_start});
        s.spawn = "hall";
    }
    if (reached(AlphaPhase::hall_won)) raise(s, {F::first_fight_end});
    if (reached(AlphaPhase::escaping)) {
        raise(s, {F::escape_start});
        s.spawn = "spaceport";
    }
    // No spawn is set here, so returned and return_fight keep "spaceport" from the escaping block
    // until return_won moves it to the hall.
    if (reached(AlphaPhase::returned)) {
        raise(s, {F::escape_end, F::grace, F::grace_quest_done, F::grace_end, F::gen, F::gen_quest_done,
                  F::gen_end, F::distance_control_pieces, F::gen_followup, F::beta_sleep, F::beta_silica,
                  F::enable_distance_control, F::gen_after_sleep, F::lith, F::beta_bomber, F::electro_orb,
                  F::beta, F::mercury, F::enable_velocity_storage, F::zinc, F::thori, F::comms,
                  F::thori_after_comms, F::gamma_enforcers, F::gamma, F::gamma_end, F::gamma_end_talk,
                  F::gamma_transmit_hub_grace, F::gamma_transmit_hub_silica});
    }
    if (reached(AlphaPhase::return_fight)) raise(s, {F::alpha_return_rubid, F::alpha_return_first_fight_start});
    if (reached(AlphaPhase::return_won)) {
        raise(s, {F::alpha_return_first_fight_end});
        s.spawn = "hall";
    }
    if (reached(AlphaPhase::escort)) {
        raise(s, {F::alpha_return_silica_start});
        s.spawn = "silica";
    }
    if (reached(AlphaPhase::at_core)) {
        raise(s, {F::alpha_return_silica_end});
        s.spawn = "core";
    }
    if (reached(AlphaPhase::boss)) raise(s, {F::alpha_start});
    if (reached(AlphaPhase::ending)) {
        raise(s, {F::alpha_end});
        s.spawn = "silica";
    }
    return s;
}

// The phase's number is the index into the table, so a phase added to the enum needs its name at
// the same position here.
std::string_view alpha_phase_name(AlphaPhase phase) {
    static constexpr std::string_view names[] = {
        "new_game", "before_sims", "back_from_box", "back_from_distance", "mid_sims", "back_from_blockers",
        "leaving",  "hall_fight",  "hall_won",      "escaping",           "returned", "return_fight",
        "return_won", "escort",    "at_core",       "boss",               "ending",
    };
    return names[static_cast<int>(phase)];
}

namespace {

// A hook's flag guards: every top-level save-flag condition. Places, names
// and enemies are what the player does inside a phase, not the phase itself.
bool flag_guards_hold(const std::vector<Condition>& conditions, const Save& save) {
    // The conditions are joined by "and", so an empty list, or one without save-flag conditions,
    // holds.
    for (const Condition& c : conditions) {
        if (c.tag() != Condition::Tag::save_flag) continue;
        const auto& f = std::get<SaveFlagCondition>(c);
        // A condition may also ask for a flag to be unset (value false), so raising a flag can
        // disarm a hook as well as arm one.
        if (bool_save_field(save, f.name) != f.value) return false;
    }
    return true;
}

}  // namespace

// Talk zones are listed under their script's name with a "talk: " prefix, triggers under their own
// name. A trigger without a name cannot be reported and is passed over, and hooks that share a
// name appear once in the set.
std::set<std::string> armed_story_hooks(const World& world) {
    std::set<std::string> hooks;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        if (kind_tag(e) == EntityKind::Tag::talk_zone) {
            const auto& zone = kind_as<TalkZone>(e);
            if (flag_guards_hold(zone.conditions, world.save))
                hooks.insert("talk: " + std::string(dialogue_script_name(zone.script)));
        } else if (kind_tag(e) == EntityKind::Tag::trigger && e.name) {
            if (flag_guards_hold(kind_as<Trigger>(e).conditions, world.save)) hooks.insert(*e.name);
        }
    }
    return hooks;
}

// Finds the script by comparing the address of the runner's steps with that of each script's
// steps, not their contents. It therefore relies on the runner pointing at the same storage that
// script_steps returns; a runner over copied steps would give nullopt.
std::optional<DialogueScript> running_script(const World& world) {
    if (!world.script) return std::nullopt;
    for (std::size_t i = 0; i < dialogue_script_count; ++i) {
        const auto s = static_cast<DialogueScript>(i);
        if (script_steps(s).data() == world.script->steps.data()) return s;
    }
    return std::nullopt;
}

// Returns true once no script is running, which is at once if there was none, and false when
// max_frames run out first. A missing speaker does not change the result; it is recorded as a test
// failure.
bool finish_dialogue_with_speakers(LevelPlay& play, int max_frames) {
    for (int i = 0; i < max_frames && play.world.script; ++i) {
        const ScriptRunner& runner = *play.world.script;
        bool showing_line = false;
        // When the index is past the last step there is nothing to look up, but the frame is still
        // played, because the loop waits for the world to drop the script.
        if (runner.index < runner.steps.size()) {
            showing_line = std::holds_alternative<script_step::Line>(runner.steps[runner.index]);
            std::vector<std::string> needed;
            const ScriptStep& step = runner.steps[runner.index];
            if (const auto* line = std::get_if<script_step::Line>(&step)) {
                // Lines spoken by Zur ask for no entity of that name.
                if (line->line.name != "Zur") needed.push_back(line->line.name);
            } else if (const auto* wait = std::get_if<script_step::WaitEntityLanded>(&step)) {
                needed.push_back(wait->name);
            } else if (const auto* effect = std::get_if<script_step::Effect>(&step)) {
                if (const auto* show = std::get_if<CameraShowAction>(&effect->action)) needed = show->names;
                if (const auto* face = std::get_if<FaceEntityAction>(&effect->action)) needed.push_back(face->name);
            }
            for (const std::string& who : needed) {
                // The check does not stop the run, so a step that lasts several frames reports the
                // same missing name on each of them. new_game is just a fallback label for a
                // script that running_script cannot identify.
                EXPECT_NE(play.named(who), nullptr)
                    << "no entity named \"" << who << "\" for "
                    << dialogue_script_name(running_script(play.world).value_or(DialogueScript::new_game));
            }
        }
        // Enter only for a line already on screen, so that every line is
        // looked at before it is confirmed.
        if (showing_line) play.press_enter();
        play.step();
    }
    return !play.world.script;
}

// Puts the craft in free flight at a given place. Rest time and landing are cleared because the
// pilots wait or jump while either is set, and prev_pos is set along with pos so that the move
// here does not count as distance flown. A tether already held is left alone.
void fly_in(LevelPlay& play, Vector2 pos, Vector2 vel) {
    Player& p = play.player();
    p.rest_time = 0.0f;
    p.landing = false;
    p.pos = p.prev_pos = pos;
    p.vel = vel;
}

// Windows are in seconds from now, the same clock that plan_hurts counts from its first frame. A
// beam's line is taken as it lies now and does not turn during the forecast.
std::vector<BeamWindow> upcoming_beams(World& world) {
    std::vector<BeamWindow> out;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        if (kind_tag(e) == EntityKind::Tag::laser) {
            const Laser& l = kind_as<Laser>(e);
            // The muzzle offset turns with the body's angle, while the beam itself follows the
            // laser's own aim angle.
            const Vector2 muzzle = vec_add(l.pos, vec_rotate({0.0f, 10.0f}, e.angle));
            const Vector2 end = vec_add(muzzle, vec_rotate({1000000.0f, 0.0f}, l.angle));
            if (const auto* c = std::get_if<Charging>(&l.state)) {
                // Until the charge has begun the aim still follows its target.
                if (c->value > 0.0f) out.push_back({muzzle, end, 1.5f - c->value, 3.0f - c->value});
            } else {
                // Already burning, so the window opens now: 0.5 s into the shot, 1.0 s is left.
                out.push_back({muzzle, end, 0.0f, 1.5f - std::get<Shooting>(l.state).value});
            }
        } else if (kind_tag(e) == EntityKind::Tag::interval_laser) {
            const auto& l = kind_as<IntervalLaser>(e);
            const float cycle = l.off_time + l.on_time;
            // Each cycle is off first and then on, and a larger offset moves the burns earlier.
            // With off 2, on 1 and offset 2.5, base 0 gives a burn from -0.5 to 0.5, kept because
            // its end is still ahead. The cycle must be longer than zero, or base would not
            // advance.
            for (float base = -cycle; base < 3.0f; base += cycle) {
                const float start = base + l.off_time - l.offset;
                if (start + l.on_time > 0.0f && start < 3.0f) out.push_back({l.a, l.b, start, start + l.on_time});
            }
        }
    }
    return out;
}

namespace {

// The whole move from `from` to `to` is swept, so a fast craft cannot skip over a thin beam
// between two frames. The time is tested once, at t, the end of the move.
bool crosses_burning_beam(const std::vector<BeamWindow>& beams, float t, Vector2 from, Vector2 to) {
    for (const BeamWindow& b : beams) {
        // A little slack on both sides of the burn and on the craft's radius:
        // the pilot keeps clear rather than shaving the edge.
        if (t >= b.start - 0.05f && t <= b.end + 0.05f &&
            sweep_circle_against_segment(from, to, PLAYER_RADIUS + 6.0f, b.a, b.b, 0.0f))
            return true;
    }
    return false;
}

}  // namespace

// Flies a copy of the player for `frames` steps of 1/30 s, holding `tether` all the way, or flying
// free when it is null. The first loss of health, burning beam or blast on the way ends the
// forecast with true.
bool plan_hurts(World& world, const std::vector<BeamWindow>& beams, Entity* tether, int frames) {
    // Bombs in flight, taken to fly straight on and burst where they are
    // when their flight time is up.
    struct Blast {
        Vector2 pos, vel;
        float at, until, reach;
    };
    std::vector<Blast> blasts;
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::bomb) continue;
        const Bomb& b = kind_as<Bomb>(e);
        // A bomb with delay 0.5 and duration 0.3 is dangerous from 0.5 to 0.8 s. The reach adds
        // the craft's radius, since centres are compared, and 10 units of margin.
        blasts.push_back({b.pos, e.vel, b.delay, b.delay + b.duration, b.explosion_radius + PLAYER_RADIUS + 10.0f});
    }
    Player craft = world.player;
    // The tether pointer and the anchor id must name the same entity, so both are replaced
    // together in the copy.
    craft.tethered = tether;
    craft.anchor_id = tether ? std::optional<std::uint16_t>(tether->id) : std::nullopt;
    craft.hurt_time = 0.0f;
    const std::uint8_t health = craft.health;
    for (int k = 1; k <= frames; ++k) {
        const float t = static_cast<float>(k) / 30.0f;
        const Vector2 before = craft.pos;
        move_player_step(craft, world, player_flight_step(craft, world, tether != nullptr), true);
        if (craft.health < health) return true;
        if (crosses_burning_beam(beams, t, before, craft.pos)) return true;
        for (const Blast& b : blasts) {
            // The bomb moves until its delay is up and then stays put. With delay 0.5 and velocity
            // 100 to the right, at 0.8 s it is 50 units along, not 80. A delay already below zero
            // counts as zero, so the bomb is not moved backwards.
            const Vector2 at = vec_add(b.pos, vec_scale(b.vel, std::fmin(t, std::fmax(b.at, 0.0f))));
            if (t >= b.at && t <= b.until && distance(at, craft.pos) <= b.reach) return true;
        }
    }
    return false;
}

// Only the first wall in the way counts, so a hazard behind a plain wall gives false, as does one
// beyond 4000 units. EnforcerPilot::step checks the speed before calling, so it does not pass a
// zero direction.
bool drift_reaches_red(World& world, Vector2 from, Vector2 dir, float radius) {
    const Vector2 to = vec_add(from, vec_scale(vec_normalize(dir), 4000.0f));
    return first_wall_hit(world, from, to, radius, nullptr).hazard != nullptr;
}

// Chooses one grip per call: first what the fight asks for, then something else if the forecast
// says that would hurt. Entity pointers are found anew on each call and not kept between frames.
void EnforcerPilot::step() {
    // A decision still on its way to the hand: wait for it to land.
    if (play.hand_busy()) return;
    World& world = play.world;
    resolve_player_anchor(world);
    Player& craft = world.player;
    Entity* held = craft.tethered;
    if (craft.landing) return;  // being set down
    if (craft.rest_time > 0.0f) {
        // Set down: hop off first.
        play.jump();
        return;
    }

    // Bombs are left out, as they are to be avoided and not thrown. With no enemy left, target
    // stays null and the pilot steers for idle_goal.
    Entity* target = nullptr;
    float nearest = INFINITY;
    for (Entity& e : world.entities) {
        if (e.dead || !is_enemy_kind(e) || kind_tag(e) == EntityKind::Tag::bomb) continue;
        const float d = distance(*entity_position(e), craft.pos);
        if (d < nearest) {
            nearest = d;
            target = &e;
        }
    }
    const Vector2 aim = target ? *entity_position(*target) : idle_goal;
    const float aim_radius = target ? entity_radius(*target).value_or(0.0f) : 0.0f;
    // The heavy Overseer is worth grabbing only at speed and from further off.
    const bool heavy = target && kind_tag(*target) == EntityKind::Tag::alpha;
    const float grab_speed = heavy ? 550.0f : 200.0f;
    // The reach is measured to the enemy's centre, so its radius is added: an ordinary enemy of
    // radius 20 can be grabbed from within 170 units.
    const float grab_reach = (heavy ? 330.0f : 150.0f) + aim_radius;
    const float speed = vec_length(craft.vel);

    // Plan equal to held means no change, and a null plan means letting go or staying free.
    Entity* plan = held;
    if (held && is_enemy_kind(*held)) {
        // A fling_ready given by the caller replaces the default test entirely, including its
        // minimum speed.
        const bool ready = fling_ready ? fling_ready(*held)
                                       : vec_length(held->vel) > 80.0f &&
                                             drift_reaches_red(world, *entity_position(*held), held->vel,
                                                               entity_radius(*held).value_or(0.0f));
        if (ready) plan = nullptr;
    } else if (held) {
        // Let go of an anchor when the flight from here passes the target.
        float closest = INFINITY;
        for (float t = 0.0f; t < 1.2f; t += 1.0f / 30.0f) {
            // The free flight ahead is sampled for 1.2 s. Y grows downwards, and 150 * t * t is a
            // fall under an acceleration of 300: at 200 sideways, one second on is 200 across and
            // 150 lower.
            const Vector2 q{craft.pos.x + craft.vel.x * t, craft.pos.y + craft.vel.y * t + 150.0f * t * t};
            closest = std::fmin(closest, distance(q, aim) - aim_radius);
        }
        // Letting go takes less speed than grabbing: 160 for an ordinary target, 440 for the heavy
        // one.
        if (closest < 70.0f && speed > 0.8f * grab_speed) plan = nullptr;
    } else if (target && nearest < grab_reach && speed > grab_speed) {
        plan = target;
    } else if (craft.vel.y > 250.0f) {
        // Falling: catch the nearest anchor overhead.
        float best = 800.0f;
        for (Entity& a : world.entities) {
            if (a.dead || kind_tag(a) != EntityKind::Tag::anchor) continue;
            const Vector2 p = *entity_position(a);
            const float d = distance(p, craft.pos);
            // The anchor must be at least 60 units higher and between 100 and 800 away; the
            // shrinking `best` leaves the nearest such one.
            if (p.y < craft.pos.y - 60.0f && d > 100.0f && d < best) {
                best = d;
                plan = &a;
            }
        }
    }

    const auto beams = upcoming_beams(world);
    // 36 frames look 1.2 s ahead.
    if (plan_hurts(world, beams, plan, 36)) {
        // Free flight is tried first, then the present grip, then orbitable entities within 800
        // units in world order. The first one that does not hurt is taken, not the best. If they
        // all hurt, the original plan stands.
        std::vector<Entity*> others{nullptr, held};
        for (Entity& e : world.entities)
            if (!e.dead && is_orbitable(e) && distance(*entity_position(e), craft.pos) < 800.0f) others.push_back(&e);
        for (Entity* other : others) {
            if (other == plan) continue;
            if (!plan_hurts(world, beams, other, 36)) {
                plan = other;
                break;
            }
        }
    }
    if (plan == held) return;
    // The old grip is released before the new one is pressed, and the pointer is set on the target
    // before the press.
    if (held) play.release_left();
    if (plan) {
        play.point_at(*entity_position(*plan));
        play.press_left();
    }
}

// The heavy body must be moving towards the side it is already on. 2300 is the middle of the core
// rectangle in fight_overseer_alpha (1700 plus half of 1200), so at x 2000 a velocity of -100 is
// ready and +100 is not.
bool overseer_alpha_fling_ready(const Entity& held) {
    if (kind_tag(held) != EntityKind::Tag::alpha) return vec_length(held.vel) > 80.0f;
    const float x = entity_position(held)->x;
    return std::fabs(held.vel.x) > 60.0f && (x < 2300.0f) == (held.vel.x < 0.0f);
}

// Asks `done` before each frame, so a goal already met returns true without a step. It gives up
// when the level has an outcome or a dialogue does not finish. Frames spent in dialogue are not
// counted against max_frames.
bool fly_until(LevelPlay& play, EnforcerPilot& pilot, const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        if (play.world.script && !finish_dialogue_with_speakers(play)) return false;
        if (play.world.outcome) return false;
        pilot.step();
        play.step();
    }
    return false;
}

// `won` is read through the reference while the fight runs, so the caller must pass the live flag
// that the play raises, not a copy.
bool fight_enforcers_hall(LevelPlay& play, const bool& won, int max_frames) {
    const Rectangle hall{5900, -1200, 1800, 1200};
    beta_play::Pilot pilot(play);
    return throw_bodies(
        pilot, hall, [&] { return enemies_to_throw(play.world, hall, 3); }, flies_into_red, [&] { return won; },
        max_frames);
}

bool fight_overseer_alpha(LevelPlay& play, int max_frames) {
    const Rectangle core{1700, 300, 1200, 1200};
    beta_play::Pilot pilot(play);
    auto aim = [](World& level, const Entity& body) {
        // Other bodies are let go when they would fly into red; the boss has its own test of side
        // and speed.
        if (kind_tag(body) != EntityKind::Tag::alpha) return flies_into_red(level, body);
        return overseer_alpha_fling_ready(body);
    };
    return throw_bodies(
        pilot, core, [&] { return enemies_to_throw(play.world, core, 3); }, aim,
        [&] { return play.world.save.alpha_end; }, max_frames);
}

namespace {

// How near the craft comes to `goal` when it holds `anchor` (or nothing) for
// `hold` frames and then flies free for `free` frames; far below any real
// score when it is hurt on the way.
float route_forecast(World& world, const Entity* anchor, int hold, int free, Vector2 goal) {
    Player craft = world.player;
    // The anchor is copied too, so that it can drift along its velocity during the forecast
    // without moving the live entity.
    Entity moving;
    if (anchor) {
        moving = *anchor;
        craft.tethered = &moving;
        craft.anchor_id = moving.id;
    } else {
        craft.tethered = nullptr;
        craft.anchor_id.reset();
    }
    craft.hurt_time = 0.0f;
    const std::uint8_t health = craft.health;
    float nearest = INFINITY;
    for (int k = 0; k < hold + free; ++k) {
        // With hold 8 and free 30, frames 0 to 7 are held and the tether is cut before the move of
        // frame 8.
        const bool holding = anchor && k < hold;
        if (!holding) {
            craft.tethered = nullptr;
            craft.anchor_id.reset();
        }
        move_player_step(craft, world, player_flight_step(craft, world, holding), true);
        if (holding) {
            Vector2* p = entity_pos_ptr(moving);
            *p = vec_add(*p, vec_scale(moving.vel, 1.0f / 30.0f));
        }
        nearest = std::fmin(nearest, distance(craft.pos, goal));
        if (craft.health < health) return -INFINITY;
    }
    // Scores are negated distances, so higher is better: passing 120 units away (-120) beats 200
    // (-200).
    return -nearest;
}

}  // namespace

// Swings from anchor to anchor through the waypoints in order and returns true when all are
// reached, at once for an empty list. Enemies are not used as anchors. The craft may still hold an
// anchor on return.
bool fly_route(LevelPlay& play, const std::vector<Vector2>& waypoints, int max_frames,
               const std::function<void()>& each_frame) {
    std::size_t next = 0;
    int release_at = -1;
    int next_plan = 0;
    for (int frame = 0; frame < max_frames && next < waypoints.size(); ++frame) {
        if (play.world.script && !finish_dialogue_with_speakers(play)) return false;
        if (play.world.outcome) return false;
        resolve_player_anchor(play.world);
        const Player& craft = play.player();
        const Vector2 goal = waypoints[next];
        if (distance(craft.pos, goal) < 150.0f) {
            ++next;
            // Allows a new plan in the next pass if the craft is free. This pass uses up a frame
            // of the budget but does not step the play or call each_frame.
            next_plan = frame;
            continue;
        }
        if (craft.rest_time > 0.0f) {
            play.keys.jump = true;
        } else if (craft.tethered) {
            // A craft that arrives already tethered is let go at once, since release_at starts at
            // -1.
            if (frame >= release_at) {
                play.release_left();
                next_plan = frame + 2;
            }
        } else if (frame >= next_plan) {
            // Falling freely for one second is the score a swing has to beat.
            float best = route_forecast(play.world, nullptr, 0, 30, goal);
            const Entity* choice = nullptr;
            int hold = 0;
            for (const Entity& e : play.world.entities) {
                if (e.dead || !is_orbitable(e) || is_enemy_kind(e)) continue;
                if (distance(*entity_position(e), craft.pos) > 700.0f) continue;
                // Holds from about a quarter of a second up to three seconds, each followed by the
                // same second of free flight.
                for (int frames : {8, 16, 28, 44, 64, 90}) {
                    const float score = route_forecast(play.world, &e, frames, 30, goal);
                    // A swing must be clearly better than falling on.
                    if (score > best + 20.0f) {
                        best = score;
                        choice = &e;
                        hold = frames;
                    }
                }
            }
            if (choice) {
                play.point_at(*entity_position(*choice));
                play.press_left();
                release_at = frame + hold;
            }
            // If the press did not lead to a hold, or nothing was chosen, the craft plans again
            // after eight frames.
            next_plan = frame + 8;
        }
        if (each_frame) each_frame();
        play.step();
    }
    return next == waypoints.size();
}
