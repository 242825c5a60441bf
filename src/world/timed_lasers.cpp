// Lasers that fire on a timetable: aimed lasers, interval lasers, switch lasers
// and unstable lightning. None of these beams is stopped by walls.
#include "world/behaviours.hpp"

#include <cmath>

#include "core/error.hpp"

#include "world/broad_phase.hpp"
#include "world/entity_queries.hpp"
#include "world/entity_update.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

namespace {

constexpr float LASER_PHASE = 1.5f;
// Aimed lasers lead their target by this many seconds.
constexpr float LASER_LEAD = 1.6666666f;
constexpr float LIGHTNING_PHASE = 1.5f;
constexpr float LIGHTNING_REACH = 600.0f;
constexpr float GAMMA_RADIUS = 108.0f;
// A still entity still sweeps a short path across an interval laser.
constexpr Vector2 STILL_NUDGE{0.1f, 0.1f};

const char* const SILICA = "Silica";
const char* const GAMMA = "Overseer Gamma";

// Where the laser will find its target 5/3 seconds from now: the entity named
// "Silica" when it hunts her and she is there, the craft otherwise.
Vector2 laser_target(const Laser& laser, World& world) {
    if (laser.target_silica) {
        if (const Entity* silica = find_entity_by_name(world, SILICA)) {
            return predict_entity_position(*silica, world, LASER_LEAD);
        }
    }
    return predict_player_position(world.player, world, LASER_LEAD);
}

}  // namespace

bool beam_hits_moving_circle(Vector2 now, Vector2 before, float radius, Vector2 start, Vector2 end,
                             Vector2 beam_shift) {
    return sweep_circle_against_segment(before, vec_sub(now, beam_shift), radius, vec_sub(start, beam_shift),
                                        vec_sub(end, beam_shift), 0.0f)
        .has_value();
}

void update_laser(Entity& e, World& world) {
    auto& laser = kind_as<Laser>(e);
    float dt = compute_time_step(world);
    // The muzzle turns with the entity's own facing (a tethered laser turns
    // with the craft).
    Vector2 muzzle = vec_add(laser.pos, vec_rotate({0.0f, 10.0f}, e.angle));
    switch (laser.state.tag()) {
        case LaserState::Tag::charge: {
            float& t = union_field<Charging>(laser.state).value;
            // The aim is taken once, as the charge begins, and held.
            if (t <= 0.0f) laser.angle = angle_to(muzzle, laser_target(laser, world));
            t += dt;
            if (t >= LASER_PHASE) laser.state = LaserState{Shooting{0.0f}};
            return;
        }
        case LaserState::Tag::shoot: {
            float& t = union_field<Shooting>(laser.state).value;
            // A clock that is no number ends the shot like a spent one.
            if (!(t < LASER_PHASE)) {
                laser.state = LaserState{Charging{0.0f}};
                return;
            }
            t += dt;
            Vector2 end = vec_add(muzzle, vec_rotate({BEAM_REACH, 0.0f}, laser.angle));
            Vector2 shift = vec_scale(e.vel, dt);
            Player& craft = world.player;
            if (beam_hits_moving_circle(craft.pos, craft.prev_pos, PLAYER_RADIUS, muzzle, end, shift)) {
                take_player_damage(craft);
            }
            if (!laser.target_silica) return;
            Entity* silica = find_entity_by_name(world, SILICA);
            if (!silica) return;
            auto p = entity_position(*silica);
            if (!p) return;
            Vector2 before = vec_sub(*p, vec_scale(silica->vel, dt));
            if (beam_hits_moving_circle(*p, before, PLAYER_RADIUS, muzzle, end, shift)) hurt_entity(*silica);
            return;
        }
    }
    panic("switch on corrupt value");
}

void update_interval_laser(Entity& e, World& world) {
    auto& il = kind_as<IntervalLaser>(e);
    float dt = compute_time_step(world);
    float period = il.off_time + il.on_time;
    // A cycle of no length (or one that is no number) has no on part: the
    // beam stays off and the phase keeps its value, instead of a modulo by
    // zero that would leave NaN in the phase and the beam on for ever.
    if (!(period > 0.0f)) return;
    float offset = std::fmod(il.offset + dt, period);
    if (offset < 0.0f) offset += period;
    // A phase that is no number (an infinite preset) starts the cycle anew.
    if (std::isnan(offset)) offset = 0.0f;
    il.offset = offset;
    if (il.offset < il.off_time) return;

    Player& craft = world.player;
    SweepTarget beam = sweep_target(il.a, il.b);
    if (sweep_may_touch(beam, craft.prev_pos, craft.pos, PLAYER_RADIUS) && player_touches_segment(craft, il.a, il.b)) {
        take_player_damage(craft);
    }
    auto hit = [&](Entity& other) {
        bool victim = kind_tag(other) == EntityKind::Tag::npc ||
                      (is_enemy_kind(other) && kind_tag(other) != EntityKind::Tag::bomb);
        if (!victim) return;
        auto p = entity_position(other);
        auto r = entity_radius(other);
        if (!p || !r) return;
        Vector2 before = vec_add(vec_sub(*p, vec_scale(other.vel, dt)), STILL_NUDGE);
        if (sweep_may_touch(beam, before, *p, *r) &&
            sweep_circle_against_segment(before, *p, *r, il.a, il.b, 0.0f)) {
            hurt_entity(other);
        }
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.beam_targets()) hit(world.entities[i]);
    } else {
        for (Entity& other : world.entities) hit(other);
    }
}

void update_switch_laser(Entity& e, World& world) {
    auto& sl = kind_as<SwitchLaser>(e);
    float dt = compute_time_step(world);
    Player& craft = world.player;
    switch (sl.state.tag()) {
        case SwitchLaserState::Tag::off:
            if (distance(craft.pos, sl.switch_pos) < PLAYER_RADIUS + sl.switch_radius) {
                sl.state = SwitchLaserState{SwitchDelay{0.0f}};
            }
            return;
        case SwitchLaserState::Tag::delay: {
            float& t = union_field<SwitchDelay>(sl.state).value;
            t += dt;
            // The excess carries over into the beam's time.
            if (t >= sl.delay) sl.state = SwitchLaserState{SwitchOn{t - sl.delay}};
            return;
        }
        case SwitchLaserState::Tag::on: {
            float& t = union_field<SwitchOn>(sl.state).value;
            t += dt;
            // The beam still acts in the frame it goes off.
            if (t >= sl.duration) sl.state = SwitchLaserState{SwitchOff{}};
            if (player_touches_segment(craft, sl.a, sl.b)) take_player_damage(craft);
            Entity* gamma = find_entity_by_name(world, GAMMA);
            if (!gamma) return;
            auto p = entity_position(*gamma);
            if (!p) return;
            // Its velocity taken as one second of travel gives the path.
            Vector2 before = vec_sub(*p, gamma->vel);
            if (sweep_circle_against_segment(before, *p, GAMMA_RADIUS, sl.a, sl.b, 0.0f)) hurt_entity(*gamma);
            return;
        }
    }
    panic("switch on corrupt value");
}

void update_unstable_lightning(Entity& e, World& world) {
    auto& ul = kind_as<UnstableLightning>(e);
    float dt = compute_time_step(world);
    switch (ul.state.tag()) {
        case UnstableLightningState::Tag::charge: {
            float& t = union_field<Charging>(ul.state).value;
            if (t <= 0.0f) ul.angle = world.rng.next_float() * TAU_F;
            t += dt;
            if (t >= LIGHTNING_PHASE) ul.state = UnstableLightningState{Shooting{0.0f}};
            return;
        }
        case UnstableLightningState::Tag::shoot: {
            float& t = union_field<Shooting>(ul.state).value;
            if (!(t < LIGHTNING_PHASE)) {
                ul.state = UnstableLightningState{Charging{0.0f}};
                return;
            }
            t += dt;
            Vector2 end = vec_add(ul.pos, vec_rotate({LIGHTNING_REACH, 0.0f}, ul.angle));
            if (player_touches_segment(world.player, ul.pos, end)) take_player_damage(world.player);
            return;
        }
    }
    panic("switch on corrupt value");
}
