// The title, bonus-level and credits screens.
#pragma once

#include <optional>
#include <string>

#include "save/save.hpp"
#include "shell/load_screen.hpp"
#include "shell/menu.hpp"

enum class TitleChoice { new_game_choice = 0, load_choice = 1, bonus_choice = 2 };

const Menu& title_menu_items();
std::optional<TitleChoice> title_menu();

// What the bonus-level menu offers, by option index.
enum class BonusChoice { back = 0, control_room = 1, orb_flood = 2 };

const Menu& bonus_menu_items();
std::optional<BonusChoice> bonus_menu_choice();
// The Save a bonus level is played with: start time 0, no story, and the
// level's own abilities.
Save bonus_level_save(BonusChoice level);
// One frame of the bonus-level menu: back, or a bonus level's Save to play.
std::optional<SaveChoice> bonus_menu();

inline constexpr std::string_view credits_text =
    "Thank you very much for playing Tethrane. I honestly thought no one would finish this. "
    "You're the best player I've had, and I hope to make more and better games for you in the "
    "future.";

float credits_wrap_width(Rectangle play_area);
Rectangle credits_return_button_rect(Rectangle play_area);
// True when the player chose to return to the title.
bool credits_screen_frame();
