/*
 * Turns the script's current step into a picture over the play area, and the mouse position into a
 * character card. For a spoken line, the speaker's name leads to a world rectangle, its top centre
 * to a screen anchor, and the anchor with the measured text to a bubble layout that is then
 * painted. The layout functions work only from their arguments, so they can be called without a
 * window; the sprite lookups and draw functions depend on loaded textures or the screen. Nothing
 * is kept between frames.
 */
#include "draw/dialogue_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "draw/characters.hpp"
#include "draw/game_scene.hpp"
#include "draw/play_area.hpp"
#include "draw/text.hpp"
#include "draw/textures.hpp"
#include "platform/platform.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/script_runner.hpp"
#include "world/world.hpp"

namespace {

constexpr float MARGIN = 6.0f;
constexpr float BUBBLE_RISE = 48.0f;
constexpr float POINTER_HALF_BASE = 24.0f;
constexpr float POINTER_TIP_GAP = 12.0f;
constexpr float CARD_DROP = 48.0f;
// Seconds of unconfirmed lines before the bubble says how to go on.
constexpr float PROCEED_HINT_AFTER = 5.0f;

// A missing texture becomes nullopt, which sprite_rect_at replaces with its default size.
std::optional<Vector2> texture_size(const platform::Texture* texture) {
    if (!texture) return std::nullopt;
    return Vector2{static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

// A colour channel from 0..255 in a float; checked before the conversion.
std::uint8_t channel(float value) {
    // Written as a negation so that nan also gives 0; converting nan or an out-of-range float to
    // an integer is undefined. Fractions are dropped, so 127.5 gives 127.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// ---- Where a bubble points --------------------------------------------------

Rectangle sprite_rect_at(Vector2 centre, std::optional<Vector2> sprite_size) {
    return rect_from_center(centre, sprite_size.value_or(Vector2{24.0f, 24.0f}));
}

Rectangle player_sprite_rect(const Player& player) {
    return sprite_rect_at(vec_sub(player.pos, {0.0f, 7.5f}), texture_size(&textures().player));
}

Rectangle npc_sprite_rect(const Npc& npc) {
    return sprite_rect_at(vec_sub(npc.pos, character_sprite_offset(npc.who)),
                          texture_size(character_sprite(npc.who)));
}

std::optional<Rectangle> speaker_rect(const Entity& e) {
    if (kind_tag(e) == EntityKind::Tag::npc) return npc_sprite_rect(kind_as<Npc>(e));
    return entity_rect(e);
}

std::optional<Rectangle> line_speaker_rect(std::string_view name, const World& world) {
    // The craft is held in world.player, apart from the entity list, so its name is matched before
    // the search. An entity bearing the same name is therefore never pointed at.
    if (name == "Zur") return player_sprite_rect(world.player);
    const Entity* e = find_entity_by_name(world, name);
    if (!e) return std::nullopt;
    if (const auto r = speaker_rect(*e)) return r;
    // A kind that covers no rectangle (a trigger, a spawn point) is still
    // somewhere: point at that spot rather than at the corner of the screen.
    if (const auto pos = entity_position(*e)) return Rectangle{pos->x, pos->y, 0.0f, 0.0f};
    return std::nullopt;
}

// ---- Speech bubble ------------------------------------------------------------

std::string bubble_text(std::string_view text, const std::function<float(std::string_view)>& measure_width) {
    // Without a zero byte, find returns npos, the largest size_t, and one of the other two limits
    // wins.
    std::string shown(text.substr(0, std::min({BUBBLE_TEXT_LIMIT, text.size(), text.find('\0')})));
    wrap_text_by(shown, BUBBLE_WRAP_WIDTH, measure_width);
    return shown;
}

BubbleLayout speech_bubble_layout(std::optional<Vector2> anchor, Vector2 text_size, Rectangle pa,
                                  std::uint8_t fade_alpha, float line_clock) {
    BubbleLayout out;
    out.anchor = anchor.value_or(Vector2{0.0f, 0.0f});
    // Half the text height is taken off as well, so the text's bottom, not its centre, sits
    // BUBBLE_RISE above the anchor. With the anchor at y 300 and text 40 high, the centre is at
    // 232 and the text spans 212 to 252; the margin takes the bubble's bottom to 258, and the
    // pointer's tip is at 288.
    const Rectangle text_box =
        rect_from_center({out.anchor.x, out.anchor.y - BUBBLE_RISE - text_size.y / 2.0f}, text_size);
    // Inside the play area even when the speaker is off screen; the pointer
    // then still runs from the bubble towards the speaker.
    out.bubble = clamp_rect_into(rect_grow(text_box, MARGIN), rect_grow(pa, -MARGIN));
    // Taken from the clamped bubble rather than from text_box, so the text moves along when the
    // bubble is pushed back inside the play area.
    out.text_pos = rect_position(rect_grow(out.bubble, -MARGIN));
    // Over a fade to full black the bubble stands alone: the speaker is hidden.
    out.pointer = fade_alpha < 255;
    out.proceed_hint = line_clock > PROCEED_HINT_AFTER;
    out.hint_pos = {rect_center(out.bubble).x, rect_bottom(out.bubble) + MARGIN};
    return out;
}

// ---- Battery charge -------------------------------------------------------------

BatteryLayout battery_layout(Vector2 window, float k, float progress) {
    BatteryLayout out;
    const Rectangle cell = rect_from_center(vec_scale(window, 0.5f), {500.0f * k, 150.0f * k});
    out.body = rect_grow(cell, 10.0f * k);
    // Half as tall as the cell and centred on its height. It starts at the cell's edge, under the
    // body's 10-unit rim, so 40 of its 50 units (times k) stick out.
    out.terminal = {rect_right(cell), cell.y + cell.height / 4.0f, 50.0f * k, cell.height / 2.0f};
    // Both ramps reach 1 at progress 0.75. At 0.375 the charge is 0.625 of the cell's width and f
    // is 0.5, which gives red 127 and green 127. The caps hold the bar inside the cell for the
    // rest of the run.
    const float charge = std::fmin(0.25f + progress, 1.0f);
    const float f = std::fmin(4.0f * progress / 3.0f, 1.0f);
    out.charge = {cell.x, cell.y, cell.width * charge, cell.height};
    out.charge_color = {channel(255.0f * (1.0f - f)), channel(255.0f * f), 0, 255};
    return out;
}

// ---- Character card -------------------------------------------------------------

std::vector<CardCandidate> card_candidates(const World& world) {
    // The craft goes in unconditionally, so the list is never empty, and as the first entry it
    // loses a tie to an npc at the same distance.
    std::vector<CardCandidate> out{{Character::ark, world.player.pos}};
    for (const Entity& e : world.entities) {
        if (kind_tag(e) != EntityKind::Tag::npc) continue;
        const Npc& npc = kind_as<Npc>(e);
        out.push_back({npc.who, npc.pos});
    }
    return out;
}

std::optional<CardCandidate> nearest_card_candidate(const std::vector<CardCandidate>& candidates,
                                                    Vector2 point) {
    if (candidates.empty()) return std::nullopt;
    std::size_t best = 0;
    float best_distance = distance(candidates[0].pos, point);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const float d = distance(candidates[i].pos, point);
        // The <= lets a later candidate take a tie: distances 5, 3, 3 choose index 2.
        if (d <= best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return candidates[best];
}

Rectangle card_box(Vector2 p, Vector2 s, Rectangle pa) {
    // Centred across the point, with the text's top CARD_DROP below it. For the point (500, 200)
    // and text 300 by 60, the text spans x 350 to 650 and y 248 to 308, before the margin and the
    // clamp.
    const Rectangle text_box{p.x - s.x / 2.0f, p.y + CARD_DROP, s.x, s.y};
    return clamp_rect_into(rect_grow(text_box, MARGIN), rect_grow(pa, -MARGIN));
}

// ---- Drawing --------------------------------------------------------------------

void draw_dialogue(const ScriptRunner& runner, const World& world) {
    if (runner.index >= runner.steps.size()) return;
    // Painted before the step's own content, so the bubble or battery stays visible over a full
    // fade. Steps of other kinds show the fade alone.
    platform::draw_rectangle_rec(play_area(), Color{0, 0, 0, runner.fade_alpha});
    const ScriptStep& step = runner.steps[runner.index];
    if (const auto* line = std::get_if<script_step::Line>(&step)) {
        draw_speech_bubble(runner, line->line, world);
    } else if (std::holds_alternative<script_step::ChargeBattery>(step)) {
        draw_battery_charge(runner);
    }
}

void draw_speech_bubble(const ScriptRunner& runner, const DialogueLine& line, const World& world) {
    const std::string text = bubble_text(
        line.text, [](std::string_view s) { return measure_text(s, DIALOGUE_TEXT_SIZE).x; });
    // Measured after wrapping, because the line breaks change both width and height. The same text
    // size serves the wrap, this measure and the drawing; if they differed, the text would no
    // longer fit its bubble.
    const Vector2 size = measure_text(text, DIALOGUE_TEXT_SIZE);
    std::optional<Vector2> anchor;
    if (const auto r = line_speaker_rect(line.name, world)) {
        // On the y-down screen r->y is the top edge, so the pointer aims at the top of the speaker
        // and not at its middle.
        anchor = world_to_screen({rect_center(*r).x, r->y}, world);
    }
    const BubbleLayout b =
        speech_bubble_layout(anchor, size, play_area(), runner.fade_alpha, runner.line_clock);
    platform::draw_rectangle_rec(b.bubble, WHITE);
    if (b.pointer) {
        const float base = rect_bottom(b.bubble);
        platform::draw_triangle({b.anchor.x, b.anchor.y - POINTER_TIP_GAP},
                                {b.anchor.x + POINTER_HALF_BASE, base},
                                {b.anchor.x - POINTER_HALF_BASE, base}, WHITE);
    }
    // Drawn after the pointer: when the clamp pushes the bubble down over a speaker near the top,
    // the white triangle can run up through the bubble and would cover the text.
    draw_text(text, b.text_pos, TextAnchor::top_left, DIALOGUE_TEXT_SIZE, BLACK, plain_style);
    if (b.proceed_hint) {
        draw_text("press enter to proceed thru dialogue", b.hint_pos, TextAnchor::top_center,
                  DIALOGUE_TEXT_SIZE, BLACK, white_box);
    }
}

void draw_battery_charge(const ScriptRunner& runner) {
    const BatteryLayout b = battery_layout(screen_size(), play_area_scale(), runner.progress);
    platform::draw_rectangle_rec(b.body, GRAY);
    platform::draw_rectangle_rec(b.terminal, GRAY);
    platform::draw_rectangle_rec(b.charge, b.charge_color);
}

void draw_character_card(const World& world) {
    if (!world.pointer->right_down()) return;
    // The nearest character is chosen in world units, with the mouse converted to match; only the
    // chosen position is then turned into screen pixels for the card.
    const auto chosen =
        nearest_card_candidate(card_candidates(world), world.pointer->mouse_world_position(world));
    if (!chosen) return;
    const std::string_view bio = character_bio(chosen->who);
    const Rectangle box =
        card_box(world_to_screen(chosen->pos, world), measure_text(bio, DIALOGUE_TEXT_SIZE), play_area());
    platform::draw_rectangle_rec(box, WHITE);
    draw_text(bio, rect_position(rect_grow(box, -MARGIN)), TextAnchor::top_left, DIALOGUE_TEXT_SIZE, BLACK,
              plain_style);
}
