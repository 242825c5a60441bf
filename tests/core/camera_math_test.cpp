/*
 * Checks the two camera conversions against each other. The forward one is held to points worked
 * out by hand, and the backward one is then tested by sending screen points to the world and
 * forward again. A camera is written as offset, target, turn in degrees, zoom.
 */
#include <gtest/gtest.h>

#include "core/camera_math.hpp"


namespace {

void expect_near(Vector2 got, Vector2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

}  // namespace

TEST(CameraMath, WorldToScreenScalesAboutTargetAndTurnsClockwise) {
    struct Case {
        Camera2D camera;
        Vector2 world;
        Vector2 screen;
    };
    // In the last case the point is (10, 0) from the target, 180 degrees makes that (-10, 0), and
    // zoom 0.5 gives (-5, 0).
    const Case cases[] = {
        // The target lands on the offset whatever the zoom and turn.
        {{{750, 500}, {10, 20}, 37, 3}, {10, 20}, {750, 500}},
        {{{0, 0}, {0, 0}, 0, 2}, {5, -3}, {10, -6}},
        // 90 degrees takes +x to +y: down the screen, a clockwise turn.
        {{{100, 100}, {0, 0}, 90, 1}, {10, 0}, {100, 110}},
        {{{100, 100}, {0, 0}, 90, 1}, {0, 10}, {90, 100}},
        {{{0, 0}, {50, 50}, 180, 0.5f}, {60, 50}, {-5, 0}},
    };
    for (const Case& c : cases) {
        expect_near(get_world_to_screen_2d(c.world, c.camera), c.screen);
    }
}

TEST(CameraMath, ScreenToWorldUndoesWorldToScreen) {
    const Camera2D cameras[] = {
        {{750, 500}, {1234.5f, -987.25f}, 0, 0.8333f},
        {{300, 200}, {50, 50}, 90, 2},
        {{735, 490}, {-40, 7}, -123.4f, 0.37f},
        {{0, 0}, {0, 0}, 270, 1.5f},
    };
    const Vector2 points[] = {{0, 0}, {1500, 1000}, {-300.5f, 42}, {12345, -6789}};
    for (const Camera2D& camera : cameras) {
        for (const Vector2 p : points) {
            const Vector2 world = get_screen_to_world_2d(p, camera);
            // The tolerance is loose because floats lose digits at coordinates of thousands
            // divided by small zooms.
            expect_near(get_world_to_screen_2d(world, camera), p, 0.05f);
        }
    }
}

TEST(CameraMath, ZeroZoomGivesNoTrapOnTheWayBack) {
    const Vector2 w = get_screen_to_world_2d({10, 10}, {{0, 0}, {0, 0}, 0, 0});
    EXPECT_FALSE(std::isfinite(w.x) && std::isfinite(w.y));
}
