#include "world/landing.hpp"

#include <cmath>
#include <limits>

#include "levelfile/union_access.hpp"
#include "core/error.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/world.hpp"

static constexpr float GROUND_CLEARANCE = 6.0f;
static constexpr float ENTITY_LANDING_EXTRA = 14.0f;

float gravity_strength(const Gravity& gravity) {
    switch (gravity.tag()) {
        case Gravity::Tag::dir: return vec_length(union_field<Vector2>(gravity));
        case Gravity::Tag::point: return union_field<GravityPoint>(gravity).strength;
    }
    panic("switch on corrupt value");
}

float scan_surface_below(Vector2 pos, float radius, const World& world, float x) {
    float top = std::numeric_limits<float>::infinity();
    for (const auto& e : world.entities) {
        if (kind_tag(e) != EntityKind::Tag::wall) continue;
        const auto& w = kind_as<Wall>(e);
        if (std::fmin(w.a.x, w.b.x) <= x && x <= std::fmax(w.a.x, w.b.x) &&
            pos.y <= std::fmax(w.a.y, w.b.y)) {
            top = std::fmin(top, std::fmin(w.a.y, w.b.y));
        }
    }
    return top - pos.y - radius - GROUND_CLEARANCE;
}

static void scan_entities_for_landing(World& world, Vector2 target) {
    const Entity* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& e : world.entities) {
        if (kind_tag(e) != EntityKind::Tag::npc) continue;
        const auto& npc = kind_as<Npc>(e);
        if (npc.who == Character::speaker) continue;
        float d = distance_sq(npc.pos, target);
        if (!nearest || d < best) {
            best = d;
            nearest = &e;
        }
    }
    world.player.flip = nearest && kind_as<Npc>(*nearest).pos.x > target.x;
}

// Aims a fall: how many frames it takes to fall onto the surface, then the
// horizontal speed and turning rate that arrive above x and upright.
static void place_on_surface(Vector2 pos, Vector2& vel, float radius, const Gravity& gravity,
                             float angle, float& turn_rate, const World& world, float x) {
    vel.y = std::isnan(vel.y) ? 0.0f : std::fmax(vel.y, 0.0f);
    float f = scan_surface_below(pos, radius, world, x);
    if (!(f > 0.0f)) return;
    float g = gravity_strength(gravity) / 30.0f / 30.0f;
    float v = vel.y / 30.0f;
    float m = 2.0f * v + g;
    float n = (std::sqrt(m * m + 8.0f * g * f) - m) / (2.0f * g);
    // Without gravity a mover already falling arrives at its own speed.
    if (g == 0.0f && v > 0.0f) n = f / v;
    // Without gravity (or with none that is a number) the fall time is
    // undefined; the mover then keeps its horizontal course and its spin.
    if (!std::isfinite(n) || !(n > 0.0f)) {
        if (std::isinf(f) && g > 0.0f) {
            // An endless fall: straight down, no turning.
            vel.x = 0.0f;
            turn_rate = 0.0f;
        }
        return;
    }
    vel.x = (x - pos.x) / n * 30.0f;
    float dt = compute_time_step(world);
    turn_rate = dt > 0.0f ? angle_delta(angle, 0.0f) / n / dt : 0.0f;
    if (!std::isfinite(vel.x)) vel.x = 0.0f;
    if (!std::isfinite(turn_rate)) turn_rate = 0.0f;
}

void land_player(World& world, std::optional<float> x) {
    Player& p = world.player;
    if (p.rest_time > 0.0f) return;
    p.landing = true;
    float lx = x.value_or(p.pos.x);
    float f = scan_surface_below(p.pos, PLAYER_RADIUS, world, lx);
    scan_entities_for_landing(world, {lx, p.pos.y + f});
    place_on_surface(p.pos, p.vel, PLAYER_RADIUS, p.gravity, p.spin_angle, p.spin_vel, world, lx);
}

void land_entity(World& world, Entity& entity, std::optional<float> x) {
    auto pos = entity_position(entity);
    auto radius = entity_radius(entity);
    auto gravity = entity_gravity(entity);
    // Only falling bodies (ungrounded npcs, anchors with gravity) can be
    // landed; anything else is left as it is.
    if (!pos || !radius || !gravity) return;
    entity.landing = true;
    float lx = x.value_or(pos->x);
    place_on_surface(*pos, entity.vel, *radius + ENTITY_LANDING_EXTRA, *gravity, entity.angle,
                     entity.angle_vel, world, lx);
}
