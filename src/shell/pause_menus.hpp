// The menus that take over a gameplay frame: the pause menu (Escape), the
// list of tutorial simulations and the dialogue history reached from it, and
// the victory and defeat menus shown once a level has an outcome. Each is
// built from the World every frame, shown, and its choice applied to the World.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "save/save.hpp"
#include "shell/menu.hpp"

struct World;

// How the menus meet the player: the window's buttons in the game, a scripted
// hand in tests.
struct MenuIO {
    // Shows the menu for one frame; the option chosen in it, if any.
    std::function<std::optional<std::size_t>(const Menu&)> show_menu;
    // Shows the dialogue history for one frame; true when its back button
    // was chosen.
    std::function<bool(const World&)> show_history;
};

// draw_menu and the history screen in the window.
MenuIO window_menu_io();

// A tutorial simulation: its option, the flag that offers it (none: always)
// and the flag that shows it completed.
struct Simulation {
    std::string_view label;
    std::int32_t key;
    bool Save::*enabled_by;
    bool Save::*completed_by;
    std::string_view level;
};

// The first nine are always listed; the last two only once the story has
// reached the point that unlocks them.
extern const std::array<Simulation, 11> simulations;

Menu pause_menu_items(const World& world);
// Applies a pause-menu option; true when the player chose to quit the game.
bool apply_pause_menu_choice(World& world, std::size_t option);
Menu simulations_menu_items(const World& world);
void apply_simulations_choice(World& world, std::size_t option);
const Menu& victory_menu_items();
void apply_victory_choice(World& world, std::size_t option);
Menu defeat_menu_items(const World& world);
void apply_defeat_choice(World& world, std::size_t option);

// One frame of the open pause screen; true when the player quit the game.
// Errors of reloading a level are thrown.
bool pause_overlay(World& world, const MenuIO& io);
// One frame of the outcome's menu.
void victory_menu(World& world, const MenuIO& io);
void defeat_menu(World& world, const MenuIO& io);

// The history screen in the window: title, back button and the newest
// lines that fit. True when the back button was chosen.
bool dialogue_history_screen(const World& world);
