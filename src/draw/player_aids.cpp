#include "draw/player_aids.hpp"

#include <cmath>

#include "core/error.hpp"
#include "draw/shapes_shared.hpp"
#include "draw/textures.hpp"
#include "platform/platform.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

namespace {

constexpr Color FAINT_WHITE{255, 255, 255, 127};

// Every entity the craft can tether to has a position.
Vector2 tether_point(const Entity& e) {
    const auto pos = entity_position(e);
    if (!pos) panic("attempt to use null value");
    return *pos;
}

// A full ring on the entity the mouse picks, white when the tether would hold
// and red when an orbit-blocking wall is in the way.
void draw_target_ring(const Player& player, const World& world, const Entity& target) {
    const float px2 = screen_px(world, 2.0f);
    const float r = entity_radius(target).value_or(0.0f) + px2;
    const Color colour = tether_is_clear(player, world, target) ? WHITE : RED;
    platform::draw_ring(tether_point(target), r, r + px2, 0.0f, 360.0f, 0, colour);
}

}  // namespace

void draw_player(const Player& player, const World& world) {
    const Entity* target = find_tether_target(world);
    if (world.save.show_anchors && target) draw_target_ring(player, world, *target);

    if (player.tethered && world.pointer->left_down() && !world.outcome) {
        platform::draw_line_ex(tether_point(*player.tethered), player.pos, screen_px(world, 2.0f), GREEN);
    }

    if (world.save.enable_velocity_storage) {
        // An arrow out of the craft along the stored velocity, a fifth of a
        // second of it long; nothing stored, nothing shown.
        const Vector2 s = vec_add(player.pos, vec_scale(vec_normalize(player.stored_vel), 24.0f));
        platform::draw_line_ex(s, vec_add(s, vec_scale(player.stored_vel, 0.2f)), screen_px(world, 2.0f), YELLOW);
    }

    // The sprite's centre sits 7.5 above the craft's circle, turned with it.
    const Vector2 centre = vec_sub(player.pos, vec_rotate({0.0f, 7.5f}, player.spin_angle));
    draw_sprite(textures().player, centre, player.spin_angle, player.flip, player.hurt_time > 0.0f ? GRAY : WHITE);

    draw_trajectory_preview(player, world);
}

std::array<Vector2, TRAJECTORY_STEPS + 1> trajectory_points(const Player& player, const World& world) {
    std::array<Vector2, TRAJECTORY_STEPS + 1> points{};
    // Every step searches the same walls: gathered once, into storage kept
    // from frame to frame.
    static std::vector<const Entity*> walls;
    gather_copy_step_walls(world, walls);
    Player sim = player;
    points[0] = sim.pos;
    for (int i = 1; i <= TRAJECTORY_STEPS; ++i) {
        const Vector2 step = player_flight_step(sim, world, false);
        move_player_copy_step(sim, world, step, true, walls);
        points[static_cast<std::size_t>(i)] = sim.pos;
    }
    return points;
}

void draw_trajectory_preview(const Player& player, const World& world) {
    if (!world.save.show_trajectory_preview || world.script) return;
    const float px1 = screen_px(world, 1.0f);
    const auto points = trajectory_points(player, world);
    for (std::size_t i = 1; i < points.size(); ++i) {
        platform::draw_line_ex(points[i - 1], points[i], screen_px(world, 2.0f), FAINT_WHITE);
    }
    if (const Entity* target = find_tether_target(world)) {
        const Vector2 centre = tether_point(*target);
        const float d = distance(centre, player.pos);
        platform::draw_ring(centre, d - px1, d + px1, 0.0f, 360.0f, 0, FAINT_WHITE);
    }
}

OrbitHintArc orbit_hint_arc(const Player& player, const Entity& e) {
    OrbitHintArc arc;
    arc.centre = tether_point(e);
    const float a = angle_to(arc.centre, player.pos);
    const auto [bp, bv] = tether_barycentre(player, e);
    const Vector2 rv = vec_sub(player.vel, bv);
    const float d = angle_delta(a, vec_angle(rv));
    arc.dir = sign_of_flag(is_left_turn(rv, vec_sub(bp, player.pos)));
    arc.sweep = PI_F * (PI_F / 2.0f - std::fabs(std::fabs(d) - PI_F / 2.0f)) / (PI_F / 2.0f);
    arc.start = a - arc.sweep / 2.0f * arc.dir;
    arc.radius = entity_radius(e).value_or(0.0f) + 24.0f;
    return arc;
}

void draw_orbit_hint(const Entity& e, const World& world) {
    if (!world.save.show_anchors || !world.save.show_trajectory_preview) return;
    const OrbitHintArc arc = orbit_hint_arc(world.player, e);
    draw_rotation_arc(world, arc.centre, arc.radius, arc.start, arc.sweep, arc.dir, WHITE);
}
