#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/shape_math.hpp"

using namespace platform;

TEST(ShapeMath, ArcSpanOrdersAnglesAndCapsAtOneTurn) {
    struct Case {
        float start, end;
        float want_start, want_span;
    };
    const Case cases[] = {
        {0, 90, 0, 90},
        {90, 0, 0, 90},
        {-90, 630, -90, 360},
        {45, 45, 45, 0},
        {10, 370, 10, 360},
    };
    for (const Case& c : cases) {
        const ArcSpan a = arc_span(c.start, c.end);
        EXPECT_FLOAT_EQ(a.start, c.want_start) << c.start << ".." << c.end;
        EXPECT_FLOAT_EQ(a.span, c.want_span) << c.start << ".." << c.end;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(arc_span(nan, 90).span, 0);
    EXPECT_EQ(arc_span(0, inf).span, 0);
}

TEST(ShapeMath, AutomaticSegmentsGrowWithRadiusWithinBounds) {
    EXPECT_EQ(arc_segments(100, 90, 7), 7);  // an explicit count is kept
    const int small = arc_segments(10, 360, 0);
    const int large = arc_segments(1000, 360, 0);
    EXPECT_GE(small, 8);
    EXPECT_GT(large, small);
    EXPECT_LT(arc_segments(1000, 90, 0), large);
    // A chord of a well-sampled circle strays at most about half a pixel.
    const float r = 200;
    const float step = 6.2831855f / static_cast<float>(arc_segments(r, 360, 0));
    EXPECT_LE(r * (1 - std::cos(step / 2)), 0.55f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float radius : {0.0f, -5.0f, nan, inf, 1e30f}) {
        for (float span : {360.0f, 0.001f, nan}) {
            const int n = arc_segments(radius, span, 0);
            EXPECT_GE(n, 1) << radius << " " << span;
            EXPECT_LE(n, MAX_CIRCLE_SEGMENTS) << radius << " " << span;
        }
    }
    EXPECT_EQ(arc_segments(10, 360, 1 << 30), MAX_CIRCLE_SEGMENTS);
}

TEST(ShapeMath, TurnedQuadTurnsClockwiseAboutItsOrigin) {
    const auto plain = turned_quad({100, 50, 20, 10}, {5, 5}, 0);
    EXPECT_EQ(plain[0], (Vector2{95, 45}));
    EXPECT_EQ(plain[2], (Vector2{115, 55}));

    // Turned 90 degrees: the quad's +x edge now points down the screen.
    const auto q = turned_quad({100, 50, 20, 10}, {0, 0}, 90);
    EXPECT_NEAR(q[0].x, 100, 1e-4f);
    EXPECT_NEAR(q[0].y, 50, 1e-4f);
    EXPECT_NEAR(q[1].x, 100, 1e-4f);  // top-right corner went below the origin
    EXPECT_NEAR(q[1].y, 70, 1e-4f);
    EXPECT_NEAR(q[3].x, 90, 1e-4f);   // bottom-left corner went left of it
    EXPECT_NEAR(q[3].y, 50, 1e-4f);
}

TEST(ShapeMath, OutlineBandsStayInsideWithoutOverlap) {
    const Rectangle r{10, 20, 100, 40};
    const auto bands = outline_bands(r, 3);
    float area = 0;
    for (const Rectangle& b : bands) {
        EXPECT_GE(b.x, r.x);
        EXPECT_GE(b.y, r.y);
        EXPECT_LE(b.x + b.width, r.x + r.width);
        EXPECT_LE(b.y + b.height, r.y + r.height);
        area += b.width * b.height;
    }
    EXPECT_FLOAT_EQ(area, 100 * 40 - 94 * 34);  // exactly the frame, nothing twice

    // Thicker than half the rectangle: the bands fill it, still without overlap.
    float filled = 0;
    for (const Rectangle& b : outline_bands(r, 500)) filled += b.width * b.height;
    EXPECT_FLOAT_EQ(filled, 100 * 40);

    for (float t : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        for (const Rectangle& b : outline_bands(r, t)) EXPECT_EQ(b.width * b.height, 0);
    }
}

TEST(ShapeMath, WindowAreaIsTheShapesOwnAreaCutToTheWindow) {
    constexpr float W = 600, H = 400;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct BoxCase {
        float x0, y0, x1, y1, want;
    };
    const BoxCase boxes[] = {
        {10, 10, 20, 30, 200},          // inside
        {-50, -50, 100, 100, 10000},    // over the top-left corner
        {-1e30f, -1e30f, 1e30f, 1e30f, W * H},
        {700, 0, 800, 100, 0},          // beside the window
        {50, 50, 40, 60, 0},            // empty
        {nan, 0, 100, 100, 0},
        {-inf, -inf, inf, inf, W * H},
    };
    for (const BoxCase& c : boxes) {
        EXPECT_FLOAT_EQ(window_box_area(c.x0, c.y0, c.x1, c.y1, W, H), c.want)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }

    // A triangle counts its own area, not its box's; a thin beam across the
    // window counts its width times the window's, not the beam's length.
    const Vector2 triangle[3] = {{0, 0}, {100, 0}, {0, 100}};
    EXPECT_FLOAT_EQ(polygon_window_area(triangle, W, H), 5000);
    const Vector2 beam[4] = {{-1e6f, 200}, {1e6f, 200}, {1e6f, 203}, {-1e6f, 203}};
    EXPECT_FLOAT_EQ(polygon_window_area(beam, W, H), 3 * W);
    const Vector2 away[4] = {{700, 0}, {900, 0}, {900, 100}, {700, 100}};
    EXPECT_EQ(polygon_window_area(away, W, H), 0);
    const Vector2 broken[3] = {{nan, 0}, {100, 0}, {0, 100}};
    EXPECT_EQ(polygon_window_area(broken, W, H), 0);

    // Rings: the annulus's share of the turn, or the window's part of its box.
    EXPECT_NEAR(ring_window_area({300, 200}, 0, 10, 360, W, H), 314.159f, 0.01f);
    EXPECT_NEAR(ring_window_area({300, 200}, 90, 100, 90, W, H), 3.1415927f * 1900 / 4, 0.01f);
    EXPECT_FLOAT_EQ(ring_window_area({300, 200}, 0, 5000, 360, W, H), W * H);
    EXPECT_FLOAT_EQ(ring_window_area({-100, 200}, 0, 150, 360, W, H), 50 * 300);
    EXPECT_EQ(ring_window_area({nan, 200}, 0, 150, 360, W, H), 0);
}
