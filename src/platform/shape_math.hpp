// Geometry behind the shapes: arc spans, segment counts and turned quads.
// Free of the graphics library so it can be checked without a display.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "core/camera_math.hpp"
#include "core/values.hpp"

namespace platform {

// An arc between two angles in degrees, ordered, its span cut to one turn.
struct ArcSpan {
    float start = 0.0f;
    float span = 0.0f;  // > 0 for an arc that draws
};

// Equal angles, or angles that are not finite, give an empty span.
inline ArcSpan arc_span(float start_angle, float end_angle) {
    if (!std::isfinite(start_angle) || !std::isfinite(end_angle)) return {};
    if (end_angle < start_angle) std::swap(start_angle, end_angle);
    return {start_angle, std::min(end_angle - start_angle, 360.0f)};
}

inline constexpr int MAX_CIRCLE_SEGMENTS = 1024;

// Segments for an arc of span degrees whose radius is radius_px on screen:
// the requested count when it is positive, otherwise enough that no chord
// strays more than half a pixel from the true circle. Always 1..1024 so a
// huge or broken radius can neither overflow nor stall a frame.
inline int arc_segments(float radius_px, float span, int requested) {
    const float fraction = span > 0.0f ? std::min(span / 360.0f, 1.0f) : 0.0f;  // NaN gives 0
    if (requested > 0) return std::min(requested, MAX_CIRCLE_SEGMENTS);
    float per_turn = 8.0f;
    if (std::isfinite(radius_px) && radius_px > 1.0f) {
        const float k = 1.0f - 0.5f / radius_px;
        const float step = std::acos(std::clamp(2.0f * k * k - 1.0f, -1.0f, 1.0f));
        if (step > 0.0f) per_turn = std::max(per_turn, std::ceil(6.2831855f / step));
    } else if (std::isinf(radius_px)) {
        per_turn = static_cast<float>(MAX_CIRCLE_SEGMENTS);
    }
    const float n = std::ceil(std::min(per_turn, static_cast<float>(MAX_CIRCLE_SEGMENTS)) * fraction);
    return std::clamp(static_cast<int>(std::min(n, static_cast<float>(MAX_CIRCLE_SEGMENTS))), 1,
                      MAX_CIRCLE_SEGMENTS);
}

// The corners (top-left, top-right, bottom-right, bottom-left before turning)
// of a rect.width by rect.height quad whose point origin sits at (rect.x,
// rect.y), turned about that point by rotation degrees (clockwise on screen).
inline std::array<Vector2, 4> turned_quad(Rectangle rect, Vector2 origin, float rotation) {
    const float left = -origin.x;
    const float top = -origin.y;
    const float right = left + rect.width;
    const float bottom = top + rect.height;
    const std::array<Vector2, 4> local{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    std::array<Vector2, 4> out{};
    if (rotation == 0.0f) {
        for (int i = 0; i < 4; ++i) out[i] = {rect.x + local[i].x, rect.y + local[i].y};
        return out;
    }
    const float a = rotation * DEGREES_TO_RADIANS;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
        out[i] = {rect.x + local[i].x * c - local[i].y * s, rect.y + local[i].x * s + local[i].y * c};
    }
    return out;
}

// The four bands of a rectangle outline, all inside the rectangle and never
// overlapping (a translucent outline must not darken its corners). A band
// thicker than half the rectangle fills it.
inline std::array<Rectangle, 4> outline_bands(Rectangle r, float thickness) {
    const float half = std::min(r.width, r.height) / 2.0f;
    float t = thickness > 0.0f ? thickness : 0.0f;  // NaN gives 0
    if (!(t <= half)) t = half > 0.0f ? half : 0.0f;
    return {{
        {r.x, r.y, r.width, t},
        {r.x, r.y + r.height - t, r.width, t},
        {r.x, r.y + t, t, r.height - 2.0f * t},
        {r.x + r.width - t, r.y + t, t, r.height - 2.0f * t},
    }};
}

}  // namespace platform
