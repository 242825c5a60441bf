// How the keyboard and the mouse reach the World. The shell samples the keys
// once a frame into `InputState`; the mouse is read through `PointerInput`,
// which the shell implements over the window and tests implement with a
// scripted hand, so simulation runs need no display.
#pragma once

#include "core/values.hpp"

struct World;

struct InputState {
    bool down = false;              // Down or S held
    bool up = false;                // Up or W held
    bool jump = false;              // Space pressed
    bool talk = false;              // Enter pressed
    bool store_velocity = false;    // Q pressed
    bool release_velocity = false;  // E pressed
    bool confirm = false;           // Enter pressed (a second copy the dialogue consumes)
    bool escape = false;            // Escape pressed
    bool fast_forward = false;      // Left Shift held
};

class PointerInput {
public:
    virtual ~PointerInput() = default;
    // Where the mouse points, in world units, through this frame's game camera.
    virtual Vector2 mouse_world_position(const World& world) const = 0;
    virtual bool left_pressed() const = 0;
    virtual bool left_released() const = 0;
    virtual bool left_down() const = 0;
    virtual bool right_pressed() const = 0;
    virtual bool right_down() const = 0;
};

// A mouse that never moves or clicks: the World's pointer until the shell sets one.
const PointerInput& idle_pointer_input();

// A hand that tests drive: set the fields, step a frame.
class ScriptedPointer final : public PointerInput {
public:
    Vector2 world_position{};
    bool pressed_left = false;
    bool released_left = false;
    bool held_left = false;
    bool pressed_right = false;
    bool held_right = false;

    Vector2 mouse_world_position(const World&) const override { return world_position; }
    bool left_pressed() const override { return pressed_left; }
    bool left_released() const override { return released_left; }
    bool left_down() const override { return held_left; }
    bool right_pressed() const override { return pressed_right; }
    bool right_down() const override { return held_right; }

    // Moves the button one frame on: press -> held, release -> up.
    void press_left() { pressed_left = true; held_left = true; released_left = false; }
    void release_left() { released_left = held_left; held_left = false; pressed_left = false; }
    void next_frame() { pressed_left = false; released_left = false; pressed_right = false; }
};
