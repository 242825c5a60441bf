#include <gtest/gtest.h>

#include "platform/platform.hpp"

using namespace platform;

// Screens and the drawing are exercised in tests that have no display: a
// frame without a window must draw nothing and answer neutral values.
TEST(Headless, FrameWithoutWindowDrawsNothingAndAnswersZero) {
    ASSERT_FALSE(is_window_ready());
    EXPECT_TRUE(window_should_close());
    EXPECT_EQ(get_screen_width(), 0);
    EXPECT_EQ(get_screen_height(), 0);
    for (int frame = 0; frame < 2; ++frame) {
        begin_drawing();
        clear_background(BLACK);
        begin_mode_2d({{750, 500}, {0, 0}, 30, 2});
        draw_ring({0, 0}, 10, 20, 0, 90, 0, RED);
        draw_line_v({0, 0}, {1e6f, 0}, WHITE);
        draw_texture_pro(Texture{}, {0, 0, -10, 10}, {0, 0, 10, 10}, {5, 5}, 45, WHITE);
        end_mode_2d();
        draw_text_ex(Font{}, "text", {0, 0}, 24, 2, WHITE);
        end_drawing();
        EXPECT_EQ(get_draw_call_count(), 0);
    }
    EXPECT_FALSE(is_key_pressed(KEY_SPACE));
    EXPECT_FALSE(is_mouse_button_down(MOUSE_BUTTON_LEFT));
    // A font that never loaded has no glyph widths, only the spacing between.
    EXPECT_EQ(measure_text_ex(Font{}, "abc", 24, 2), (Vector2{4, 24}));
}
