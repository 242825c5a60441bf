// The game screen: one gameplay frame over the running World, in a fixed
// order that the rest of the game relies on: pause screens, input, camera
// and scene, outcome menus, Escape, the dialogue script, the simulation, and
// the save write.
#pragma once

#include <filesystem>
#include <functional>

#include "save/save.hpp"
#include "save/save_writer.hpp"
#include "shell/pause_menus.hpp"
#include "world/input.hpp"
#include "world/world.hpp"

// What a frame needs from outside. The window's versions in the game; tests
// hand in scripted keys and menus, no drawing, and a temporary folder.
struct GameFrameIO {
    // The saves folder lies beside it.
    std::filesystem::path exe_dir;
    // The file-system calls of a save write.
    SaveDisk* save_disk = &real_save_disk();
    // A clock that never goes back: it paces the retries of a failed save write.
    std::function<SaveClock::time_point()> now = [] { return SaveClock::now(); };
    // This frame's keyboard snapshot.
    std::function<InputState()> sample_input;
    // Advances the camera blends and draws the scene.
    std::function<void(World&)> draw_scene;
    MenuIO menus;
};

GameFrameIO window_game_frame_io(std::filesystem::path exe_dir);

// The mouse in the window, turned into world units through the game camera.
const PointerInput& window_pointer_input();

// A World for the game screen, reading its levels beside the executable and
// the mouse from the window. Throws the level reader's error.
World start_game_world(Save save);

// One frame; true when the game screen must be left. Errors (a level that
// cannot be read) are thrown. A save that cannot be written is no error: the
// frame warns, the save stays marked and is tried again later.
bool game_screen_frame(World& world, const GameFrameIO& io);
// The same in the window, with the game's files beside the executable.
bool game_screen_frame(World& world);

// The game screen is being left: the player quit from the pause menu, the
// story or a bonus level ended, or the window is closing. A write that failed
// and waits for its retry is tried once more, without the pause menu's own
// change, which quitting drops; if it fails again one warning says what is
// lost. Nothing else is written: a save marked only by the pause menu stays
// as it is on disk. The frame calls it on every way out; game main on closing.
void leave_game_screen(World& world, const GameFrameIO& io);
void leave_game_screen(World& world);
