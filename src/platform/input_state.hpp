// Keyboard and mouse state kept from window events, free of the graphics
// library so its rules can be checked without a display.
//
// A key counts as pressed in the frame in which it went down, even when it
// also went up before the frame was sampled: a quick tap (or a scripted one)
// must never be lost between two polls.
#pragma once

#include <array>

#include "platform/keys.hpp"

namespace platform {

class InputState {
public:
    // Forget the edges of the previous frame; call before polling events.
    void begin_frame() {
        key_pressed_.fill(false);
        key_released_.fill(false);
        button_pressed_.fill(false);
        button_released_.fill(false);
    }

    void key_event(int key, bool down) {
        if (key < 0 || key >= KEY_CODE_LIMIT) return;
        edge(key_down_[key], key_pressed_[key], key_released_[key], down);
    }

    void button_event(int button, bool down) {
        if (button < 0 || button >= MOUSE_BUTTON_LIMIT) return;
        edge(button_down_[button], button_pressed_[button], button_released_[button], down);
    }

    // The window lost focus: its key-up events will never arrive, so let go
    // of everything now rather than leave keys stuck down.
    void release_all() {
        for (int k = 0; k < KEY_CODE_LIMIT; ++k) key_event(k, false);
        for (int b = 0; b < MOUSE_BUTTON_LIMIT; ++b) button_event(b, false);
    }

    bool key_pressed(int key) const { return in_keys(key) && key_pressed_[key]; }
    bool key_down(int key) const { return in_keys(key) && key_down_[key]; }
    bool key_released(int key) const { return in_keys(key) && key_released_[key]; }
    bool button_pressed(int b) const { return in_buttons(b) && button_pressed_[b]; }
    bool button_down(int b) const { return in_buttons(b) && button_down_[b]; }
    bool button_released(int b) const { return in_buttons(b) && button_released_[b]; }

private:
    static void edge(bool& is_down, bool& pressed, bool& released, bool down) {
        if (down && !is_down) pressed = true;  // a repeat of a held key is no new press
        if (!down && is_down) released = true;
        is_down = down;
    }
    static bool in_keys(int key) { return key >= 0 && key < KEY_CODE_LIMIT; }
    static bool in_buttons(int b) { return b >= 0 && b < MOUSE_BUTTON_LIMIT; }

    std::array<bool, KEY_CODE_LIMIT> key_down_{};
    std::array<bool, KEY_CODE_LIMIT> key_pressed_{};
    std::array<bool, KEY_CODE_LIMIT> key_released_{};
    std::array<bool, MOUSE_BUTTON_LIMIT> button_down_{};
    std::array<bool, MOUSE_BUTTON_LIMIT> button_pressed_{};
    std::array<bool, MOUSE_BUTTON_LIMIT> button_released_{};
};

}  // namespace platform
