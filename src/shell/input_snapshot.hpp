// The keyboard, sampled once per gameplay frame. The simulation reads the
// snapshot instead of the keyboard, so every reader in a frame sees the same
// keys and a press can be consumed. (The time step that goes with it is the
// World's compute_time_step.)
#pragma once

#include <functional>

#include "world/input.hpp"

using KeyQuery = std::function<bool(int key)>;

// key_down: the key is held; key_pressed: it went down this frame.
InputState sample_input_state(const KeyQuery& key_down, const KeyQuery& key_pressed);
// Overwrites every field from the window's keyboard.
void read_input_state(InputState& input);
