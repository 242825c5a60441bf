// The dialogue overlay (the fade, the speech bubble pointing at the speaker,
// the battery charge) and the character card under the right mouse button.
// Layouts are worked out from scratch every frame by the pure functions
// below; the draw functions only measure texts and paint what they return.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.hpp"
#include "levelfile/entity.hpp"

struct World;
struct Player;
struct ScriptRunner;
struct DialogueLine;

inline constexpr int DIALOGUE_TEXT_SIZE = 24;
inline constexpr float BUBBLE_WRAP_WIDTH = 600.0f;
// A line is shown as a zero-terminated text of at most this many bytes; a
// longer one (no built-in line comes near) is cut, as the history cuts it.
inline constexpr std::size_t BUBBLE_TEXT_LIMIT = 1023;

// ---- Where a bubble points (world rectangles) -----------------------------

// A sprite of the given size centred on centre; 24 by 24 when there is none.
Rectangle sprite_rect_at(Vector2 centre, std::optional<Vector2> sprite_size);
// The craft's sprite, centred 7.5 units above its position.
Rectangle player_sprite_rect(const Player& player);
// The character's sprite where the npc drawing puts it.
Rectangle npc_sprite_rect(const Npc& npc);
// What a bubble points at: the sprite of an npc, the covered rectangle of
// every other kind; none for a kind that covers none.
std::optional<Rectangle> speaker_rect(const Entity& e);
// The world rectangle whose top centre a line's bubble points at. An entity
// without a rectangle is pointed at by its position; none when no entity
// bears the name (or it has neither), and the bubble then sits top left.
std::optional<Rectangle> line_speaker_rect(std::string_view name, const World& world);

// ---- Speech bubble (screen pixels) -----------------------------------------

struct BubbleLayout {
    Rectangle bubble;  // white, the text inside it with a 6-pixel margin
    Vector2 text_pos;  // top-left corner of the text
    // The pointer: tip at (anchor.x, anchor.y - 12), base along the bubble's
    // bottom from anchor.x - 24 to anchor.x + 24.
    bool pointer = false;
    Vector2 anchor;
    // "press enter to proceed thru dialogue", top-centred below the bubble.
    bool proceed_hint = false;
    Vector2 hint_pos;
};

// The line's text as the bubble shows it: cut to its limit (and at a zero
// byte), then wrapped to 600 pixels by the given measure of a stretch's width.
std::string bubble_text(std::string_view text, const std::function<float(std::string_view)>& measure_width);
// anchor: the speaker's point on screen, or none (then the window's origin).
BubbleLayout speech_bubble_layout(std::optional<Vector2> anchor, Vector2 text_size, Rectangle play_area,
                                  std::uint8_t fade_alpha, float line_clock);

// ---- Battery charge (screen pixels) --------------------------------------

struct BatteryLayout {
    Rectangle body;      // grey, around the cell
    Rectangle terminal;  // grey, on the right
    Rectangle charge;    // filled from the left
    Color charge_color;
};

// progress runs 0..1: the charge starts a quarter full and red and is full
// and green from 0.75 on.
BatteryLayout battery_layout(Vector2 window, float scale, float progress);

// ---- Character card --------------------------------------------------------

struct CardCandidate {
    Character who = Character::ark;
    Vector2 pos;
};

// The craft first, then every npc in list order.
std::vector<CardCandidate> card_candidates(const World& world);
// The candidate nearest to the point; a later one at an equal distance wins.
// None only for an empty list.
std::optional<CardCandidate> nearest_card_candidate(const std::vector<CardCandidate>& candidates,
                                                    Vector2 point);
// The card's white box: below the candidate's screen point, kept inside the
// play area shrunk by 6. The text goes 6 pixels inside its top-left corner.
Rectangle card_box(Vector2 screen_point, Vector2 text_size, Rectangle play_area);

// ---- Drawing ---------------------------------------------------------------

// The fade over the play area and the current step's bubble or battery;
// nothing once the index has passed the last step.
void draw_dialogue(const ScriptRunner& runner, const World& world);
void draw_speech_bubble(const ScriptRunner& runner, const DialogueLine& line, const World& world);
void draw_battery_charge(const ScriptRunner& runner);
// While the right mouse button is held, the bio of the character nearest the mouse.
void draw_character_card(const World& world);
