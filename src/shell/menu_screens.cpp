/*
 * Draws the title, bonus-level and credits screens. Each menu is a constant table built on first
 * use; draw_menu shows it for one frame and gives back the index of the chosen option, which is
 * cast straight to an enum. The bonus path goes further and turns that choice into either a step
 * back or a complete Save to play. The credits are laid out afresh from the play area in each
 * frame.
 */
#include "shell/menu_screens.hpp"

#include <algorithm>

#include "draw/play_area.hpp"
#include "draw/text.hpp"
#include "platform/platform.hpp"

const Menu& title_menu_items() {
    static const Menu menu{"Tethrane",
                           {
                               {"(1) new", '1', true, WHITE},
                               {"(2) load", '2', true, WHITE},
                               {"(3) bonus levels", '3', true, WHITE},
                           },
                           WHITE};
    return menu;
}

std::optional<TitleChoice> title_menu() {
    const std::optional<std::size_t> chosen = draw_menu(title_menu_items());
    if (!chosen) return std::nullopt;
    // The cast relies on the options standing in the order of TitleChoice: "(2) load" is index 1,
    // which is load_choice. Reordering one without the other would lead to the wrong screen.
    return static_cast<TitleChoice>(*chosen);
}

const Menu& bonus_menu_items() {
    static const Menu menu{"bonus levels",
                           {
                               escape_back_option(),
                               {"(1) control room (no abilities)", '1', true, WHITE},
                               {"(2) orb flood (all abilities)", '2', true, WHITE},
                           },
                           WHITE};
    return menu;
}

std::optional<BonusChoice> bonus_menu_choice() {
    const std::optional<std::size_t> chosen = draw_menu(bonus_menu_items());
    if (!chosen) return std::nullopt;
    return static_cast<BonusChoice>(*chosen);
}

Save bonus_level_save(BonusChoice level) {
    Save save;
    save.playthrough_start = 0;
    save.spawn = "";
    save.speed = 1.0f;
    save.show_anchors = true;
    save.show_trajectory_preview = true;
    save.show_jump_prompt = false;
    // Anything but orb_flood gets the control room, even back, so bonus_menu handles back before
    // calling this.
    if (level == BonusChoice::orb_flood) {
        save.level = "orb-flood.zon";
        save.show_health = true;
        save.max_health = 3;
        save.enable_distance_control = true;
        save.enable_velocity_storage = true;
    } else {
        save.level = "control-room.zon";
        save.show_health = false;
        save.max_health = 1;
        save.enable_distance_control = false;
        save.enable_velocity_storage = false;
    }
    return save;
}

std::optional<SaveChoice> bonus_menu() {
    const std::optional<BonusChoice> choice = bonus_menu_choice();
    if (!choice) return std::nullopt;
    if (*choice == BonusChoice::back) return SaveChoiceBack{};
    return SaveChoicePlay{bonus_level_save(*choice)};
}

float credits_wrap_width(Rectangle play_area) {
    // A play area 900 wide wraps at 792, which leaves 54 on each side of the centred text; from
    // 972 on, the width stays at 864.
    return std::min(play_area.width - 108.0f, 864.0f);
}

Rectangle credits_return_button_rect(Rectangle play_area) {
    // The shift of 262 is half of the 525 width, rounded down, which centres the button. Its
    // bottom edge lies 100 above that of the play area.
    return {play_area.x + play_area.width / 2.0f - 262.0f, play_area.y + play_area.height - 150.0f,
            525.0f, 50.0f};
}

bool credits_screen_frame() {
    const Rectangle pa = play_area();
    std::string text(credits_text);
    wrap_text(text, credits_wrap_width(pa), 36);
    draw_text(text, {pa.x + pa.width / 2.0f, pa.y + pa.height / 2.0f}, TextAnchor::center, 36,
              WHITE, plain_style);
    return draw_button(credits_return_button_rect(pa), "(Enter) return", 32, WHITE, BLACK, WHITE,
                       platform::KEY_ENTER);
}
