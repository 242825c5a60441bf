/*
 * Lists the saves once on entering the screen, then each frame builds a menu from that list and
 * turns the chosen index back into a save.
 */
#include "shell/load_screen.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "save/saves_folder.hpp"
#include "shell/paths.hpp"

LoadScreen enter_load_screen() {
    return LoadScreen{list_saves(executable_dir())};
}

Menu load_menu_items(const std::vector<Save>& saves) {
    // Each character is both the label and the key code; the limit of 11 keeps i inside this
    // string.
    static constexpr std::string_view keys = "1234567890-=";
    Menu menu{"load", {escape_back_option()}, WHITE};
    const std::size_t shown = std::min(saves.size(), load_menu_save_limit);
    for (std::size_t i = 0; i < shown; ++i) {
        std::string label = "(";
        label += keys[i];
        label += ") ";
        label += std::to_string(saves[i].playthrough_start);
        menu.options.push_back({std::move(label), keys[i], true, WHITE});
    }
    return menu;
}

std::optional<SaveChoice> load_menu_result(const std::vector<Save>& saves, std::optional<std::size_t> chosen) {
    if (!chosen) return std::nullopt;
    if (*chosen == 0) return SaveChoiceBack{};
    // Option 0 is back, so option 3 means saves[2].
    return SaveChoicePlay{saves.at(*chosen - 1)};
}

std::optional<SaveChoice> load_menu(const std::vector<Save>& saves) {
    return load_menu_result(saves, draw_menu(load_menu_items(saves)));
}
