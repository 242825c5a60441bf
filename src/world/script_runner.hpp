// Plays the one dialogue script of the World: each gameplay frame it runs
// steps until one has to wait. Lines wait for Enter, fades, waits and the
// battery animation count frames (not game time), other steps act at once.
#pragma once

#include <cstdint>
#include <span>

#include "world/input.hpp"
#include "world/script_step.hpp"

struct World;

struct ScriptRunner {
    std::span<const ScriptStep> steps;
    float progress = 0.0f;
    float line_clock = 0.0f;
    std::uint8_t index = 0;
    bool freeze_player = true;
    bool pause_world = false;
    std::uint8_t fade_alpha = 0;
    bool at_end = false;
    bool history_marked = false;
    bool skippable = false;
};

// Starts a script, replacing any runner already playing; its remaining steps
// never run.
void start_script(World& world, std::span<const ScriptStep> steps);
// Plays the World's runner for one frame. A step that starts another script
// ends this frame's play: the new runner plays from the next frame.
void run_script(World& world);
// Returns the frame's Enter press and clears it (both copies), so one press
// confirms one line and does not also open a talk later in the frame.
bool consume_confirm_press(InputState& input);
