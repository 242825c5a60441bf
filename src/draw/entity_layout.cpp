#include "draw/entity_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/geometry.hpp"

std::uint8_t alpha_byte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(value);
}

std::uint8_t charge_alpha(float elapsed, float span) {
    return alpha_byte(255.0f * (span - elapsed) / span);
}

std::uint8_t fade_alpha(float elapsed, float span) {
    return alpha_byte(255.0f * (1.0f - elapsed / span));
}

std::uint8_t accel_spinner_idle_alpha(float time) {
    // fmax turns a NaN time into the idle floor of 128.
    const float rise = std::trunc(127.0f * std::fmax((2.0f - time) / 2.0f, 0.0f));
    return alpha_byte(128.0f + rise);
}

std::uint8_t dash_warning_alpha(float time_till_dash) { return alpha_byte(255.0f * time_till_dash); }

Color explosion_trap_color(float time) {
    if (time > 4.0f) return RED;
    // time - floor(time) lies in 0..1 for negative times too, where fmod
    // would turn negative.
    const float f = time - std::floor(time);
    return {255, 0, 0, alpha_byte(255.0f * std::fmin(f, 1.0f - f))};
}

int vel_normalizer_bar_count(float length) {
    constexpr int most = 10000;
    if (!(length > 0.0f)) return 0;
    // Bars at d = 0, 25, 50, ... while d < length; counted, not stepped, so a
    // length where adding 25 no longer changes d cannot loop for ever.
    const float bars = std::ceil(length / 25.0f);
    return bars >= static_cast<float>(most) ? most : static_cast<int>(bars);
}

std::string format_goal_count(std::uint8_t done, std::uint8_t total) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%u/%u\n", static_cast<unsigned>(done), static_cast<unsigned>(total));
    return buffer;
}

std::uint8_t goals_done(std::uint8_t orig_count, std::uint8_t count) {
    const int done = static_cast<int>(orig_count) - static_cast<int>(count) - 1;
    return static_cast<std::uint8_t>(std::max(done, 0));
}

int goal_counter_font_size(float zoom) {
    constexpr float largest = 256.0f;
    if (!(zoom > 0.0f)) return 24;
    const float size = std::floor(24.0f / zoom);
    return static_cast<int>(std::clamp(size, 1.0f, largest));
}

std::array<Vector2, 3> gate_arrowhead(Vector2 a, Vector2 b) {
    const Vector2 m = vec_scale(vec_add(a, b), 0.5f);
    const float beta = angle_to(a, b);
    return {m, vec_add(m, vec_rotate({-18.0f, 0.0f}, beta + 2.0f * PI_F / 3.0f)),
            vec_add(m, vec_rotate({-18.0f, 0.0f}, beta + PI_F / 3.0f))};
}

WallStrokes wall_strokes(const Wall& wall) {
    WallStrokes out;
    auto add = [&out](float thickness, Color color, Vector2 offset = {}) {
        out.strokes[static_cast<std::size_t>(out.count++)] = {thickness, color, offset};
    };
    // A wall of the titan game shows only which way it scores.
    if (wall.titan_game_value != 0) {
        add(12.0f, wall.titan_game_value > 0 ? Color{0, 255, 0, 255} : Color{255, 0, 0, 255});
        return out;
    }
    if (wall.block_movement) add(12.0f, {200, 200, 200, 255});
    if (wall.deadly) add(12.0f, {255, 0, 0, 127});
    if (wall.block_orbit) {
        const Vector2 v = vec_rotate({9.0f, 0.0f}, angle_to(wall.a, wall.b) + PI_F / 2.0f);
        add(6.0f, {0, 0, 255, 192}, v);
        add(6.0f, {0, 0, 255, 192}, vec_scale(v, -1.0f));
    }
    // A wall that only stops beams is seen through.
    if (!wall.block_movement && !wall.deadly && !wall.block_orbit && wall.block_laser) {
        add(12.0f, {200, 200, 200, 127});
    }
    return out;
}
