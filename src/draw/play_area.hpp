// The play area: the 1500 by 1000 design area, scaled to fit the window and
// centred in it. Every screen lays itself out relative to it, and the frame
// loop covers everything outside it with black bars.
#pragma once

#include <array>

#include "core/values.hpp"

inline constexpr float design_width = 1500.0f;
inline constexpr float design_height = 1000.0f;

// Pure forms, taking the window size, so layouts can be checked without a window.
float play_area_scale_for(Vector2 window);
Rectangle play_area_for(Vector2 window);
// The four black bars around the play area: above, below, left, right.
std::array<Rectangle, 4> play_area_bars_for(Vector2 window);

// The same for the real window.
Vector2 screen_size();
float play_area_scale();
Rectangle play_area();

inline float rect_right(Rectangle r) { return r.x + r.width; }
inline float rect_bottom(Rectangle r) { return r.y + r.height; }
inline Vector2 rect_top_right(Rectangle r) { return {r.x + r.width, r.y}; }
inline Vector2 rect_position(Rectangle r) { return {r.x, r.y}; }
inline Rectangle rect_from_pos_size(Vector2 p, Vector2 s) { return {p.x, p.y, s.x, s.y}; }

// Keeps r's size and moves it inside bounds; a rectangle larger than bounds
// is put on their left (top) edge.
Rectangle clamp_rect_into(Rectangle r, Rectangle bounds);

// Black bars over whatever a screen drew outside the play area, then a grey
// outline along its edge.
void draw_play_area_frame();
