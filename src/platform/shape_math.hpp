// Geometry behind the shapes: arc spans, segment counts, turned quads and
// how much of the window a shape can cover.
// Free of the graphics library so it can be checked without a display.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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

// ---- Coverage -------------------------------------------------------------
//
// Mesa's CPU rasteriser fills a pixel several times faster when no texture is
// sampled, so wide shapes are drawn without the shared atlas; small ones stay
// with it, beside the sprites, since every change of texture costs a draw
// call. The break-even was measured with llvmpipe at 1470x980: a draw call
// (and the change of state it brings) costs about as much as sampling the
// atlas over some 20000 pixels. Sampling the atlas's white square gives the
// shape's colour exactly, so either way the pixels are the same.
inline constexpr float PLAIN_FILL_AREA = 20000.0f;

// Pixels of the window (0..width by 0..height) inside the box x0..x1 by
// y0..y1; 0 for an empty box or one that is no number.
inline float window_box_area(float x0, float y0, float x1, float y1, float width, float height) {
    if (!(x0 <= x1) || !(y0 <= y1)) return 0.0f;
    const float w = std::fmin(x1, width) - std::fmax(x0, 0.0f);
    const float h = std::fmin(y1, height) - std::fmax(y0, 0.0f);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// Window pixels a polygon given in window pixels can cover: its own area,
// but never more than the part of its bounding box inside the window.
template <std::size_t N>
float polygon_window_area(const Vector2 (&p)[N], float width, float height) {
    float twice = 0.0f;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (std::size_t i = 0; i < N; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % N];
        twice += a.x * b.y - b.x * a.y;
        x0 = std::fmin(x0, a.x), x1 = std::fmax(x1, a.x);
        y0 = std::fmin(y0, a.y), y1 = std::fmax(y1, a.y);
    }
    const float own = std::fabs(twice) / 2.0f;
    const float boxed = window_box_area(x0, y0, x1, y1, width, height);
    return own < boxed ? own : (std::isnan(own) ? 0.0f : boxed);
}

// The same for the part of an annulus (radii in window pixels, inner 0 for a
// sector) spanning `span` degrees about a centre in window pixels.
inline float ring_window_area(Vector2 centre, float inner_px, float outer_px, float span, float width,
                              float height) {
    const float own = 3.1415927f * (outer_px * outer_px - inner_px * inner_px) * std::fmin(span, 360.0f) / 360.0f;
    const float boxed =
        window_box_area(centre.x - outer_px, centre.y - outer_px, centre.x + outer_px, centre.y + outer_px, width, height);
    return own < boxed ? own : (std::isnan(own) ? 0.0f : boxed);
}

}  // namespace platform
