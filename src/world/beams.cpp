// Beams that turn about a point: rotating lasers and accel spinners.
#include "world/behaviours.hpp"

#include <cmath>

#include "world/broad_phase.hpp"
#include "world/entity_queries.hpp"
#include "world/entity_update.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

namespace {

constexpr float HALF_PI_F = PI_F / 2.0f;
constexpr float SPINNER_ACCEL = 0.2f;
constexpr float SPINNER_PHASE = 2.0f;

// A wall that blocks lasers and lies across origin-end moves the end to it.
bool cut_beam(const Entity& e, Vector2 origin, Vector2& end) {
    if (kind_tag(e) != EntityKind::Tag::wall) return false;
    const Wall& wall = kind_as<Wall>(e);
    if (!wall.block_laser) return false;
    auto cut = segment_intersection(origin, end, wall.a, wall.b);
    if (!cut) return false;
    end = *cut;
    return true;
}

// One frame of a turning beam, as every circle is tested against it: the end
// it reaches at its angle before the turn and both directions, worked out
// once.
struct BeamSweep {
    Vector2 origin;
    Vector2 end;
    float angle_after;
    float angle_before;
    SweepTarget target;
    // The directions as the exact test reduces them (fmod by the
    // single-precision full turn), so that long-running beams agree.
    double before_x = 0, before_y = 0, after_x = 0, after_y = 0;
    bool directions = false;
};

float reduce(float a) { return a >= 0.0f ? std::fmod(a, TAU_F) : std::fmod(std::fmod(a, TAU_F) + TAU_F, TAU_F); }

BeamSweep beam_sweep(Vector2 origin, Vector2 end_before, float angle_after, float angle_before) {
    BeamSweep s{origin, end_before, angle_after, angle_before, sweep_target(origin, end_before)};
    double a0 = reduce(angle_before), a1 = reduce(angle_after);
    if (std::isfinite(a0) && std::isfinite(a1)) {
        s.before_x = std::cos(a0), s.before_y = std::sin(a0);
        s.after_x = std::cos(a1), s.after_y = std::sin(a1);
        s.directions = true;
    }
    return s;
}

// Whether the bearing test can hold: the centre must lie within a quarter
// turn of both beam directions and strictly between them. The exact test
// reads angles off atan2 and fmod to within a few millionths of a radian;
// this one only rules out centres clearly on one side of both directions, or
// clearly behind either.
bool bearing_may_lie_between(const BeamSweep& s, Vector2 centre) {
    if (!s.directions) return true;
    double vx = double(centre.x) - s.origin.x, vy = double(centre.y) - s.origin.y;
    double len = std::sqrt(vx * vx + vy * vy);
    if (!(len > 0.0) || !std::isfinite(len)) return true;
    double margin = 1e-4 * len;
    double cross0 = s.before_x * vy - s.before_y * vx;
    double cross1 = s.after_x * vy - s.after_y * vx;
    double dot0 = s.before_x * vx + s.before_y * vy;
    double dot1 = s.after_x * vx + s.after_y * vy;
    if (dot0 < -margin || dot1 < -margin) return false;
    if (cross0 > margin && cross1 > margin) return false;
    if (cross0 < -margin && cross1 < -margin) return false;
    return true;
}

bool beam_hits(const World& world, const BeamSweep& s, Vector2 now, Vector2 before, float radius) {
    // A circle that moves into the beam.
    if (sweep_may_touch(s.target, before, now, radius) &&
        sweep_circle_against_segment(before, now, radius, s.origin, s.end, 0.0f)) {
        return true;
    }
    // A beam that sweeps over the circle's centre, unless a wall shields it.
    if (!bearing_may_lie_between(s, now)) return false;
    float bearing = angle_to(s.origin, now);
    float d_before = angle_delta(s.angle_before, bearing);
    float d_after = angle_delta(s.angle_after, bearing);
    if (!(d_after * d_before < 0.0f)) return false;
    if (!(std::fabs(d_after) < HALF_PI_F) || !(std::fabs(d_before) < HALF_PI_F)) return false;
    return distance(s.origin, now) <= distance(s.origin, laser_end_point(world, s.origin, bearing));
}

void hit_enemy(const World& world, const BeamSweep& s, Entity& other) {
    if (!is_enemy_kind(other)) return;
    auto p = entity_position(other);
    auto r = entity_radius(other);
    if (!p || !r) return;
    // The velocity taken as one second of travel gives the path to sweep.
    if (beam_hits(world, s, *p, vec_sub(*p, other.vel), *r)) other.dead = true;
}

// The craft and every enemy that this frame's beam (angle_before to
// angle_after) reaches: the craft takes a hit, enemies are removed.
void sweep_beam(World& world, Vector2 origin, float angle_after, float angle_before) {
    BeamSweep s = beam_sweep(origin, laser_end_point(world, origin, angle_before), angle_after, angle_before);
    Player& craft = world.player;
    if (beam_hits(world, s, craft.pos, craft.prev_pos, PLAYER_RADIUS)) take_player_damage(craft);
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.enemies()) hit_enemy(world, s, world.entities[i]);
    } else {
        for (Entity& other : world.entities) hit_enemy(world, s, other);
    }
}

}  // namespace

Vector2 laser_end_point(const World& world, Vector2 origin, float angle) {
    Vector2 end = vec_add(origin, vec_rotate({BEAM_REACH, 0.0f}, angle));
    const WallGrid& grid = world.wall_grid;
    if (grid.usable(world, compute_time_step(world))) {
        grid.query_segment(origin, end);
        for (std::size_t w = grid.next(0); w != WallGrid::npos; w = grid.next(w + 1)) {
            // A cut shortens the beam: ask again for the walls after this one.
            if (cut_beam(world.entities[grid.entity_index(w)], origin, end)) grid.query_segment(origin, end);
        }
        return end;
    }
    for (const Entity& e : world.entities) cut_beam(e, origin, end);
    return end;
}

bool laser_hits_circle(const World& world, Vector2 origin, float angle_after, float angle_before,
                       Vector2 now, Vector2 before, float radius) {
    BeamSweep s = beam_sweep(origin, laser_end_point(world, origin, angle_before), angle_after, angle_before);
    return beam_hits(world, s, now, before, radius);
}

void update_rotating_laser(Entity& e, World& world) {
    auto& r = kind_as<RotatingLaser>(e);
    float step = r.angle_vel * compute_time_step(world);
    sweep_beam(world, r.pos, r.angle + step, r.angle);
    r.angle += step;
    if (!r.angle_bounds) return;
    float lower = (*r.angle_bounds)[0];
    float upper = (*r.angle_bounds)[1];
    // Beyond a bound the beam is sent back toward the range rather than
    // merely reversed: a laser that starts outside its bounds, or is found
    // outside while already heading back, would otherwise turn about every
    // frame and stay outside for ever. Crossing a bound while heading out,
    // the only case a swing inside its bounds meets, is a plain reversal.
    if (r.angle < lower) {
        r.angle_vel = std::fabs(r.angle_vel);
    } else if (r.angle > upper) {
        r.angle_vel = -std::fabs(r.angle_vel);
    }
}

void update_accel_spinner(Entity& e, World& world) {
    auto& s = kind_as<AccelSpinner>(e);
    float dt = compute_time_step(world);
    Vector2 facing{std::cos(s.angle), std::sin(s.angle)};
    // It accelerates toward the craft's side and nothing brakes it: it swings
    // past the craft and back.
    if (is_left_turn(facing, vec_sub(world.player.pos, s.pos))) {
        s.angle_vel -= SPINNER_ACCEL * dt;
    } else {
        s.angle_vel += SPINNER_ACCEL * dt;
    }
    float step = s.angle_vel * dt;
    s.angle += step;
    s.time += dt;
    if (s.time >= SPINNER_PHASE) {
        s.on = !s.on;
        s.time = 0.0f;
    }
    if (s.on) sweep_beam(world, s.pos, s.angle, s.angle - step);
}
