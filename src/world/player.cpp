/*
 * Carries the craft through one frame: the tether is settled first, then the hurt and rest clocks
 * advance, then the craft falls to a landing, rests until a jump, or flies. Flight is straight
 * under gravity, or an arc around the common centre of mass of craft and tethered entity while the
 * button is held. The step is worked out here and handed to the swept move, which deals with
 * walls. The craft's previous position is kept each frame, so that segment tests can look at the
 * whole path travelled.
 */
#include "world/player.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/world.hpp"

static bool script_runs(const World& world) { return world.script.has_value(); }
// A script may run without freezing the craft, yet any running script drops the tether.
bool player_frozen(const World& world) { return world.script && world.script->freeze_player; }

static void drop_tether(Player& p) {
    p.tethered = nullptr;
    p.anchor_id.reset();
}

// A hit while hurt_time is still positive does nothing, so staying on a hazard costs one health
// per protection period, not one per frame. At zero health the clock still restarts.
void take_player_damage(Player& player) {
    if (player.hurt_time > 0.0f) return;
    if (player.health > 0) --player.health;
    player.hurt_time = HURT_PROTECTION;
}

const Entity* find_tether_target(const World& world) {
    Vector2 mouse = world.pointer->mouse_world_position(world);
    const Entity* best = nullptr;
    float best_d = std::numeric_limits<float>::infinity();
    for (const auto& e : world.entities) {
        if (!is_orbitable(e)) continue;
        auto pos = entity_position(e);
        if (!pos) continue;
        // Squared distances order the same as real ones. The strict comparison below leaves a tie
        // with the earlier entity in the list.
        float d = distance_sq(*pos, mouse);
        if (d < best_d) {
            best_d = d;
            best = &e;
        }
    }
    return best;
}

Entity* find_tether_target(World& world) {
    const Entity* found = find_tether_target(std::as_const(world));
    if (!found) return nullptr;
    // The const search returned an element of this same vector, so its offset from data() is a
    // valid index and gives mutable access without a cast.
    return &world.entities[static_cast<std::size_t>(found - world.entities.data())];
}

bool tether_is_clear(const Player& player, const World& world, const Entity& entity) {
    auto target = entity_position(entity);
    if (!target) return false;
    for (const auto& e : world.entities) {
        if (kind_tag(e) != EntityKind::Tag::wall) continue;
        const auto& w = kind_as<Wall>(e);
        if (w.block_orbit && segment_intersection(w.a, w.b, player.pos, *target)) return false;
    }
    return true;
}

static void update_player_tether(World& world) {
    Player& p = world.player;
    if (!world.save.show_anchors || script_runs(world)) {
        drop_tether(p);
        return;
    }
    if (world.pointer->left_pressed()) {
        Entity* t = find_tether_target(world);
        if (!t) return;
        p.tethered = t;
        p.anchor_id = t->id;
    }
    if (world.pointer->left_released()) drop_tether(p);
    // Checked last, so a tether taken this frame through a wall that blocks orbits is gone before
    // the craft moves.
    if (p.tethered && !tether_is_clear(p, world, *p.tethered)) drop_tether(p);
}

float tether_mass(const Entity& entity) {
    float m = entity_mass(entity);
    // Written as a negation so that NaN, like zero and negative masses, counts as infinite: such
    // an entity is the centre of the orbit itself and takes no reaction.
    if (!(m > 0.0f)) return std::numeric_limits<float>::infinity();
    return m;
}

// Infinite weights are settled first because the division would give NaN; if both are infinite, a
// wins. Otherwise 0 with weight 1 and 12 with weight 3 give 36 / 4 = 9.
Vector2 weighted_average(Vector2 a, float wa, Vector2 b, float wb) {
    if (std::isinf(wb) && !std::isinf(wa)) return b;
    if (std::isinf(wa)) return a;
    float sum = wa + wb;
    if (sum == 0.0f) return a;
    return vec_scale(vec_add(vec_scale(a, wa), vec_scale(b, wb)), 1.0f / sum);
}

std::pair<Vector2, Vector2> tether_barycentre(const Player& player, const Entity& entity) {
    float m = tether_mass(entity);
    Vector2 pos = entity_position(entity).value_or(player.pos);
    return {weighted_average(player.pos, 1.0f, pos, m),
            weighted_average(player.vel, 1.0f, entity.vel, m)};
}

// Turns the step s into a chord of the circle around c, which itself moves by cs. The whole
// relative step becomes arc length, so the radius holds: p = (100, 0), c = (0, 0), s = (0, 10), cs
// = 0 turn by 0.1 radians, a step of about (-0.5, 9.98). Too near the centre the division by r
// would blow up, so s stays straight.
Vector2 orbit_displacement(Vector2 p, Vector2 s, Vector2 c, Vector2 cs) {
    float r = distance(p, c);
    if (r < MIN_ORBIT_RADIUS) return s;
    Vector2 rel = vec_sub(s, cs);
    bool side = is_left_turn(rel, vec_sub(c, p));
    float theta = angle_to(c, p) + (side ? -1.0f : 1.0f) * vec_length(rel) / r;
    return vec_add(vec_sub(vec_add(c, {r * std::cos(theta), r * std::sin(theta)}), p), cs);
}

Vector2 player_flight_step(Player& p, const World& world, bool hold) {
    float dt = compute_time_step(world);
    if (p.tethered && hold) {
        auto [c, cv] = tether_barycentre(p, *p.tethered);
        Vector2 step = orbit_displacement(p.pos, vec_scale(p.vel, dt), c, vec_scale(cv, dt));
        // Velocity follows the chord but keeps its speed, so orbiting only steers.
        p.vel = vec_scale(vec_normalize(step), vec_length(p.vel));
        return step;
    }
    if (!p.in_space) apply_gravity(p.gravity, p.pos, p.vel, dt);
    return vec_scale(p.vel, dt);
}

static void apply_velocity_storage(World& world) {
    if (!world.save.enable_velocity_storage) return;
    Player& p = world.player;
    // Only an empty store takes velocity, so a held one is not overwritten. Storing and releasing
    // in one frame gives the velocity straight back.
    if (world.input.store_velocity && p.stored_vel.x == 0.0f && p.stored_vel.y == 0.0f) {
        p.stored_vel = vec_add(p.stored_vel, p.vel);
        p.vel = {0.0f, 0.0f};
    }
    if (world.input.release_velocity) {
        p.vel = vec_add(p.vel, p.stored_vel);
        p.stored_vel = {0.0f, 0.0f};
    }
}

static void apply_tether_reaction(Player& p, Vector2 old_vel) {
    if (!p.tethered) return;
    float m = tether_mass(*p.tethered);
    if (std::isinf(m)) return;
    Vector2 dv = vec_sub(p.vel, old_vel);
    // The craft weighs 1, as in the barycentre, so a change of (0, -6) against mass 3 pushes the
    // entity by (0, 2).
    p.tethered->vel = vec_add(p.tethered->vel, vec_scale(dv, -1.0f / m));
}

Vector2 distance_control_step(const Player& p, const World& world, float direction) {
    if (!p.tethered) return {0.0f, 0.0f};
    Vector2 e = entity_position(*p.tethered).value_or(p.pos);
    float gap = std::fmax(distance(p.pos, e) - PLAYER_RADIUS -
                              entity_radius(*p.tethered).value_or(0.0f),
                          0.0f);
    Vector2 u = vec_normalize(vec_sub(p.pos, e));
    float len = vec_length(p.vel) * compute_time_step(world);
    if (direction > 0.0f) return vec_scale(u, len);
    // Pulling in stops where the two rims meet: with a frame's travel of 8 and a gap of 5, the
    // craft moves 5.
    float inward = std::isnan(len) ? gap : std::fmin(len, gap);
    return vec_scale(u, -inward);
}

static void update_player_spin(World& world, std::optional<float> bearing0) {
    Player& p = world.player;
    if (player_frozen(world) && !p.landing) return;
    float dt = compute_time_step(world);
    if (bearing0 && p.tethered && dt > 0.0f) {
        auto e = entity_position(*p.tethered).value_or(p.pos);
        // The rate is chosen so that this frame's spin equals the change in bearing, keeping the
        // same side towards the entity. Without a tether the last rate carries on.
        p.spin_vel = (angle_to(p.pos, e) - *bearing0) / dt;
    }
    p.spin_angle += p.spin_vel * dt;
}

static void move_player(World& world) {
    Player& p = world.player;
    float dt = compute_time_step(world);
    p.prev_pos = p.pos;
    Vector2 old_vel = p.vel;
    std::optional<float> bearing0;
    if (p.tethered) {
        if (auto e = entity_position(*p.tethered)) bearing0 = angle_to(p.pos, *e);
    }
    // Comes before the frozen check, so a landing finishes even while a script holds the craft.
    if (p.landing) {
        Vector2 step = player_flight_step(p, world, false);
        MoveResult r = move_player_step(p, world, step, false);
        if (!r.collided) {
            update_player_spin(world, bearing0);
            return;
        }
        p.vel = {0.0f, 0.0f};
        p.landing = false;
        // A positive rest_time is what marks the craft as resting.
        p.rest_time = dt;
        p.spin_vel = 0.0f;
        p.spin_angle = 0.0f;
    }
    if (player_frozen(world)) {
        update_player_spin(world, bearing0);
        return;
    }
    if (p.rest_time > 0.0f) {
        if (world.input.jump) {
            p.vel.y = -JUMP_SPEED;
            p.rest_time = 0.0f;
        }
        update_player_spin(world, bearing0);
        return;
    }
    bool hold = world.pointer->left_down() && world.save.show_anchors;
    Vector2 step = player_flight_step(p, world, hold);
    // The step is already fixed, so storing or releasing does not alter its length, but the
    // reaction below does see the changed velocity.
    apply_velocity_storage(world);
    apply_tether_reaction(p, old_vel);
    move_player_step(p, world, step, true);
    Vector2 dc{0.0f, 0.0f};
    if (world.save.enable_distance_control) {
        if (world.input.down) dc = vec_add(dc, distance_control_step(p, world, -1.0f));
        if (world.input.up) dc = vec_add(dc, distance_control_step(p, world, 1.0f));
    }
    // A second move, measured from where the first ended and without bouncing.
    move_player_step(p, world, dc, false);
    update_player_spin(world, bearing0);
}

void update_player(World& world) {
    update_player_tether(world);
    Player& p = world.player;
    float dt = compute_time_step(world);
    if (p.hurt_time > 0.0f) p.hurt_time -= dt;
    // The rest clock only grows once a landing has started it, and stands still during scripts.
    if (p.rest_time > 0.0f && !script_runs(world)) p.rest_time += dt;
    move_player(world);
}

// Tests the path of the craft's centre only, whereas player_touches_segment sweeps its full
// circle.
bool player_crossed_segment(const Player& player, Vector2 a, Vector2 b) {
    return segment_intersection(player.prev_pos, player.pos, a, b).has_value();
}

bool player_touches_segment(const Player& player, Vector2 a, Vector2 b) {
    return sweep_circle_against_segment(player.prev_pos, player.pos, PLAYER_RADIUS, a, b, 0.0f)
        .has_value();
}

Rectangle player_rect(const Player& player) {
    return {player.pos.x - PLAYER_RADIUS, player.pos.y - PLAYER_RADIUS, 2.0f * PLAYER_RADIUS,
            2.0f * PLAYER_RADIUS};
}

Rectangle level_bounds(const World& world) {
    // Starting from the craft keeps the bounds meaningful when no entity has a rectangle.
    Rectangle r = player_rect(world.player);
    for (const auto& e : world.entities) {
        if (auto er = entity_rect(e)) r = rect_union(r, *er);
    }
    return rect_grow(r, 50.0f);
}
