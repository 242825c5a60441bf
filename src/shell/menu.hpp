// Menus: a large title over a column of wide buttons, each chosen by a left
// click or by its own key. Menus are immediate: built (or taken from a
// constant), drawn and tested once a frame; nothing is kept between frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.hpp"

struct MenuOption {
    std::string label;  // starts with its key in parentheses, as in "(1) new"
    std::int32_t key = 0;
    bool enabled = true;  // a disabled option is drawn grey and cannot be chosen
    Color color = WHITE;  // fill while enabled
};

struct Menu {
    std::string title;
    std::vector<MenuOption> options;
    Color title_color = WHITE;
};

// What a button looks at to know whether it was chosen this frame.
struct ButtonInput {
    Vector2 mouse;
    bool left_pressed = false;
    std::function<bool(std::int32_t key)> key_pressed;
};

// The input of the current frame, from the window.
ButtonInput frame_button_input();

inline constexpr float menu_button_width = 525.0f;
inline constexpr float menu_button_height = 50.0f;

// The play area's height below its first 200 pixels is shared by the buttons
// in equal slots, each button centred in its slot.
// "(Escape) back": the first option of every menu that leads back.
MenuOption escape_back_option();

float menu_step(Rectangle play_area, std::size_t option_count);
std::vector<float> menu_button_tops(Rectangle play_area, std::size_t option_count);
// 262, not 262.5, left of the centre: the button reaches one pixel further right.
Rectangle menu_button_rect(Rectangle play_area, float top);

// Edges count as inside.
bool point_in_button(Vector2 point, Rectangle rect);
// A press of the left button inside the rectangle, else a press of the key.
bool button_chosen(Rectangle rect, std::optional<std::int32_t> key, const ButtonInput& input);
// The index of the last enabled option chosen this frame: later options win.
std::optional<std::size_t> menu_choice(const Menu& menu, Rectangle play_area,
                                       const ButtonInput& input);

std::optional<std::size_t> draw_menu(const Menu& menu);
void draw_menu_title(std::string_view text, Color color);
bool draw_menu_option(const MenuOption& option, float top);
bool draw_button(Rectangle rect, std::string_view label, int font_size, Color fill,
                 Color text_color, Color border, std::optional<std::int32_t> key);
