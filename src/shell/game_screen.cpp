#include "shell/game_screen.hpp"

#include <utility>

#include "draw/game_scene.hpp"
#include "draw/script_tables.hpp"
#include "platform/platform.hpp"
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
    if (world.finished || world.back_to_bonus) return true;
    if (world.pause) return pause_overlay(world, io.menus);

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
        // A script that allows skipping ends here; any other resumes after the pause.
        if (world.script && world.script->skippable) world.script.reset();
        return false;
    }
    if (step_world(world) == StepResult::script_holds) return false;
    write_save_if_dirty(world, io);
    return false;
}

bool game_screen_frame(World& world) {
    static const GameFrameIO io = window_game_frame_io(executable_dir());
    return game_screen_frame(world, io);
}
