// What the scene draws in screen space after the world: the overlays of
// timers, talk zones and the titan game, the craft's health and jump prompt,
// and the fast-forward mark. The overlays keep their size in screen pixels at
// any zoom; only the prompts' anchor points follow the camera.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/values.hpp"
#include "levelfile/entity.hpp"

struct World;
struct Player;
struct Save;

inline constexpr int HUD_BANNER_SIZE = 32;
inline constexpr int HUD_PROMPT_SIZE = 24;
// The largest countdown a timer shows: its text holds three characters.
inline constexpr int TIMER_COUNTDOWN_MAX = 999;
// The largest time the titan game shows; its whole text stays within 35 characters.
inline constexpr std::int64_t TITAN_TIME_SHOWN_MAX = 999999;

// ---- Texts and positions (pure) -----------------------------------------

// The whole seconds left, rounded up, kept within 0..999: a longer timer shows
// 999 until it is under 1000 seconds; one at or below zero (or not a number)
// shows 0.
std::string timer_countdown_text(float time);
// "time: T\nscore: S" while time is left, "score: S" once it is up.
std::string titan_game_text(float time_left, std::int8_t score);
// Where the timer's and the titan game's texts are centred: the play area's
// centre x, 12 pixels below its top.
Vector2 hud_banner_position(Rectangle play_area);
Rectangle health_bar_rect(Rectangle play_area);
// health / max_health, kept within 0..1 (a max_health of 0 gives 0).
float health_fraction(std::uint8_t health, std::uint8_t max_health);
// Shown from the first frame after the craft has rested more than 5 seconds,
// and never while a script holds the craft: Space does nothing then, and the
// prompt would sit under the craft's own speech bubble.
bool jump_prompt_due(const World& world);
// The world point the talk prompt stands above, or none when the prompt is
// not due (the craft outside the zone, or a condition false). When the zone
// names no entity with a position, the prompt stands above the craft:
// talking works there all the same, so the player still learns of it.
std::optional<Vector2> talk_prompt_point(const TalkZone& zone, const World& world);
// A screen point moved up by `pixels`, where a prompt's bottom centre goes.
Vector2 prompt_above(Vector2 screen_point, float pixels);
// Where a prompt box of the given size puts its bottom centre so that the
// whole box stays inside the play area: an npc at the room's edge must not
// push its prompt off the screen.
Vector2 prompt_inside(Vector2 bottom_center, Vector2 box, Rectangle play_area);
// The top-right corner of the play area shrunk by 6.
Vector2 fast_forward_position(Rectangle play_area);

// ---- Drawing --------------------------------------------------------------

void draw_entity_overlay(const Entity& e, const World& world);
void draw_timer_hud(const Timer& timer);
void draw_titan_game_hud(const TitanGame& game);
void draw_talk_prompt(const TalkZone& zone, const World& world);
void draw_player_hud(const Player& player, const World& world);
void draw_fast_forward_indicator(const World& world);
