/*
 * Fits the 3:2 design area into the window and derives the bars and outline from that one
 * rectangle, with thin wrappers that read the live window size on every call.
 */
#include "draw/play_area.hpp"

#include <cmath>

#include "platform/platform.hpp"

// The smaller ratio wins so both dimensions fit: 1920 by 1080 gives min(1.28, 1.08) = 1.08, an
// area 1620 by 1080 starting at x 150.
float play_area_scale_for(Vector2 window) {
    // fmin: a NaN quotient yields the other one.
    return std::fmin(window.x / design_width, window.y / design_height);
}

Rectangle play_area_for(Vector2 window) {
    const float s = play_area_scale_for(window);
    const float w = design_width * s;
    const float h = design_height * s;
    return {window.x / 2.0f - w / 2.0f, window.y / 2.0f - h / 2.0f, w, h};
}

// The bars overlap in the corners, which does not show in one solid colour; a side without spare
// room gets a bar of zero thickness.
std::array<Rectangle, 4> play_area_bars_for(Vector2 window) {
    const Rectangle pa = play_area_for(window);
    const float w = window.x;
    const float h = window.y;
    return {{
        {0.0f, 0.0f, w, pa.y},
        {0.0f, rect_bottom(pa), w, h - rect_bottom(pa)},
        {0.0f, 0.0f, pa.x, h},
        {rect_right(pa), 0.0f, w - rect_right(pa), h},
    }};
}

Vector2 screen_size() {
    return {static_cast<float>(platform::get_screen_width()), static_cast<float>(platform::get_screen_height())};
}

float play_area_scale() { return play_area_scale_for(screen_size()); }

Rectangle play_area() { return play_area_for(screen_size()); }

Rectangle clamp_rect_into(Rectangle r, Rectangle bounds) {
    // fmin/fmax keep the NaN rules: a NaN r.x gives the min's other operand,
    // a NaN bounds.x gives the min's result.
    r.x = std::fmax(bounds.x, std::fmin(r.x, rect_right(bounds) - r.width));
    // The max is applied last, so the near edge wins when r is too large: height 200 in bounds 0
    // to 100 gives -100, then 0.
    r.y = std::fmax(bounds.y, std::fmin(r.y, rect_bottom(bounds) - r.height));
    return r;
}

void draw_play_area_frame() {
    const Vector2 window = screen_size();
    for (const Rectangle& bar : play_area_bars_for(window)) {
        platform::draw_rectangle_rec(bar, BLACK);
    }
    // Drawn after the bars, which would otherwise cover any part of the outline they touch.
    platform::draw_rectangle_lines_ex(play_area_for(window), 3.0f, GRAY);
}
