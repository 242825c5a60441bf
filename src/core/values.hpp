// Plain value types shared by every layer. Nothing here touches the graphics
// library, so the world, level-file and save code can use them without a display.
#pragma once

#include <cstdint>

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// screen = rotate((world - target) * zoom, rotation degrees) + offset
struct Camera2D {
    Vector2 offset;
    Vector2 target;
    float rotation = 0.0f;
    float zoom = 1.0f;
};

inline constexpr Color YELLOW{253, 249, 0, 255};
inline constexpr Color GREEN{0, 228, 48, 255};
inline constexpr Color RED{230, 41, 55, 255};
inline constexpr Color GRAY{130, 130, 130, 255};
inline constexpr Color ORANGE{255, 161, 0, 255};
inline constexpr Color PURPLE{200, 122, 255, 255};
inline constexpr Color WHITE{255, 255, 255, 255};
inline constexpr Color BLACK{0, 0, 0, 255};
