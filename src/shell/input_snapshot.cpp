/*
 * Maps key queries to one InputState, asking key_down for keys that act while held and key_pressed
 * for those that act once; read_input_state supplies the window's keyboard as both queries.
 */
#include "shell/input_snapshot.hpp"

#include "platform/platform.hpp"

InputState sample_input_state(const KeyQuery& key_down, const KeyQuery& key_pressed) {
    using namespace platform;
    InputState input;
    input.down = key_down(KEY_DOWN) || key_down(KEY_S);
    input.up = key_down(KEY_UP) || key_down(KEY_W);
    input.jump = key_pressed(KEY_SPACE);
    input.talk = key_pressed(KEY_ENTER);
    input.store_velocity = key_pressed(KEY_Q);
    input.release_velocity = key_pressed(KEY_E);
    // Same key as talk, so one press of Enter sets both fields.
    input.confirm = key_pressed(KEY_ENTER);
    input.escape = key_pressed(KEY_ESCAPE);
    input.fast_forward = key_down(KEY_LEFT_SHIFT);
    return input;
}

void read_input_state(InputState& input) {
    input = sample_input_state([](int key) { return platform::is_key_down(key); },
                               [](int key) { return platform::is_key_pressed(key); });
}
