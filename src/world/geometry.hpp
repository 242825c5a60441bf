// Small pure helpers on vectors, angles, rectangles and segments. The world,
// the drawing and the menus share them; boundaries decide game events (a craft
// entering a zone, a tether crossing a wall), so the edge rules matter.
#pragma once

#include <cmath>
#include <optional>

#include "core/values.hpp"

inline constexpr float PI_F = 3.1415927f;
inline constexpr float TAU_F = 6.2831855f;

Vector2 vec_add(Vector2 a, Vector2 b);
Vector2 vec_sub(Vector2 a, Vector2 b);
Vector2 vec_scale(Vector2 v, float s);
float vec_dot(Vector2 a, Vector2 b);
float vec_length_sq(Vector2 v);
float vec_length(Vector2 v);
float vec_angle(Vector2 v);
Vector2 vec_rotate(Vector2 v, float theta);
// The zero vector stays zero.
Vector2 vec_normalize(Vector2 v);
// Moves `from` toward `to` by `max_distance`; reaches `to` when the step
// covers it; a negative distance moves away.
Vector2 vec_move_towards(Vector2 from, Vector2 to, float max_distance);

float angle_to(Vector2 a, Vector2 b);
float distance(Vector2 a, Vector2 b);
float distance_sq(Vector2 a, Vector2 b);
// True when p points left of d on screen (y down) or along it, or when the
// cross product is not a number.
bool is_left_turn(Vector2 d, Vector2 p);
// x modulo a full turn, in [0, 2pi) also for negative x; NaN and infinity
// give NaN.
inline float wrap_angle(float x) {
    if (x >= 0.0f) return std::fmod(x, TAU_F);
    return std::fmod(std::fmod(x, TAU_F) + TAU_F, TAU_F);
}
// Signed shortest turn from a to b, in [-pi, pi].
float angle_delta(float a, float b);
float sign_of_flag(bool f);

// All four edges belong to the rectangle.
bool point_in_rect(Rectangle r, Vector2 p);
// Rectangles that only touch do not overlap.
bool rects_overlap(Rectangle a, Rectangle b);
Vector2 rect_center(Rectangle r);
Rectangle rect_from_center(Vector2 c, Vector2 size);
Rectangle rect_grow(Rectangle r, float m);
Rectangle rect_union(Rectangle a, Rectangle b);
Rectangle rect_from_segment(Vector2 a, Vector2 b);

// Crossing point of two segments; touching at an end point, parallel or
// collinear segments and zero-length segments never cross.
std::optional<Vector2> segment_intersection(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2);
