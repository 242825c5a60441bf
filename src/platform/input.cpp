// Window events into the game's key and mouse state.
#include "platform/internal.hpp"

namespace platform::detail {

// Empties the window's event queue into the shared State once per poll_input call. The two code
// functions translate the library's keys and buttons to the game's codes, and InputState works out
// presses and releases from the resulting ups and downs. The query functions at the end read that
// stored state and never touch the queue themselves.
int key_code_of(sf::Keyboard::Key key) {
    using K = sf::Keyboard;
    // The four ranges rely on both sides numbering their keys without gaps: K::C is two past K::A,
    // so it gives 65 + 2 = 67, which is KEY_C.
    if (key >= K::A && key <= K::Z) return KEY_A + (key - K::A);
    if (key >= K::Num0 && key <= K::Num9) return KEY_ZERO + (key - K::Num0);
    if (key >= K::Numpad0 && key <= K::Numpad9) return KEY_KP_0 + (key - K::Numpad0);
    if (key >= K::F1 && key <= K::F12) return KEY_F1 + (key - K::F1);
    switch (key) {
    case K::Space: return KEY_SPACE;
    case K::Quote: return KEY_APOSTROPHE;
    case K::Comma: return KEY_COMMA;
    case K::Hyphen: return KEY_MINUS;
    case K::Period: return KEY_PERIOD;
    case K::Slash: return KEY_SLASH;
    case K::Semicolon: return KEY_SEMICOLON;
    case K::Equal: return KEY_EQUAL;
    case K::LBracket: return KEY_LEFT_BRACKET;
    case K::Backslash: return KEY_BACKSLASH;
    case K::RBracket: return KEY_RIGHT_BRACKET;
    case K::Tilde: return KEY_GRAVE;
    case K::Escape: return KEY_ESCAPE;
    case K::Enter: return KEY_ENTER;
    case K::Tab: return KEY_TAB;
    case K::Backspace: return KEY_BACKSPACE;
    case K::Insert: return KEY_INSERT;
    case K::Delete: return KEY_DELETE;
    case K::Right: return KEY_RIGHT;
    case K::Left: return KEY_LEFT;
    case K::Down: return KEY_DOWN;
    case K::Up: return KEY_UP;
    case K::PageUp: return KEY_PAGE_UP;
    case K::PageDown: return KEY_PAGE_DOWN;
    case K::Home: return KEY_HOME;
    case K::End: return KEY_END;
    case K::Pause: return KEY_PAUSE;
    case K::LShift: return KEY_LEFT_SHIFT;
    case K::LControl: return KEY_LEFT_CONTROL;
    case K::LAlt: return KEY_LEFT_ALT;
    case K::RShift: return KEY_RIGHT_SHIFT;
    case K::RControl: return KEY_RIGHT_CONTROL;
    case K::RAlt: return KEY_RIGHT_ALT;
    // Keys with no counterpart give -1, which key_event rejects by its range check, so poll_input
    // can pass the result on untested.
    default: return -1;
    }
}

int button_code_of(sf::Mouse::Button button) {
    switch (button) {
    case sf::Mouse::Left: return MOUSE_BUTTON_LEFT;
    case sf::Mouse::Right: return MOUSE_BUTTON_RIGHT;
    case sf::Mouse::Middle: return MOUSE_BUTTON_MIDDLE;
    default: return -1;
    }
}

void poll_input() {
    State& s = state();
    // Comes before the window test, so that old presses and releases are cleared even when there
    // is no window to poll.
    s.input.begin_frame();
    if (!s.window) return;
    sf::Event event;
    // pollEvent does not wait; it returns false once the queue is empty. A key that goes down and
    // up within one pass ends as pressed and released, but not down.
    while (s.window->pollEvent(event)) {
        switch (event.type) {
        case sf::Event::Closed: s.close_requested = true; break;
        case sf::Event::Resized:
            // The library keeps the old view after a resize and would stretch the picture.
            // Matching the view to the new size keeps one unit equal to one pixel.
            s.window->setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(event.size.width),
                                                     static_cast<float>(event.size.height))));
            break;
        // Keys and buttons held at this moment also report a release for this frame.
        case sf::Event::LostFocus: s.input.release_all(); break;
        case sf::Event::KeyPressed: s.input.key_event(key_code_of(event.key.code), true); break;
        case sf::Event::KeyReleased: s.input.key_event(key_code_of(event.key.code), false); break;
        case sf::Event::MouseButtonPressed:
            // Button events carry their own position, so the mouse is right even if no move event
            // came before the click.
            s.mouse = {static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)};
            s.input.button_event(button_code_of(event.mouseButton.button), true);
            break;
        case sf::Event::MouseButtonReleased:
            s.mouse = {static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)};
            s.input.button_event(button_code_of(event.mouseButton.button), false);
            break;
        case sf::Event::MouseMoved:
            s.mouse = {static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)};
            break;
        default: break;
        }
    }
}

}  // namespace platform::detail

namespace platform {

// These queries accept any integer: a code outside the valid range, such as -1, answers false.
bool is_key_pressed(int key) { return detail::state().input.key_pressed(key); }
bool is_key_down(int key) { return detail::state().input.key_down(key); }
bool is_key_released(int key) { return detail::state().input.key_released(key); }
bool is_mouse_button_pressed(int button) { return detail::state().input.button_pressed(button); }
bool is_mouse_button_down(int button) { return detail::state().input.button_down(button); }
bool is_mouse_button_released(int button) { return detail::state().input.button_released(button); }
Vector2 get_mouse_position() { return detail::state().mouse; }

}  // namespace platform
