// How a text's bytes become glyphs and lines, shared by drawing and measuring
// so the two can never disagree. Free of the graphics library.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/values.hpp"

namespace platform {

inline constexpr int FIRST_GLYPH_CHAR = 32;  // ' '
inline constexpr int GLYPH_COUNT = 95;       // ' ' .. '~'
inline constexpr int NEWLINE_GLYPH = -1;

// Glyph index of a printable ASCII character; anything else shows as '?'.
inline int glyph_index_of(unsigned char c) {
    if (c >= FIRST_GLYPH_CHAR && c < FIRST_GLYPH_CHAR + GLYPH_COUNT) return c - FIRST_GLYPH_CHAR;
    return '?' - FIRST_GLYPH_CHAR;
}

// Calls visit(glyph index) for each character of the text, or
// visit(NEWLINE_GLYPH) for '\n'. The text stops at its first zero byte. A
// multi-byte UTF-8 sequence is one character.
template <class Visit>
void for_each_glyph(std::string_view text, Visit&& visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return;
        ++i;
        if (c == '\n') {
            visit(NEWLINE_GLYPH);
            continue;
        }
        if (c >= 0xC0) {
            const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            for (std::size_t k = 0; k < extra && i < text.size(); ++k) {
                const auto next = static_cast<unsigned char>(text[i]);
                if ((next & 0xC0) != 0x80) break;
                ++i;
            }
        }
        visit(glyph_index_of(c));
    }
}

// Width of the widest line (advances times scale, plus spacing between
// glyphs, none after a line's last glyph) and line_height times the number
// of lines. advance(glyph index) is the unscaled advance.
template <class Advance>
Vector2 measure_text_layout(std::string_view text, float scale, float spacing, float line_height,
                            Advance&& advance) {
    float widest = 0.0f;
    float line = 0.0f;
    int glyphs_on_line = 0;
    int lines = 1;
    auto end_line = [&] {
        if (glyphs_on_line > 0) {
            line += spacing * static_cast<float>(glyphs_on_line - 1);
            if (line > widest) widest = line;
        }
        line = 0.0f;
        glyphs_on_line = 0;
    };
    for_each_glyph(text, [&](int g) {
        if (g == NEWLINE_GLYPH) {
            end_line();
            ++lines;
            return;
        }
        line += advance(g) * scale;
        ++glyphs_on_line;
    });
    end_line();
    return {widest, line_height * static_cast<float>(lines)};
}

}  // namespace platform
