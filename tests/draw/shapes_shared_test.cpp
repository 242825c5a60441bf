#include <gtest/gtest.h>

#include "draw/shapes_shared.hpp"
#include "world/world.hpp"

namespace {

// Widths given in screen pixels follow the camera drawn through: the game
// camera in play, the preview's free camera (whatever its zoom), and none in
// screen space, where they are plain pixels.
TEST(ScreenPixels, FollowTheCameraBeingDrawnThrough) {
    const World world;
    EXPECT_FLOAT_EQ(screen_px(world, 3.0f), 3.0f);
    platform::begin_mode_2d({{750, 500}, {0, 0}, 0, 4.0f});
    EXPECT_FLOAT_EQ(screen_px(world, 3.0f), 0.75f);
    platform::end_mode_2d();
    platform::begin_mode_2d({{750, 500}, {0, 0}, 90, 0.01f});
    EXPECT_FLOAT_EQ(screen_px(world, 2.0f), 200.0f);
    platform::end_mode_2d();
    EXPECT_FLOAT_EQ(screen_px(world, 1.0f), 1.0f);
}

}  // namespace
