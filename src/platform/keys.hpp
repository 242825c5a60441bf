// Numeric key and mouse-button codes. Kept free of the graphics library so
// the world and its tests can name keys without a display.
#pragma once

namespace platform {

// Gives keys and mouse buttons the small integers that InputState uses as array indexes and that
// the input queries take. Keys that print a character have its ASCII code, with letters in upper
// case, while the other named keys start at 256, above any single byte. Two keys must not share a
// code, or they would share their state. The runs of letters, digits, function keys and keypad
// digits must stay unbroken, because key_code_of adds an offset to the first of each.
inline constexpr int KEY_NULL = 0;
inline constexpr int KEY_APOSTROPHE = 39;
inline constexpr int KEY_COMMA = 44;
inline constexpr int KEY_SPACE = 32;
inline constexpr int KEY_MINUS = 45;
inline constexpr int KEY_PERIOD = 46;
inline constexpr int KEY_SLASH = 47;
inline constexpr int KEY_ZERO = 48;  // '0'..'9' are 48..57
inline constexpr int KEY_ONE = 49;
inline constexpr int KEY_TWO = 50;
inline constexpr int KEY_THREE = 51;
inline constexpr int KEY_FOUR = 52;
inline constexpr int KEY_FIVE = 53;
inline constexpr int KEY_SIX = 54;
inline constexpr int KEY_SEVEN = 55;
inline constexpr int KEY_EIGHT = 56;
inline constexpr int KEY_NINE = 57;
inline constexpr int KEY_SEMICOLON = 59;
inline constexpr int KEY_EQUAL = 61;
// Shift does not alter these codes: the A key is 65 with or without it, and 'a' (97) names no key
// here.
inline constexpr int KEY_A = 65;  // 'A'..'Z' are 65..90
inline constexpr int KEY_B = 66;
inline constexpr int KEY_C = 67;
inline constexpr int KEY_D = 68;
inline constexpr int KEY_E = 69;
inline constexpr int KEY_F = 70;
inline constexpr int KEY_G = 71;
inline constexpr int KEY_H = 72;
inline constexpr int KEY_I = 73;
inline constexpr int KEY_J = 74;
inline constexpr int KEY_K = 75;
inline constexpr int KEY_L = 76;
inline constexpr int KEY_M = 77;
inline constexpr int KEY_N = 78;
inline constexpr int KEY_O = 79;
inline constexpr int KEY_P = 80;
inline constexpr int KEY_Q = 81;
inline constexpr int KEY_R = 82;
inline constexpr int KEY_S = 83;
inline constexpr int KEY_T = 84;
inline constexpr int KEY_U = 85;
inline constexpr int KEY_V = 86;
inline constexpr int KEY_W = 87;
inline constexpr int KEY_X = 88;
inline constexpr int KEY_Y = 89;
inline constexpr int KEY_Z = 90;
inline constexpr int KEY_LEFT_BRACKET = 91;
inline constexpr int KEY_BACKSLASH = 92;
inline constexpr int KEY_RIGHT_BRACKET = 93;
inline constexpr int KEY_GRAVE = 96;
inline constexpr int KEY_ESCAPE = 256;
inline constexpr int KEY_ENTER = 257;
inline constexpr int KEY_TAB = 258;
inline constexpr int KEY_BACKSPACE = 259;
inline constexpr int KEY_INSERT = 260;
inline constexpr int KEY_DELETE = 261;
inline constexpr int KEY_RIGHT = 262;
inline constexpr int KEY_LEFT = 263;
inline constexpr int KEY_DOWN = 264;
inline constexpr int KEY_UP = 265;
inline constexpr int KEY_PAGE_UP = 266;
inline constexpr int KEY_PAGE_DOWN = 267;
inline constexpr int KEY_HOME = 268;
inline constexpr int KEY_END = 269;
inline constexpr int KEY_PAUSE = 284;
// The keys between F1 and F12 are reached by offset: F5 is 290 + 4 = 294.
inline constexpr int KEY_F1 = 290;  // F1..F12 are 290..301
inline constexpr int KEY_F12 = 301;
// Separate from the top row: digit 3 is 323 here and 51 there, so code that accepts either must
// test both.
inline constexpr int KEY_KP_0 = 320;  // keypad 0..9 are 320..329
// Left and right modifiers have their own codes as well; there is none that means either side.
inline constexpr int KEY_LEFT_SHIFT = 340;
inline constexpr int KEY_LEFT_CONTROL = 341;
inline constexpr int KEY_LEFT_ALT = 342;
inline constexpr int KEY_RIGHT_SHIFT = 344;
inline constexpr int KEY_RIGHT_CONTROL = 345;
inline constexpr int KEY_RIGHT_ALT = 346;

// Every key code lies below this bound.
inline constexpr int KEY_CODE_LIMIT = 512;

inline constexpr int MOUSE_BUTTON_LEFT = 0;
inline constexpr int MOUSE_BUTTON_RIGHT = 1;
inline constexpr int MOUSE_BUTTON_MIDDLE = 2;
// One past the highest button code, and the size of InputState's button arrays. A further button
// needs this raised and a case in button_code_of.
inline constexpr int MOUSE_BUTTON_LIMIT = 3;

}  // namespace platform
