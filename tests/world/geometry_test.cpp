/*
 * Pins down the edge cases of the geometry helpers and the random generator with small inputs
 * whose answers can be worked out by hand. The tests share no state, and each calls the functions
 * directly without a world. Results that go through rounding are compared with a tolerance, the
 * others exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "world/geometry.hpp"
#include "world/rng.hpp"

namespace {

struct SegmentCase {
    const char* what;
    Vector2 a1, a2, b1, b2;
    std::optional<Vector2> expected;
};

// Only a proper crossing yields a point: touching at an end, parallel or collinear segments and
// zero length give nothing. Verticals have no finite slope, so they appear both as first and as
// second segment.
TEST(Geometry, SegmentIntersectionTable) {
    const SegmentCase cases[] = {
        {"diagonals cross", {0, 0}, {10, 10}, {0, 10}, {10, 0}, Vector2{5, 5}},
        {"meeting at an end point", {0, 0}, {10, 0}, {10, 0}, {10, 10}, std::nullopt},
        {"vertical across horizontal", {5, -5}, {5, 5}, {0, 0}, {10, 0}, Vector2{5, 0}},
        {"horizontal across vertical", {0, 0}, {10, 0}, {5, -5}, {5, 5}, Vector2{5, 0}},
        {"horizontal across diagonal", {0, 5}, {10, 5}, {0, 0}, {10, 10}, Vector2{5, 5}},
        {"collinear diagonals", {0, 0}, {10, 10}, {5, 5}, {15, 15}, std::nullopt},
        {"two verticals", {0, 0}, {0, 10}, {0, 5}, {0, 15}, std::nullopt},
        {"two horizontals", {0, 0}, {10, 0}, {5, 0}, {15, 0}, std::nullopt},
        {"zero length", {5, 5}, {5, 5}, {0, 0}, {10, 10}, std::nullopt},
        {"missing each other", {0, 0}, {1, 1}, {5, 0}, {6, -1}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = segment_intersection(c.a1, c.a2, c.b1, c.b2);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-4) << c.what;
            EXPECT_NEAR(got->y, c.expected->y, 1e-4) << c.what;
        }
    }
}

// Points on the far edge are inside, but rectangles sharing just an edge do not overlap. Growing
// by -2 moves all four sides inward, so 10 becomes 6. The union spans y from -5 to 10, hence
// height 15.
TEST(Geometry, RectangleEdgesAndOverlap) {
    Rectangle r{0, 0, 10, 10};
    EXPECT_TRUE(point_in_rect(r, {10, 10}));
    EXPECT_TRUE(point_in_rect(r, {0, 5}));
    EXPECT_FALSE(point_in_rect(r, {10.001f, 5}));
    EXPECT_FALSE(rects_overlap(r, {10, 0, 10, 10}));  // shares an edge
    EXPECT_TRUE(rects_overlap(r, {9.5f, 0, 10, 10}));
    EXPECT_EQ(rect_grow(r, -2), (Rectangle{2, 2, 6, 6}));
    EXPECT_EQ(rect_union(r, {20, -5, 5, 5}), (Rectangle{0, -5, 25, 15}));
    EXPECT_EQ(rect_from_segment({10, 20}, {0, 0}), (Rectangle{0, 0, 10, 20}));
}

// The delta runs from the first angle to the second the short way round: 3 to -3 is -6, plus a
// full turn 0.283. An exact half turn comes out positive.
TEST(Geometry, AnglesAndTurns) {
    EXPECT_NEAR(angle_delta(3.0f, -3.0f), 0.2831853f, 1e-4);
    EXPECT_FLOAT_EQ(angle_delta(0.0f, PI_F), PI_F);
    EXPECT_NEAR(angle_delta(-3.0f, 3.0f), -0.2831853f, 1e-4);
    EXPECT_FALSE(is_left_turn({1, 0}, {0, 1}));
    EXPECT_TRUE(is_left_turn({1, 0}, {0, -1}));
    // Parallel directions count as left, and so does NaN below, which a plain ordered comparison
    // of the cross product would reject.
    EXPECT_TRUE(is_left_turn({1, 0}, {2, 0}));
    EXPECT_TRUE(is_left_turn({NAN, 0}, {0, 1}));
}

TEST(Geometry, NormalizeAndMoveTowards) {
    EXPECT_EQ(vec_normalize({0, 0}), (Vector2{0, 0}));
    EXPECT_EQ(vec_normalize({3, 4}), (Vector2{0.6f, 0.8f}));
    EXPECT_EQ(vec_move_towards({0, 0}, {10, 0}, 20), (Vector2{10, 0}));
    EXPECT_EQ(vec_move_towards({0, 0}, {10, 0}, 4), (Vector2{4, 0}));
    // A negative distance moves away from the target; when already there, no direction exists and
    // the point stays.
    EXPECT_EQ(vec_move_towards({0, 0}, {10, 0}, -4), (Vector2{-4, 0}));
    EXPECT_EQ(vec_move_towards({1, 1}, {1, 1}, -4), (Vector2{1, 1}));
}

TEST(Rng, SameSeedSameRunAndFloatsInRange) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 10000; ++i) {
        float fa = a.next_float();
        float fb = b.next_float();
        float fc = c.next_float();
        ASSERT_EQ(fa, fb);
        ASSERT_GE(fa, 0.0f);
        ASSERT_LT(fa, 1.0f);
        differs = differs || fa != fc;
        std::uint64_t k = a.next_below(3);
        // The result is dropped, but b must draw as often as a or their next floats would differ.
        b.next_below(3);
        ASSERT_LT(k, 3u);
        seen.insert(k);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 3u);
    // With zero height, y can only be the rectangle's own 20.
    Vector2 p = random_point_in_rect(a, {10, 20, 5, 0});
    EXPECT_GE(p.x, 10.0f);
    EXPECT_LT(p.x, 15.0f);
    EXPECT_EQ(p.y, 20.0f);
}

}  // namespace
