/*
 * Turns timer, titan game, talk zone and craft state into text and bars placed in screen pixels.
 * Small functions without drawing calls work out the strings, fractions and positions, and the
 * draw functions feed them the current play area and pass the results on. A prompt starts as a
 * world point, goes through the camera to the screen, is raised by a fixed number of pixels and is
 * then pushed back inside the play area. The World is only read, so the overlays keep no state
 * between frames.
 */
#include "draw/hud.hpp"

#include <algorithm>
#include <cmath>

#include "draw/game_scene.hpp"
#include "draw/play_area.hpp"
#include "draw/shapes_shared.hpp"
#include "draw/text.hpp"
#include "world/behaviours.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"

namespace {

const TextStyle shaded_box{Color{0, 0, 0, 127}, std::nullopt};

constexpr float TALK_PROMPT_RISE = 48.0f;
constexpr float JUMP_PROMPT_RISE = 72.0f;

// ceil(value) as a whole number within [lo, hi]; checked before the
// conversion, so a huge, infinite or NaN value cannot reach it.
std::int64_t whole_ceil_within(float value, std::int64_t lo, std::int64_t hi) {
    const float up = std::ceil(value);
    // The test is negated because NaN fails every comparison and so returns lo here. With the
    // range 0 to 999, 0.2 rounds up to 1, while 999.5 rounds up to 1000 and is returned as 999.
    if (!(up > static_cast<float>(lo))) return lo;
    if (up >= static_cast<float>(hi)) return hi;
    return static_cast<std::int64_t>(up);
}

}  // namespace

std::string timer_countdown_text(float time) {
    return std::to_string(whole_ceil_within(time, 0, TIMER_COUNTDOWN_MAX));
}

std::string titan_game_text(float time_left, std::int8_t score) {
    // to_string promotes the int8_t to int, so a score of 65 appears as digits and not as a
    // character.
    const std::string score_line = "score: " + std::to_string(score);
    // Negated so that a NaN time also counts as time being up.
    if (!(time_left > 0.0f)) return score_line;
    // Time left is above 0, so its ceiling is at least 1.
    const std::int64_t shown = whole_ceil_within(time_left, 1, TITAN_TIME_SHOWN_MAX);
    return "time: " + std::to_string(shown) + "\n" + score_line;
}

Vector2 hud_banner_position(Rectangle pa) { return {rect_center(pa).x, pa.y + 12.0f}; }

Rectangle health_bar_rect(Rectangle pa) { return {pa.x + 6.0f, pa.y + 6.0f, 108.0f, 36.0f}; }

float health_fraction(std::uint8_t health, std::uint8_t max_health) {
    // A health above the maximum (set by a level's action) must not draw the
    // fill past the bar's frame, and no maximum must not divide by zero.
    if (max_health == 0) return 0.0f;
    // Both operands are converted first, since integer division would turn 50 of 100 into 0. A
    // health of 150 of 100 gives 1.5, which is cut to 1.
    return std::min(static_cast<float>(health) / static_cast<float>(max_health), 1.0f);
}

bool jump_prompt_due(const World& world) {
    return world.save.show_jump_prompt && world.player.rest_time > 5.0f && !player_frozen(world);
}

std::optional<Vector2> talk_prompt_point(const TalkZone& zone, const World& world) {
    if (!talk_zone_offers_talk(zone, world)) return std::nullopt;
    if (const Entity* e = find_entity_by_name(world, zone.name)) {
        if (const auto pos = entity_position(*e)) return pos;
    }
    return world.player.pos;
}

Vector2 prompt_above(Vector2 screen_point, float pixels) { return {screen_point.x, screen_point.y - pixels}; }

Vector2 prompt_inside(Vector2 bottom_center, Vector2 box, Rectangle pa) {
    // The clamp works on a top-left rectangle, so the bottom centre is converted to one and back.
    // A 200 by 28 box centred at x 50 would start at -50; in an area starting at 0 it moves to 0,
    // and the returned x is 100.
    const Rectangle r = clamp_rect_into({bottom_center.x - box.x / 2, bottom_center.y - box.y, box.x, box.y}, pa);
    return {r.x + r.width / 2, r.y + r.height};
}

namespace {
void draw_prompt(std::string_view text, Vector2 bottom_center) {
    const Vector2 size = measure_text(text, HUD_PROMPT_SIZE);
    // The clamp gets the text size plus the margin, so the box itself stays inside and not just
    // its letters.
    const Vector2 box{size.x + 4.0f, size.y + 4.0f};  // the white box's margin
    draw_text(text, prompt_inside(bottom_center, box, play_area()), TextAnchor::bottom_center, HUD_PROMPT_SIZE,
              BLACK, white_box);
}
}  // namespace

Vector2 fast_forward_position(Rectangle pa) { return rect_top_right(rect_grow(pa, -6.0f)); }

// ---- Drawing --------------------------------------------------------------

void draw_entity_overlay(const Entity& e, const World& world) {
    // The tag selects the matching kind_as type, so each case must name the same kind in both
    // places. Kinds without a case draw no overlay.
    switch (kind_tag(e)) {
        case EntityKind::Tag::timer: draw_timer_hud(kind_as<Timer>(e)); return;
        case EntityKind::Tag::talk_zone: draw_talk_prompt(kind_as<TalkZone>(e), world); return;
        case EntityKind::Tag::titan_game: draw_titan_game_hud(kind_as<TitanGame>(e)); return;
        default: return;
    }
}

void draw_timer_hud(const Timer& timer) {
    if (!timer.visible) return;
    draw_text(timer_countdown_text(timer.time), hud_banner_position(play_area()), TextAnchor::center,
              HUD_BANNER_SIZE, WHITE, plain_style);
}

void draw_titan_game_hud(const TitanGame& game) {
    // Anchored by its top, so the second line extends downwards from the banner point while time
    // is left.
    draw_text(titan_game_text(game.time_left, game.score), hud_banner_position(play_area()),
              TextAnchor::top_center, HUD_BANNER_SIZE, WHITE, plain_style);
}

void draw_talk_prompt(const TalkZone& zone, const World& world) {
    const auto point = talk_prompt_point(zone, world);
    if (!point) return;
    // The rise is applied after the camera conversion, which keeps the gap at 48 screen pixels at
    // any zoom.
    draw_prompt("press enter to talk", prompt_above(world_to_screen(*point, world), TALK_PROMPT_RISE));
}

// jump_prompt_due reads world.player, while the bar and the prompt's anchor use the player
// argument, so both must be the same craft.
void draw_player_hud(const Player& player, const World& world) {
    if (world.save.show_health) {
        draw_health_bar(health_bar_rect(play_area()), health_fraction(player.health, world.save.max_health),
                        GREEN);
    }
    if (jump_prompt_due(world)) {
        draw_prompt("at rest, press space to jump", prompt_above(world_to_screen(player.pos, world), JUMP_PROMPT_RISE));
    }
}

void draw_fast_forward_indicator(const World& world) {
    if (!world.input.fast_forward) return;
    draw_text(">>>", fast_forward_position(play_area()), TextAnchor::top_right, HUD_PROMPT_SIZE, WHITE,
              shaded_box);
}
