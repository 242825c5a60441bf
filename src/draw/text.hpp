// Text drawing, measuring and word wrapping. Every text of the game goes
// through here, in the one embedded font at a pixel size, with a letter
// spacing of 2 pixels. Fonts are rasterised lazily per size and kept.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/platform.hpp"
#include "core/values.hpp"

inline constexpr float text_spacing = 2.0f;

// Which of nine points of a text's box lands on the given position:
// row * 3 + column.
enum class TextAnchor : std::uint8_t {
    top_left = 0,
    top_center = 1,
    top_right = 2,
    middle_left = 3,
    center = 4,
    middle_right = 5,
    bottom_left = 6,
    bottom_center = 7,
    bottom_right = 8,
};

struct TextStyle {
    // A filled box 4 pixels larger than the text, the text inset by 2.
    std::optional<Color> background;
    // Four copies of the text offset by one pixel left, right, up and down.
    std::optional<Color> outline;
};

inline constexpr TextStyle plain_style{};
// Black-on-white boxes: prompts and speech bubbles.
inline constexpr TextStyle white_box{WHITE, std::nullopt};

// The top-left corner for a box of the given size whose anchor point lies on pos.
Vector2 anchor_text_position(Vector2 pos, TextAnchor anchor, Vector2 size);

Vector2 measure_text(std::string_view text, int size);
void draw_text(std::string_view text, Vector2 pos, TextAnchor anchor, int size, Color color,
               const TextStyle& style);

// Word-wraps in place: some single spaces become '\n', nothing else changes,
// so the text keeps its length. A word is never broken, even when it alone is
// wider than max_width. measure_width gives the pixel width of a stretch of text.
void wrap_text_by(std::string& text, float max_width,
                  const std::function<float(std::string_view)>& measure_width);
void wrap_text(std::string& text, float max_width, int size);

// Fonts by pixel size. Each size is logged ("loading font size N") and loaded
// once, the first time it is asked for, and then kept for the rest of the run.
class FontCache {
public:
    using Loader = std::function<platform::Font(int size)>;
    explicit FontCache(Loader loader) : loader_(std::move(loader)) {}
    const platform::Font& get(int size);

private:
    Loader loader_;
    std::unordered_map<std::int32_t, platform::Font> fonts_;
};

// The game's cache over the given TrueType bytes (kept, not copied: the
// embedded font lives as long as the program); starts empty.
void init_fonts(std::span<const unsigned char> truetype);
// Stops the program with "OOM" when the cache cannot grow.
const platform::Font& get_font(int size);
void log_loading_font(int size);
