// Lines, triangles, rectangles, circles, sectors and rings.
#include <cmath>

#include "platform/internal.hpp"
#include "platform/shape_math.hpp"

namespace platform {

namespace {

// 0 degrees lies along +x and 90 along +y. The result is in the same coordinates as center, so
// callers still pass it through to_screen.
Vector2 on_circle(Vector2 center, float radius, float degrees) {
    const float a = degrees * DEGREES_TO_RADIANS;
    return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
}

// A quad half a pixel either side of the screen segment a-b. The half-pixel
// shift puts a line along whole pixel coordinates exactly on one pixel row.
void push_pixel_line(Vector2 a, Vector2 b, Color color) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negated test so that NaN is refused as well. Coinciding ends have no direction,
    // and the divisions below would be by zero.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    const float nx = -dy / length * 0.5f;
    const float ny = dx / length * 0.5f;
    // Extend half a pixel along the line too, so the end pixels are covered.
    const float ex = dx / length * 0.5f;
    const float ey = dy / length * 0.5f;
    // From (10, 5) to (20, 5) the corners come out as (10, 6), (21, 6), (21, 5) and (10, 5): row
    // 5, pixels 10 to 20, both end pixels included.
    const Vector2 p0{a.x + 0.5f - ex + nx, a.y + 0.5f - ey + ny};
    const Vector2 p1{b.x + 0.5f + ex + nx, b.y + 0.5f + ey + ny};
    const Vector2 p2{b.x + 0.5f + ex - nx, b.y + 0.5f + ey - ny};
    const Vector2 p3{a.x + 0.5f - ex - nx, a.y + 0.5f - ey - ny};
    detail::push_screen_triangle(p0, p1, p2, color);
    detail::push_screen_triangle(p0, p2, p3, color);
}

}  // namespace

// The ends are converted before the line gets its width, so it stays one pixel thick at any scale.
void draw_line_v(Vector2 start, Vector2 end, Color color) {
    push_pixel_line(detail::to_screen(start), detail::to_screen(end), color);
}

void draw_line_ex(Vector2 start, Vector2 end, float thickness, Color color) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f) || !(thickness > 0.0f) || !std::isfinite(length)) return;
    // (-dy, dx) / length is the unit normal. Half the thickness goes to each side: a line along x
    // with thickness 4 reaches from y - 2 to y + 2. The ends are not extended.
    const float nx = -dy / length * thickness * 0.5f;
    const float ny = dx / length * thickness * 0.5f;
    detail::push_quad({start.x + nx, start.y + ny}, {end.x + nx, end.y + ny},
                      {end.x - nx, end.y - ny}, {start.x - nx, start.y - ny}, color);
}

void draw_triangle(Vector2 v1, Vector2 v2, Vector2 v3, Color color) {
    detail::push_triangle(v1, v2, v3, color);
}

void draw_rectangle_rec(Rectangle r, Color color) {
    detail::push_quad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height},
                      {r.x, r.y + r.height}, color);
}

void draw_rectangle_lines_ex(Rectangle rect, float thickness, Color color) {
    for (const Rectangle& band : outline_bands(rect, thickness)) draw_rectangle_rec(band, color);
}

void draw_rectangle_pro(Rectangle rect, Vector2 origin, float rotation, Color color) {
    const auto q = turned_quad(rect, origin, rotation);
    detail::push_quad(q[0], q[1], q[2], q[3], color);
}

void draw_circle_v(Vector2 center, float radius, Color color) {
    draw_circle_sector(center, radius, 0.0f, 360.0f, 0, color);
}

void draw_circle_lines_v(Vector2 center, float radius, Color color) {
    if (!(radius > 0.0f)) return;
    // The radius on screen sets the count: 50 pixels give steps of about 0.283 radians, hence 23
    // segments.
    const int n = arc_segments(radius * detail::current_scale(), 360.0f, 0);
    Vector2 prev = detail::to_screen(on_circle(center, radius, 0.0f));
    for (int i = 1; i <= n; ++i) {
        const Vector2 next =
            detail::to_screen(on_circle(center, radius, 360.0f * static_cast<float>(i) / static_cast<float>(n)));
        push_pixel_line(prev, next, color);
        prev = next;
    }
}

void draw_circle_sector(Vector2 center, float radius, float start_angle, float end_angle,
                        int segments, Color color) {
    // A negative radius draws nothing: draw_ring swaps it with the 0, which leaves an outer radius
    // of 0.
    draw_ring(center, 0.0f, radius, start_angle, end_angle, segments, color);
}

void draw_ring(Vector2 center, float inner_radius, float outer_radius, float start_angle,
               float end_angle, int segments, Color color) {
    if (inner_radius > outer_radius) std::swap(inner_radius, outer_radius);
    if (!(outer_radius > 0.0f)) return;
    const ArcSpan arc = arc_span(start_angle, end_angle);
    if (!(arc.span > 0.0f)) return;
    // A requested count is for the arc itself, not for a full turn. The automatic one shrinks with
    // the span: 23 per turn becomes 6 for 90 degrees.
    const int n = arc_segments(outer_radius * detail::current_scale(), arc.span, segments);
    const float step = arc.span / static_cast<float>(n);
    // An inner radius that is zero, negative or NaN gives a sector whose slices meet at the
    // centre.
    const bool filled = !(inner_radius > 0.0f);
    const Vector2 c = detail::to_screen(center);
    // A ring wholly outside the window costs no sines.
    const float reach = outer_radius * detail::current_scale();
    const Vector2 box[2] = {{c.x - reach, c.y - reach}, {c.x + reach, c.y + reach}};
    if (detail::off_screen(box)) return;
    const detail::State& s = detail::state();
    const float inner_px = filled ? 0.0f : inner_radius * detail::current_scale();
    // The whole shape's area picks one fill for all slices. A full circle of radius 100 covers
    // about 31416 pixels, though each of its 32 slices covers under 1000.
    const detail::Fill fill = detail::fill_for(ring_window_area(c, inner_px, reach, arc.span, s.screen_w, s.screen_h));
    Vector2 outer_prev = detail::to_screen(on_circle(center, outer_radius, arc.start));
    Vector2 inner_prev = filled ? c : detail::to_screen(on_circle(center, inner_radius, arc.start));
    for (int i = 1; i <= n; ++i) {
        // The last point takes the arc's end directly, so rounding in step times n cannot move it.
        const float a = i == n ? arc.start + arc.span : arc.start + step * static_cast<float>(i);
        const Vector2 outer_next = detail::to_screen(on_circle(center, outer_radius, a));
        if (filled) {
            detail::push_screen_triangle(c, outer_prev, outer_next, color, fill);
        } else {
            const Vector2 inner_next = detail::to_screen(on_circle(center, inner_radius, a));
            // The two triangles share the diagonal from inner_prev to outer_next, so they split
            // the slice without overlapping.
            detail::push_screen_triangle(inner_prev, outer_prev, outer_next, color, fill);
            detail::push_screen_triangle(inner_prev, outer_next, inner_next, color, fill);
            inner_prev = inner_next;
        }
        outer_prev = outer_next;
    }
}

}  // namespace platform
