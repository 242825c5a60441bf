// The load screen: the saved playthroughs, oldest first, each on its own key.
#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "save/save.hpp"
#include "shell/menu.hpp"

// Owns the saves listed from the saves folder, oldest first.
struct LoadScreen {
    std::vector<Save> saves;
};

// The load screen over every save beside the executable (the title's "(2) load").
LoadScreen enter_load_screen();

// What the load and bonus menus hand back: going back, or a Save to play. The
// Save is the player's own copy, independent of the list it was chosen from.
struct SaveChoiceBack {};
struct SaveChoicePlay {
    Save save;
};
using SaveChoice = std::variant<SaveChoiceBack, SaveChoicePlay>;

// At most this many saves are offered, on the keys 1 to 9, 0 and '-'.
inline constexpr std::size_t load_menu_save_limit = 11;

Menu load_menu_items(const std::vector<Save>& saves);
std::optional<SaveChoice> load_menu_result(const std::vector<Save>& saves, std::optional<std::size_t> chosen);
// One frame of the load screen.
std::optional<SaveChoice> load_menu(const std::vector<Save>& saves);
