/*
 * Advances the World's script by one frame. run_script repeats run_script_step, which executes the
 * step under the index and tells whether it is finished; a finished step moves the index on and
 * clears the progress within the same frame, an unfinished one ends the frame. The state kept
 * between frames sits in world.script, and script_generation reveals when a step has replaced it.
 */
#include "world/script_runner.hpp"

#include <cmath>
#include <limits>

#include "core/error.hpp"
#include "world/actions.hpp"
#include "world/lookups.hpp"
#include "world/triggers.hpp"
#include "world/world.hpp"

namespace ss = script_step;

void start_script(World& world, std::span<const ScriptStep> steps) {
    ScriptRunner runner;
    runner.steps = steps;
    world.script = runner;
    ++world.script_generation;
}

bool consume_confirm_press(InputState& input) {
    bool pressed = input.confirm;
    input.confirm = false;
    input.talk = false;
    return pressed;
}

static void advance_index(ScriptRunner& r) {
    // The index is one byte: wrapping from 255 to 0 would play the script again from its start.
    if (r.index == 255) panic("integer overflow");
    ++r.index;
}

static bool run_line(World& world, const DialogueLine& line) {
    ScriptRunner& r = *world.script;
    if (!consume_confirm_press(world.input)) {
        r.line_clock += compute_time_step(world);
        return false;
    }
    // The first confirmed line of a runner puts a separator before its lines, unless the history
    // is still empty.
    if (!r.history_marked) {
        if (!world.dialogue_history.empty()) push_history_entry(world, HistoryEntry{"", "..."});
        r.history_marked = true;
    }
    push_history_entry(world, HistoryEntry{line.alt_name.value_or(line.name), line.text});
    r.line_clock = -std::numeric_limits<float>::infinity();
    return true;
}

// NaN fails the first comparison and gives 0, so the cast never sees it. Halfway through a fade
// 127.5 becomes 127.
static std::uint8_t alpha_of(float value) {
    // The fade's opacity is a byte; the value is kept inside 0..255 first.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(value);
}

// Executes the current step once; true when the runner may move on.
static bool run_script_step(World& world) {
    ScriptRunner& r = *world.script;
    // Past the last step nothing advances, so a finished runner stays where it is on later calls.
    if (r.index >= r.steps.size()) return false;
    const ScriptStep& step = r.steps[r.index];
    switch (step.index()) {
        case 0: run_action(std::get<ss::Effect>(step).action, world); return true;
        case 1: return run_line(world, std::get<ss::Line>(step).line);
        case 2:
            r.progress += 1.0f / 60.0f;
            r.fade_alpha = alpha_of(std::fmin(255.0f * r.progress, 255.0f));
            return r.progress >= 1.0f;
        case 3: {
            float seconds = std::get<ss::Wait>(step).seconds;
            // A wait that is not a positive number of seconds would never
            // end (or end at once by accident); it ends at once.
            if (!(seconds > 0.0f)) return true;
            // A wait of 2 seconds adds 1/60 per frame and so lasts about 60 frames.
            r.progress += 1.0f / (seconds * 30.0f);
            return r.progress >= 1.0f;
        }
        case 4: r.progress += 1.0f / 120.0f; return r.progress >= 1.0f;
        case 5:
            r.progress += 1.0f / 60.0f;
            r.fade_alpha = alpha_of(std::fmax(255.0f * (1.0f - r.progress), 0.0f));
            return r.progress >= 1.0f;
        case 6:
            if (!eval_condition(std::get<ss::IfCondition>(step).condition, world)) {
                // Skipping stops at the first EndIf, so blocks cannot nest. The index stays on it,
                // and run_script then moves past it.
                while (r.index < r.steps.size() && !std::holds_alternative<ss::EndIf>(r.steps[r.index])) {
                    advance_index(r);
                }
            }
            return true;
        case 7: return true;
        case 8: r.freeze_player = std::get<ss::FreezePlayer>(step).value; return true;
        case 9: r.pause_world = std::get<ss::PauseWorld>(step).value; return true;
        case 10: return !world.player.landing;
        case 11: {
            const Entity* e = find_entity_by_name(world, std::get<ss::WaitEntityLanded>(step).name);
            // An entity that is not found counts as landed; otherwise the script could wait
            // forever.
            return !e || !e->landing;
        }
        case 12: r.skippable = true; return true;
        case 13: world.finished = true; return true;
    }
    panic("switch on corrupt value");
}

void run_script(World& world) {
    if (!world.script) return;
    // Taken before the step runs: a replacement leaves world.script filled too, so its presence
    // alone would not show the change.
    std::uint64_t generation = world.script_generation;
    for (;;) {
        bool advance = run_script_step(world);
        // An effect step may have started another script: this runner is
        // gone, and the new one plays from the next frame.
        if (world.script_generation != generation || !world.script) return;
        ScriptRunner& r = *world.script;
        if (!advance) {
            r.at_end = r.index >= r.steps.size();
            return;
        }
        advance_index(r);
        r.progress = 0.0f;
    }
}
