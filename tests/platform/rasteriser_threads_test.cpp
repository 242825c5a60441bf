#include <gtest/gtest.h>

#include <climits>

#include "platform/rasteriser_threads.hpp"

// A two-core CI machine and an unknown count keep two workers; bigger
// machines get half their cores up to four, never a wrapped or zero count.
TEST(RasteriserThreads, HalfTheCoresBetweenTwoAndFour) {
    const struct {
        unsigned cores;
        int want;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {4, 2}, {5, 2}, {6, 3}, {8, 4}, {9, 4}, {64, 4}, {UINT_MAX, 4}};
    for (const auto& c : cases) EXPECT_EQ(platform::rasteriser_threads(c.cores), c.want) << c.cores << " cores";
}
