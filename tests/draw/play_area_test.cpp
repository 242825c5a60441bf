#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw/play_area.hpp"

namespace {

void expect_rect(Rectangle actual, Rectangle expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST(PlayArea, ScalesToTheNarrowerSideAndCentres) {
    struct Case {
        Vector2 window;
        Rectangle area;
    };
    const Case cases[] = {
        {{1500, 1000}, {0, 0, 1500, 1000}},
        {{3000, 1000}, {750, 0, 1500, 1000}},      // bars left and right
        {{1500, 2000}, {0, 500, 1500, 1000}},      // bars above and below
        {{1470, 980}, {0, 0, 1470, 980}},          // the window fitted to a 1920x1080 monitor
        {{750, 1000}, {0, 250, 750, 500}},         // scaled down
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        expect_rect(play_area_for(c.window), c.area);
    }
}

TEST(PlayArea, BarsCoverExactlyTheOutside) {
    const auto bars = play_area_bars_for({3000, 1000});
    expect_rect(bars[0], {0, 0, 3000, 0});
    expect_rect(bars[1], {0, 1000, 3000, 0});
    expect_rect(bars[2], {0, 0, 750, 1000});
    expect_rect(bars[3], {2250, 0, 750, 1000});

    for (const Rectangle& bar : play_area_bars_for({1500, 1000})) {
        EXPECT_EQ(bar.width * bar.height, 0.0f);
    }
}

TEST(RectHelpers, ClampKeepsSizeAndMovesInside) {
    const Rectangle bounds{0, 0, 100, 100};
    expect_rect(clamp_rect_into({90, -5, 20, 20}, bounds), {80, 0, 20, 20});
    expect_rect(clamp_rect_into({10, 10, 20, 20}, bounds), {10, 10, 20, 20});
    // Larger than the bounds: put on the left and top edges.
    expect_rect(clamp_rect_into({50, 50, 300, 200}, bounds), {0, 0, 300, 200});
}

TEST(RectHelpers, ClampNaNRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN position takes the far edge, then is kept inside.
    const Rectangle from_nan = clamp_rect_into({nan, nan, 20, 20}, {0, 0, 100, 100});
    EXPECT_FLOAT_EQ(from_nan.x, 80);
    EXPECT_FLOAT_EQ(from_nan.y, 80);
    // A NaN bounds edge leaves the min's result.
    const Rectangle nan_bounds = clamp_rect_into({10, 10, 20, 20}, {nan, nan, 100, 100});
    EXPECT_FLOAT_EQ(nan_bounds.x, 10);
    EXPECT_FLOAT_EQ(nan_bounds.y, 10);
}

}  // namespace
