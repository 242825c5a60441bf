/*
 * Answers questions about an entity by switching on its kind tag, giving either a constant for the
 * kind or a field of its record. Read and write access to positions share one switch, and the
 * covering rectangle is built from the position and radius answers unless the kind is a segment
 * with two end points. A question that does not apply yields null or an empty optional, while a
 * tag outside the known kinds stops with a panic.
 */
#include "world/entity_queries.hpp"

#include <cmath>
#include <limits>

#include "core/error.hpp"
#include "world/geometry.hpp"

using K = EntityKind::Tag;

// Being noreturn, it can end a function after a switch that returns in each case, with no dummy
// value to invent.
[[noreturn]] static void corrupt_kind() { panic("switch on corrupt value"); }

// The `pos` field of every kind whose position motion may move.
template <class E>
static auto movable_pos(E& e) -> decltype(&kind_as<Group>(e).pos) {
    // E is deduced as Entity or const Entity, so the same switch yields a writable or a read-only
    // pointer. There is no default, which lets a compiler warn when a new kind is not listed.
    switch (kind_tag(e)) {
        case K::group: return &kind_as<Group>(e).pos;
        case K::spawn: return &kind_as<Spawn>(e).pos;
        case K::anchor: return &kind_as<Anchor>(e).pos;
        case K::coin: return &kind_as<Coin>(e).pos;
        case K::hazard: return &kind_as<Hazard>(e).pos;
        case K::repair_station: return &kind_as<RepairStation>(e).pos;
        case K::laser: return &kind_as<Laser>(e).pos;
        case K::spinner: return &kind_as<Spinner>(e).pos;
        case K::bomber: return &kind_as<Bomber>(e).pos;
        case K::bomb: return &kind_as<Bomb>(e).pos;
        case K::chaser: return &kind_as<Chaser>(e).pos;
        case K::grace_tool: return &kind_as<GraceTool>(e).pos;
        case K::rotating_laser: return &kind_as<RotatingLaser>(e).pos;
        case K::npc: return &kind_as<Npc>(e).pos;
        case K::malfunctioning_drone: return &kind_as<MalfunctioningDrone>(e).pos;
        case K::beta: return &kind_as<Beta>(e).pos;
        case K::electro_orb: return &kind_as<ElectroOrb>(e).pos;
        case K::speaker: return &kind_as<Speaker>(e).pos;
        case K::unstable_lightning: return &kind_as<UnstableLightning>(e).pos;
        case K::gamma: return &kind_as<Gamma>(e).pos;
        case K::accel_spinner: return &kind_as<AccelSpinner>(e).pos;
        case K::electro_orb_shooter: return &kind_as<ElectroOrbShooter>(e).pos;
        case K::alpha: return &kind_as<Alpha>(e).pos;
        case K::explosion_trap: return &kind_as<ExplosionTrap>(e).pos;
        case K::asteroid: return &kind_as<Asteroid>(e).pos;
        case K::camera_room:
        case K::wall:
        case K::trigger:
        case K::timer:
        case K::gate:
        case K::belt:
        case K::launch_pad:
        case K::interval_laser:
        case K::goal_generator:
        case K::gravity_switcher:
        case K::space_border:
        case K::talk_zone:
        case K::titan_game:
        case K::switch_laser:
        // This kind does have a pos, but null here keeps it out of reach of code that writes
        // through entity_pos_ptr.
        case K::vel_normalizer: return nullptr;
    }
    corrupt_kind();
}

std::optional<Vector2> entity_position(const Entity& e) {
    // Asked first because movable_pos gives null for this kind, which would otherwise be reported
    // as having no position.
    if (kind_tag(e) == K::vel_normalizer) return kind_as<VelNormalizer>(e).pos;
    if (const Vector2* p = movable_pos(e)) return *p;
    return std::nullopt;
}

// The pointer leads into the entity's own kind record, so it must not be kept once the entity is
// moved in memory, destroyed or given another kind.
Vector2* entity_pos_ptr(Entity& e) { return movable_pos(e); }

Vector2* entity_prev_pos_ptr(Entity& e) {
    if (kind_tag(e) == K::chaser) return &kind_as<Chaser>(e).prev_pos;
    return nullptr;
}

std::optional<float> entity_radius(const Entity& e) {
    switch (kind_tag(e)) {
        case K::anchor: return 12.0f;
        // The one radius read from the entity itself; the other kinds that have one use a
        // constant.
        case K::coin: return kind_as<Coin>(e).radius;
        case K::hazard: return 24.0f;
        case K::laser: return 36.0f;
        case K::spinner: return 36.0f;
        case K::bomber: return 36.0f;
        case K::bomb: return 12.0f;
        case K::chaser: return 18.0f;
        case K::rotating_laser: return 12.0f;
        case K::npc: return 24.0f;
        case K::malfunctioning_drone: return 24.0f;
        // Beta and alpha share the largest radius, equal to MAX_ENEMY_REACH. An enemy radius
        // raised above 216 needs that constant raised too, or searches relying on it could miss
        // the enemy.
        case K::beta: return 216.0f;
        case K::electro_orb: return 18.0f;
        case K::unstable_lightning: return 18.0f;
        case K::gamma: return 108.0f;
        case K::accel_spinner: return 18.0f;
        case K::alpha: return 216.0f;
        case K::asteroid: return 42.0f;
        // Some of these kinds, such as group, spawn and speaker, still have a position; without a
        // radius, entity_rect returns nothing for them.
        case K::group:
        case K::spawn:
        case K::camera_room:
        case K::wall:
        case K::trigger:
        case K::timer:
        case K::gate:
        case K::repair_station:
        case K::belt:
        case K::launch_pad:
        case K::grace_tool:
        case K::interval_laser:
        case K::goal_generator:
        case K::gravity_switcher:
        case K::space_border:
        case K::talk_zone:
        case K::speaker:
        case K::titan_game:
        case K::switch_laser:
        case K::electro_orb_shooter:
        case K::explosion_trap:
        case K::vel_normalizer: return std::nullopt;
    }
    corrupt_kind();
}

float entity_mass(const Entity& e) {
    switch (kind_tag(e)) {
        case K::anchor: return kind_as<Anchor>(e).mass;
        // A finite value divided by this mass is 0, but infinity divided by infinity, or
        // multiplied by 0, is NaN, so formulas using masses must allow for it.
        case K::chaser: return std::numeric_limits<float>::infinity();
        case K::gamma: return 10.0f;
        case K::alpha: return 6.0f;
        case K::asteroid: return 10.0f;
        default:
            // The default also catches corrupt tags, so the index is checked before the common
            // mass is given. A newly added kind passes this check and silently weighs 3.
            if (e.kind.index() >= EntityKind::tag_names.size()) corrupt_kind();
            return 3.0f;
    }
}

bool is_orbitable(const Entity& e) {
    switch (kind_tag(e)) {
        case K::anchor:
        case K::spinner:
        case K::bomber:
        case K::chaser:
        case K::electro_orb:
        case K::alpha:
        case K::asteroid: return true;
        // Lasers and npcs decide this per entity through a flag, so two of the same kind can
        // differ.
        case K::laser: return kind_as<Laser>(e).orbitable;
        case K::npc: return kind_as<Npc>(e).orbitable;
        default:
            if (e.kind.index() >= EntityKind::tag_names.size()) corrupt_kind();
            return false;
    }
}

float entity_deceleration(const Entity& e) {
    switch (kind_tag(e)) {
        case K::anchor: return kind_as<Anchor>(e).deceleration;
        case K::alpha: return 10.0f;
        default:
            if (e.kind.index() >= EntityKind::tag_names.size()) corrupt_kind();
            return 0.0f;
    }
}

std::optional<Rectangle> entity_rect(const Entity& e) {
    switch (kind_tag(e)) {
        case K::wall: {
            const auto& w = kind_as<Wall>(e);
            return rect_from_segment(w.a, w.b);
        }
        case K::gate: {
            const auto& g = kind_as<Gate>(e);
            return rect_grow(rect_from_segment(g.a, g.b), 18.0f);
        }
        case K::belt: {
            const auto& b = kind_as<Belt>(e);
            return rect_grow(rect_from_segment(b.a, b.b), 12.0f);
        }
        // No index check is needed on this path: a corrupt tag reaches movable_pos through
        // entity_position and panics there.
        default: break;
    }
    auto pos = entity_position(e);
    auto radius = entity_radius(e);
    if (!pos || !radius) return std::nullopt;
    // The radius is doubled because the size is a full side: an asteroid's 42 gives a square of 84
    // by 84 around its position.
    return rect_from_center(*pos, {2.0f * *radius, 2.0f * *radius});
}
