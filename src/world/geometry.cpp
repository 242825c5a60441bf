/*
 * Computes vectors, angles, rectangles and segment crossings from arguments passed by value; no
 * state is kept, so calls may come in any order. Angles are in radians from +x toward +y. Larger
 * helpers build on smaller ones: distance roots distance_sq, and angle_delta wraps both angles
 * before subtracting.
 */
#include "world/geometry.hpp"

#include <algorithm>
#include <cmath>

Vector2 vec_add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 vec_sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 vec_scale(Vector2 v, float s) { return {s * v.x, s * v.y}; }
float vec_dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float vec_length_sq(Vector2 v) { return v.x * v.x + v.y * v.y; }
float vec_length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float vec_angle(Vector2 v) { return std::atan2(v.y, v.x); }

Vector2 vec_rotate(Vector2 v, float theta) {
    float c = std::cos(theta);
    float s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 vec_normalize(Vector2 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f) {
        float inv = 1.0f / length;
        return {v.x * inv, v.y * inv};
    }
    return {0.0f, 0.0f};
}

Vector2 vec_move_towards(Vector2 from, Vector2 to, float max_distance) {
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    float value = dx * dx + dy * dy;
    // Coinciding points must return here, or the division below would be 0 / 0. The sign test is
    // needed because squaring hides a minus: from (0, 0) to (3, 4), a distance of -5 gives (-3,
    // -4), not the target. Returning `to` itself lets callers test arrival with ==.
    if (value == 0.0f || (max_distance >= 0.0f && value <= max_distance * max_distance)) {
        return to;
    }
    float dist = std::sqrt(value);
    return {from.x + dx / dist * max_distance, from.y + dy / dist * max_distance};
}

float angle_to(Vector2 a, Vector2 b) { return std::atan2(b.y - a.y, b.x - a.x); }

float distance(Vector2 a, Vector2 b) { return std::sqrt(distance_sq(a, b)); }

float distance_sq(Vector2 a, Vector2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool is_left_turn(Vector2 d, Vector2 p) {
    float cross = d.x * p.y - d.y * p.x;
    return !(cross > 0.0f);
}

float angle_delta(float a, float b) {
    // From 0.1 to 6.2 the plain difference is 6.1, more than half a turn, so a full turn comes off
    // and leaves about -0.18.
    float d = wrap_angle(b) - wrap_angle(a);
    if (d > PI_F) return d - TAU_F;
    if (d < -PI_F) return d + TAU_F;
    return d;
}

float sign_of_flag(bool f) { return f ? -1.0f : 1.0f; }

bool point_in_rect(Rectangle r, Vector2 p) {
    return r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height;
}

bool rects_overlap(Rectangle a, Rectangle b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

Vector2 rect_center(Rectangle r) { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }

Rectangle rect_from_center(Vector2 c, Vector2 size) {
    return {c.x - size.x / 2.0f, c.y - size.y / 2.0f, size.x, size.y};
}

// A negative m shrinks the rectangle about its centre: width 100 with m = -10 gives 80.
Rectangle rect_grow(Rectangle r, float m) {
    return {r.x - m, r.y - m, r.width + 2.0f * m, r.height + 2.0f * m};
}


Rectangle rect_union(Rectangle a, Rectangle b) {
    float x = std::fmin(a.x, b.x);
    float y = std::fmin(a.y, b.y);
    return {x, y, std::fmax(a.x + a.width, b.x + b.width) - x,
            std::fmax(a.y + a.height, b.y + b.height) - y};
}

Rectangle rect_from_segment(Vector2 a, Vector2 b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

std::optional<Vector2> segment_intersection(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    Vector2 da = vec_sub(a2, a1);
    Vector2 db = vec_sub(b2, b1);
    float ma = da.y / da.x;
    float mb = db.y / db.x;
    float ca = a1.y - ma * a1.x;
    float cb = b1.y - mb * b1.x;
    Vector2 min_a{std::fmin(a1.x, a2.x), std::fmin(a1.y, a2.y)};
    Vector2 max_a{std::fmax(a1.x, a2.x), std::fmax(a1.y, a2.y)};
    Vector2 min_b{std::fmin(b1.x, b2.x), std::fmin(b1.y, b2.y)};
    Vector2 max_b{std::fmax(b1.x, b2.x), std::fmax(b1.y, b2.y)};
    float x;
    float y;
    bool crosses;
    // A vertical segment has no usable slope, so x comes from it and y from the other line. If
    // both are vertical, b's strict x range is empty and the test fails whatever y became.
    if (da.x == 0.0f) {
        x = a1.x;
        y = mb * x + cb;
        crosses = min_b.x < x && x < max_b.x && min_a.y < y && y < max_a.y;
    } else if (db.x == 0.0f) {
        x = b1.x;
        y = ma * x + ca;
        crosses = min_a.x < x && x < max_a.x && min_b.y < y && y < max_b.y;
    } else if (da.y == 0.0f) {
        y = a1.y;
        // The absolute values lose the direction from b1, which is harmless only when y lies
        // strictly between b's ends, as the test below demands. With b from (0, 0) to (10, 10) and
        // y = 4, x is 4 / 10 * 10 = 4.
        x = b1.x + (std::fabs(a1.y - b1.y) / std::fabs(db.y)) * db.x;
        crosses = min_a.x < x && x < max_a.x && min_b.y < y && y < max_b.y;
    } else if (db.y == 0.0f) {
        y = b1.y;
        x = a1.x + (std::fabs(b1.y - a1.y) / std::fabs(da.y)) * da.x;
        crosses = min_b.x < x && x < max_b.x && min_a.y < y && y < max_a.y;
    } else {
        if (ma == mb) return std::nullopt;
        x = (cb - ca) / (ma - mb);
        y = ma * x + ca;
        // Neither line is vertical or horizontal here, so an x inside both ranges puts y inside
        // both as well.
        crosses = std::fmax(min_a.x, min_b.x) < x && x < std::fmin(max_a.x, max_b.x);
    }
    if (!crosses) return std::nullopt;
    return Vector2{x, y};
}
