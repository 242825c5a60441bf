/*
 * Drives InputState by hand: begin_frame opens a frame, key and button events follow, and the
 * queries are read within that same frame. Pressed and released answer for the current frame
 * alone, while down carries over from frame to frame until a release arrives. The order matters,
 * since begin_frame wipes the edges of the frame before.
 */
#include <gtest/gtest.h>

#include "platform/input_state.hpp"

using namespace platform;

TEST(InputState, PressedOnlyInTheFrameTheKeyWentDown) {
    InputState in;
    in.begin_frame();
    in.key_event(KEY_SPACE, true);
    EXPECT_TRUE(in.key_pressed(KEY_SPACE));
    EXPECT_TRUE(in.key_down(KEY_SPACE));

    in.begin_frame();  // held into the next frame, with a repeat event
    // Down while already down is no new press, so a repeat must not set the edge again.
    in.key_event(KEY_SPACE, true);
    EXPECT_FALSE(in.key_pressed(KEY_SPACE));
    EXPECT_TRUE(in.key_down(KEY_SPACE));
    EXPECT_FALSE(in.key_released(KEY_SPACE));

    in.begin_frame();
    in.key_event(KEY_SPACE, false);
    EXPECT_TRUE(in.key_released(KEY_SPACE));
    EXPECT_FALSE(in.key_down(KEY_SPACE));

    // No event arrives in this frame: a release, like a press, lasts one frame.
    in.begin_frame();
    EXPECT_FALSE(in.key_released(KEY_SPACE));
}

TEST(InputState, TapWithinOneFrameIsStillAPress) {
    InputState in;
    in.begin_frame();
    in.button_event(MOUSE_BUTTON_LEFT, true);
    in.button_event(MOUSE_BUTTON_LEFT, false);
    in.key_event(KEY_F12, true);
    in.key_event(KEY_F12, false);
    // Both edges survive although the button is already up, so a click shorter than a frame still
    // reaches code that asks once per frame.
    EXPECT_TRUE(in.button_pressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(in.button_released(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(in.button_down(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(in.key_pressed(KEY_F12));
    EXPECT_FALSE(in.key_down(KEY_F12));
}

TEST(InputState, KeysAreIndependent) {
    InputState in;
    in.begin_frame();
    in.key_event(KEY_S, true);
    in.key_event(KEY_UP, true);
    in.button_event(MOUSE_BUTTON_RIGHT, true);
    EXPECT_TRUE(in.key_down(KEY_S));
    EXPECT_TRUE(in.key_down(KEY_UP));
    EXPECT_FALSE(in.key_down(KEY_DOWN));
    EXPECT_TRUE(in.button_down(MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(in.button_down(MOUSE_BUTTON_LEFT));
}

TEST(InputState, LosingFocusReleasesHeldKeys) {
    InputState in;
    in.begin_frame();
    in.key_event(KEY_LEFT_SHIFT, true);
    in.button_event(MOUSE_BUTTON_LEFT, true);
    // The new frame drops the press edges and leaves two held inputs for release_all to let go.
    in.begin_frame();
    in.release_all();
    EXPECT_FALSE(in.key_down(KEY_LEFT_SHIFT));
    EXPECT_TRUE(in.key_released(KEY_LEFT_SHIFT));
    EXPECT_FALSE(in.button_down(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(in.key_released(KEY_A));  // never held, so never released
}

TEST(InputState, CodesOutsideTheTablesAreIgnored) {
    InputState in;
    in.begin_frame();
    // The limit is itself outside the table; a code that can be held lies below it.
    for (int code : {-1, KEY_CODE_LIMIT, 100000}) {
        in.key_event(code, true);
        EXPECT_FALSE(in.key_down(code));
        EXPECT_FALSE(in.key_pressed(code));
    }
    in.button_event(MOUSE_BUTTON_LIMIT, true);
    EXPECT_FALSE(in.button_down(MOUSE_BUTTON_LIMIT));
    EXPECT_FALSE(in.button_pressed(-7));
}
