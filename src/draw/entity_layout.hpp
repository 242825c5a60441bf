// The arithmetic behind the entity drawing: computed alphas, the goal
// counter's text and size, the one-way gate's arrowhead, the wall's strokes.
// Free of the window, so each rule can be checked on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/values.hpp"
#include "levelfile/kinds_bodies.hpp"

// A computed alpha as a byte: truncated toward zero and held to 0..255, so a
// state value outside what its behaviour gives (a level may write any) can
// neither wrap nor reach the undefined float-to-integer conversion. NaN is 0.
std::uint8_t alpha_byte(float value);

// A beam that warms up for `span` seconds and is `elapsed` seconds in:
// trunc(255 (span - elapsed) / span). Lasers, lightning, the spinner's aim.
std::uint8_t charge_alpha(float elapsed, float span);
// trunc(255 (1 - elapsed / span)): the interval laser's off phase, the switch
// laser's delay, the beta arm's aim.
std::uint8_t fade_alpha(float elapsed, float span);
// The accel spinner's idle beam: 128 + trunc(127 max((2 - time) / 2, 0)).
std::uint8_t accel_spinner_idle_alpha(float time);
// The gamma's dash warning: trunc(255 time_till_dash).
std::uint8_t dash_warning_alpha(float time_till_dash);
// An armed explosion trap's blast circle: RED above 4 seconds, then a pure
// red that blinks once a second: alpha trunc(255 min(f, 1 - f)) with
// f = time modulo 1 in 0..1.
Color explosion_trap_color(float time);

// How many cross bars a velocity normaliser of this length shows, one every
// 25 units from its start. Held to 10000, so a level's absurdly long (or
// infinite) normaliser cannot stall the frame; NaN shows none.
int vel_normalizer_bar_count(float length);

// "done/total\n", as the goal counter shows it.
std::string format_goal_count(std::uint8_t done, std::uint8_t total);
// Goals reached so far: orig_count - count - 1, never below 0 (the goal on
// the field is not counted yet).
std::uint8_t goals_done(std::uint8_t orig_count, std::uint8_t count);
// floor(24 / zoom): the counter keeps about 24 screen pixels at any zoom.
// Held to 1..256, since each size loads a font and the platform draws larger
// sizes scaled up from 256 anyway; a zoom that is no positive number gives 24.
int goal_counter_font_size(float zoom);

// The one-way gate's arrowhead: an equilateral triangle of side 18 with its
// tip on the gate's midpoint, its base on the side the gate lets through from.
std::array<Vector2, 3> gate_arrowhead(Vector2 a, Vector2 b);

// One stroke of a wall: a line from a + offset to b + offset.
struct WallStroke {
    float thickness = 0.0f;
    Color color;
    Vector2 offset;
};

// The strokes a wall is drawn with, in drawing order (at most four).
struct WallStrokes {
    std::array<WallStroke, 4> strokes{};
    int count = 0;
};
WallStrokes wall_strokes(const Wall& wall);
