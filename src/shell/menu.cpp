/*
 * Lays out, draws and tests menu buttons. draw_menu draws the title and the options, then
 * menu_choice tests the same rectangles against the frame's input, so a click lands on the button
 * the player sees. Positions are computed afresh from the play area on each call, and choosing has
 * no effect here: the caller gets an index or a bool and acts on it. draw_menu_option and
 * draw_button do the same for a single button.
 */
#include "shell/menu.hpp"

#include "draw/play_area.hpp"
#include "draw/text.hpp"
#include "platform/platform.hpp"

MenuOption escape_back_option() {
    return {"(Escape) back", platform::KEY_ESCAPE, true, WHITE};
}

namespace {

float center_x(Rectangle r) { return r.x + r.width / 2.0f; }

bool option_chosen(const MenuOption& option, Rectangle rect, const ButtonInput& input) {
    // A disabled option still covers its rectangle and key, but a hit on it counts as no choice.
    return button_chosen(rect, option.key, input) && option.enabled;
}

void draw_button_face(Rectangle rect, std::string_view label, int font_size, Color fill,
                      Color text_color, Color border) {
    platform::draw_rectangle_rec(rect, fill);
    platform::draw_rectangle_lines_ex(rect, 1.0f, border);
    draw_text(label, {center_x(rect), rect.y + rect.height / 2.0f}, TextAnchor::center, font_size,
              text_color, plain_style);
}

void draw_option_button(const MenuOption& option, Rectangle rect) {
    draw_button_face(rect, option.label, 32, option.enabled ? option.color : GRAY, BLACK, WHITE);
}

}  // namespace

ButtonInput frame_button_input() {
    return {platform::get_mouse_position(),
            platform::is_mouse_button_pressed(platform::MOUSE_BUTTON_LEFT),
            [](std::int32_t key) { return platform::is_key_pressed(key); }};
}

float menu_step(Rectangle play_area, std::size_t option_count) {
    return (play_area.height - 200.0f) / static_cast<float>(option_count);
}

std::vector<float> menu_button_tops(Rectangle play_area, std::size_t option_count) {
    std::vector<float> tops;
    // Without options menu_step would divide by zero.
    if (option_count == 0) return tops;
    const float step = menu_step(play_area, option_count);
    // Half a step down to the middle of the first slot, then up by 25, half of menu_button_height;
    // the two must change together. With y 0, height 1000 and 4 options the step is 200, and the
    // tops are 275, 475, 675 and 875.
    float top = play_area.y + 200.0f + step * 0.5f - 25.0f;
    for (std::size_t i = 0; i < option_count; ++i) {
        tops.push_back(top);
        top += step;
    }
    return tops;
}

Rectangle menu_button_rect(Rectangle play_area, float top) {
    return {center_x(play_area) - 262.0f, top, menu_button_width, menu_button_height};
}

bool point_in_button(Vector2 point, Rectangle rect) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

bool button_chosen(Rectangle rect, std::optional<std::int32_t> key, const ButtonInput& input) {
    if (input.left_pressed && point_in_button(input.mouse, rect)) return true;
    // An empty std::function throws when called, so input without a key query counts as no key
    // pressed.
    return key.has_value() && input.key_pressed && input.key_pressed(*key);
}

std::optional<std::size_t> menu_choice(const Menu& menu, Rectangle play_area,
                                       const ButtonInput& input) {
    std::optional<std::size_t> chosen;
    const std::vector<float> tops = menu_button_tops(play_area, menu.options.size());
    for (std::size_t i = 0; i < menu.options.size(); ++i) {
        // The loop runs on after a hit: if a click chooses option 1 while option 3's key is
        // pressed, the result is 3.
        if (option_chosen(menu.options[i], menu_button_rect(play_area, tops[i]), input)) chosen = i;
    }
    return chosen;
}

void draw_menu_title(std::string_view text, Color color) {
    const Rectangle pa = play_area();
    // Centred in the 200 pixels that menu_step leaves free above the buttons.
    draw_text(text, {center_x(pa), pa.y + 100.0f}, TextAnchor::center, 128, color, plain_style);
}

bool draw_menu_option(const MenuOption& option, float top) {
    const Rectangle rect = menu_button_rect(play_area(), top);
    draw_option_button(option, rect);
    return option_chosen(option, rect, frame_button_input());
}

std::optional<std::size_t> draw_menu(const Menu& menu) {
    const Rectangle pa = play_area();
    draw_menu_title(menu.title, menu.title_color);
    const std::vector<float> tops = menu_button_tops(pa, menu.options.size());
    for (std::size_t i = 0; i < menu.options.size(); ++i) {
        draw_option_button(menu.options[i], menu_button_rect(pa, tops[i]));
    }
    return menu_choice(menu, pa, frame_button_input());
}

bool draw_button(Rectangle rect, std::string_view label, int font_size, Color fill,
                 Color text_color, Color border, std::optional<std::int32_t> key) {
    draw_button_face(rect, label, font_size, fill, text_color, border);
    return button_chosen(rect, key, frame_button_input());
}
