// Enemies and traps: bombers and bombs, chasers, drones, the three overseers
// and explosion traps. Danger zones are translucent red discs over the
// sprites, so what lies under them stays visible.
#include "core/error.hpp"
#include "draw/entity_kinds.hpp"
#include "draw/entity_layout.hpp"
#include "draw/shapes_shared.hpp"
#include "draw/textures.hpp"
#include "platform/platform.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

void draw_bomber(const Bomber& bomber, const Entity& e) {
    draw_sprite(textures().bomber, bomber.pos, e.angle, false, WHITE);
}

void draw_bomb(const Bomb& bomb) {
    // Bombs that destroy anchors are told apart by their colour.
    Color c = bomb.destroy_anchor ? ORANGE : RED;
    platform::draw_circle_v(bomb.pos, 12.0f, c);
    // The blast area shows faintly while the bomb falls, solid once it blows.
    if (bomb.delay > 0.0f) c.a = 127;
    platform::draw_circle_v(bomb.target, bomb.explosion_radius, c);
}

void draw_chaser(const Chaser& chaser) {
    // The body faces where it moved last frame; its two grinding wheels sit
    // 67 to either side and turn against each other.
    const float beta = angle_to(chaser.prev_pos, chaser.pos);
    const Vector2 k = vec_rotate({0.0f, -67.0f}, beta);
    const TextureTable& t = textures();
    draw_sprite(t.chaser_arm, vec_add(chaser.pos, k), beta + chaser.arm_angle, false, WHITE);
    draw_sprite(t.chaser_arm, vec_sub(chaser.pos, k), beta - chaser.arm_angle, false, WHITE);
    draw_sprite(t.chaser_body, chaser.pos, beta, false, WHITE);
    platform::draw_circle_v(chaser.pos, 500.0f, red_with_alpha(70));
    platform::draw_ring(chaser.pos, 497.0f, 503.0f, 0.0f, 360.0f, 0, RED);
}

void draw_malfunctioning_drone(const MalfunctioningDrone& drone) {
    platform::draw_circle_v(drone.pos, 24.0f, RED);
    platform::draw_circle_v(drone.pos, 250.0f, red_with_alpha(127));
    // The path ahead, as far as 900 units of it.
    constexpr float shown = 900.0f;
    float drawn = 0.0f;
    Vector2 from = drone.pos;
    for (const Vector2& point : drone.path) {
        const float left = shown - drawn;
        const float length = distance(from, point);
        if (!(length < left)) {
            platform::draw_line_v(from, vec_move_towards(from, point, left), WHITE);
            return;
        }
        platform::draw_line_v(from, point, WHITE);
        drawn += length;
        from = point;
    }
}

void draw_beta_arm(const Beta& beta, const BetaArm& arm, const World& world) {
    // An arm that is charging shows nothing; one that aims shows its beam.
    if (arm.state.tag() != BetaArmState::Tag::laser) return;
    const BetaArmLaser& laser = union_field<BetaArmLaser>(arm.state);
    const Vector2 s = vec_add(beta.pos, arm.offset);
    const Vector2 end = vec_add(s, vec_rotate({BEAM_REACH, 0.0f}, laser.angle));
    if (laser.time < 1.5f) {
        platform::draw_line_ex(s, end, screen_px(world, 1.0f), red_with_alpha(fade_alpha(laser.time, 1.5f)));
    } else {
        platform::draw_line_ex(s, end, screen_px(world, 3.0f), red_with_alpha(255));
    }
}

void draw_beta(const Beta& beta, const World& world) {
    draw_sprite(textures().beta, beta.pos, 0.0f, false, WHITE);
    draw_beta_arm(beta, beta.left, world);
    draw_beta_arm(beta, beta.right, world);
    draw_health_bar({beta.pos.x - 108.0f, beta.pos.y - 324.0f, 216.0f, 36.0f},
                    static_cast<float>(beta.health) / 3.0f, GREEN);
}

void draw_gamma(const Gamma& gamma, const Entity& e, const World& world) {
    platform::draw_circle_v(gamma.pos, 324.0f, red_with_alpha(gamma.pulse_time > 0.0f ? 127 : 63));
    // The last second before a dash shows where it will go.
    if (gamma.time_till_dash <= 1.0f) {
        platform::draw_line_v(gamma.pos, vec_add(gamma.pos, vec_rotate({500.0f, 0.0f}, gamma.dash_angle)),
                              red_with_alpha(dash_warning_alpha(gamma.time_till_dash)));
    }
    if (gamma.enable_spinner) {
        draw_spinner(gamma.spinner, e, world);
        draw_rotation_arc(world, gamma.pos, 150.0f, gamma.spinner.angle, PI_F / 2.0f, gamma.spinner.spin, ORANGE);
    }
    draw_sprite(textures().gamma, gamma.pos, e.angle, false, gamma.invuln > 0.0f ? GRAY : WHITE);
    draw_health_bar({gamma.pos.x - 54.0f, gamma.pos.y - 108.0f, 108.0f, 36.0f},
                    static_cast<float>(gamma.health) / 6.0f, GREEN);
}

void draw_alpha(const Alpha& alpha, const Entity& e) {
    draw_sprite(textures().alpha, alpha.pos, e.angle, false, WHITE);
    draw_health_bar({alpha.pos.x - 108.0f, alpha.pos.y - 216.0f, 216.0f, 36.0f},
                    static_cast<float>(alpha.health) / 9.0f, GREEN);
}

void draw_explosion_trap(const ExplosionTrap& trap) {
    // Only an armed trap shows its blast area.
    if (!trap.time) return;
    platform::draw_circle_v(trap.pos, trap.explosion_radius, explosion_trap_color(*trap.time));
}
