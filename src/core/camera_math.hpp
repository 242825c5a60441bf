// The 2D camera transform as pure functions, header-only so the world can
// turn the mouse into world coordinates without linking the graphics library.
//   screen = rotate((world - target) * zoom, rotation degrees) + offset
// A positive rotation turns clockwise on the y-down screen.
#pragma once

#include <cmath>

#include "core/values.hpp"

inline constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

// World point to window pixels through the camera.
inline Vector2 get_world_to_screen_2d(Vector2 world, const Camera2D& camera) {
    const float a = camera.rotation * DEGREES_TO_RADIANS;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float x = (world.x - camera.target.x) * camera.zoom;
    const float y = (world.y - camera.target.y) * camera.zoom;
    return {x * c - y * s + camera.offset.x, x * s + y * c + camera.offset.y};
}

// Window pixels back to the world point; the inverse of get_world_to_screen_2d.
// A zoom of 0 has no inverse: the result is then not a number or infinite,
// never a trap.
inline Vector2 get_screen_to_world_2d(Vector2 screen, const Camera2D& camera) {
    const float a = camera.rotation * DEGREES_TO_RADIANS;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float x = screen.x - camera.offset.x;
    const float y = screen.y - camera.offset.y;
    // Rotating back by -a, then undoing the zoom.
    const float rx = x * c + y * s;
    const float ry = -x * s + y * c;
    return {rx / camera.zoom + camera.target.x, ry / camera.zoom + camera.target.y};
}

