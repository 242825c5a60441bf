#include "shell/game_screen.hpp"

#include <utility>

#include "draw/game_scene.hpp"
#include "draw/script_tables.hpp"
#include "platform/platform.hpp"
#include "save/file_error.hpp"
#include "save/save_writer.hpp"
#include "shell/input_snapshot.hpp"
#include "shell/paths.hpp"
#include "world/world_step.hpp"

namespace {

class WindowPointer final : public PointerInput {
public:
    Vector2 mouse_world_position(const World& world) const override {
        return get_screen_to_world_2d(platform::get_mouse_position(),
                                                world_camera(world.camera, world));
    }
    bool left_pressed() const override {
        return platform::is_mouse_button_pressed(platform::MOUSE_BUTTON_LEFT);
    }
    bool left_released() const override {
        return platform::is_mouse_button_released(platform::MOUSE_BUTTON_LEFT);
    }
    bool left_down() const override {
        return platform::is_mouse_button_down(platform::MOUSE_BUTTON_LEFT);
    }
    bool right_pressed() const override {
        return platform::is_mouse_button_pressed(platform::MOUSE_BUTTON_RIGHT);
    }
    bool right_down() const override {
        return platform::is_mouse_button_down(platform::MOUSE_BUTTON_RIGHT);
    }
};

void show_outcome_menu(World& world, Outcome outcome, const MenuIO& menus) {
    switch (outcome) {
        case Outcome::victory:
            victory_menu(world, menus);
            return;
        case Outcome::defeat:
            defeat_menu(world, menus);
            return;
    }
    panic("switch on corrupt value");
}

// The write waits while a script runs, so the history it writes holds the
// whole conversation. A failed write costs nothing that is in memory: the
// playthrough goes on, and the save stays marked until a later write holds it.
void write_save_if_dirty(World& world, const GameFrameIO& io) {
    if (!world.save_dirty || world.script) return;
    const SaveClock::time_point now = io.now();
    if (!save_write_due(world.save_write, now)) return;
    try {
        write_save_with_history(io.exe_dir, world.save, world.dialogue_history, *io.save_disk);
    } catch (const Error& error) {
        note_save_write_failed(world.save_write, world.save, error, now);
        return;
    }
    note_save_written(world.save_write, world.save);
    world.save_dirty = false;
}

}  // namespace

void leave_game_screen(World& world, const GameFrameIO& io) {
    if (!world.save_dirty || !world.save_write.failed_at) return;
    Save due = world.save;
    if (world.pause) due.speed = world.speed_before_pause;
    // Mid-dialogue the save holds half a conversation's flags, which the game
    // never writes: what was due before it is lost with it.
    if (world.script) {
        note_save_lost(due, world.save_write.reason);
        return;
    }
    try {
        write_save_with_history(io.exe_dir, due, world.dialogue_history, *io.save_disk);
    } catch (const Error& error) {
        note_save_lost(due, error_reason(error));
        return;
    }
    note_save_written(world.save_write, due);
    world.save_dirty = !floats_equal(due.speed, world.save.speed);
}

const PointerInput& window_pointer_input() {
    static const WindowPointer pointer;
    return pointer;
}

GameFrameIO window_game_frame_io(std::filesystem::path exe_dir) {
    GameFrameIO io;
    io.exe_dir = std::move(exe_dir);
    io.sample_input = [] {
        InputState input;
        read_input_state(input);
        return input;
    };
    io.draw_scene = [](World& world) {
        update_camera(world.camera, world);
        draw_game_scene(world);
    };
    io.menus = window_menu_io();
    return io;
}

World start_game_world(Save save) {
    World world = start_world_from_save(std::move(save), false,
                                        file_world_services(executable_dir(), script_steps));
    world.pointer = &window_pointer_input();
    return world;
}

bool game_screen_frame(World& world, const GameFrameIO& io) {
    bool leave = world.finished || world.back_to_bonus;
    if (!leave && world.pause) {
        leave = pause_overlay(world, io.menus);
        if (!leave) return false;
    }
    if (leave) {
        leave_game_screen(world, io);
        return true;
    }

    // The entity list may have changed since the tether was last resolved.
    resolve_player_anchor(world);
    world.input = io.sample_input();
    // The scene shows what the previous frame's simulation left.
    io.draw_scene(world);

    if (world.outcome) {
        show_outcome_menu(world, *world.outcome, io.menus);
        return false;
    }
    if (world.input.escape) {
        world.pause = PauseScreen::menu;
        world.speed_before_pause = world.save.speed;
        // A script that allows skipping ends here; any other resumes after the pause.
        if (world.script && world.script->skippable) world.script.reset();
        return false;
    }
    if (step_world(world) == StepResult::script_holds) return false;
    write_save_if_dirty(world, io);
    return false;
}

namespace {

const GameFrameIO& window_io() {
    static const GameFrameIO io = window_game_frame_io(executable_dir());
    return io;
}

}  // namespace

bool game_screen_frame(World& world) {
    return game_screen_frame(world, window_io());
}

void leave_game_screen(World& world) {
    leave_game_screen(world, window_io());
}
