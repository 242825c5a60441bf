/*
 * Checks that the window keeps its 3:2 shape while fitting the monitor less a margin of 100 pixels
 * each way.
 */
#include <gtest/gtest.h>

#include <climits>

#include "shell/window_setup.hpp"

namespace {

TEST(WindowFit, ShrinksToTheMonitorAndNeverGrows) {
    struct Case {
        int monitor_width, monitor_height;
        WindowSize window;
    };
    // Sizes round down: at 1366x768 the scale is 668 / 1000, giving 1002 by 668; at 1280x1024 the
    // height 786.67 becomes 786.
    const Case cases[] = {
        {1920, 1080, {1470, 980}},
        {2560, 1440, {1500, 1000}},
        {1600, 1100, {1500, 1000}},
        {1366, 768, {1002, 668}},
        {1280, 1024, {1180, 786}},  // the width binds: s = 1180 / 1500
        // Degenerate monitors keep a window of at least one pixel.
        {100, 100, {1, 1}},
        {0, 0, {1, 1}},
        {INT_MIN, INT_MIN, {1, 1}},
        {INT_MAX, INT_MAX, {1500, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.monitor_width << "x" << c.monitor_height);
        EXPECT_EQ(fit_window_size(c.monitor_width, c.monitor_height), c.window);
    }
}

}  // namespace
