#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_layout.hpp"

using namespace platform;

namespace {

// Every glyph advances 10, except 'W' (20) and '?' (7), so a test can tell
// which glyph a byte became.
float advance(int glyph) {
    if (glyph == 'W' - FIRST_GLYPH_CHAR) return 20.0f;
    if (glyph == '?' - FIRST_GLYPH_CHAR) return 7.0f;
    return 10.0f;
}

Vector2 measure(std::string_view text, float spacing = 2.0f, float scale = 1.0f, float line = 24.0f) {
    return measure_text_layout(text, scale, spacing, line, advance);
}

}  // namespace

TEST(TextLayout, WidthIsAdvancesPlusSpacingBetweenGlyphs) {
    struct Case {
        std::string text;
        float spacing;
        float width;
    };
    const Case cases[] = {
        {"a", 2, 10},           // no spacing after the last glyph
        {"abc", 2, 34},
        {"abc", 0, 30},
        {"aWa", 5, 50},
        {"a b", 2, 34},         // a space is a glyph like any other
        {"", 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(measure(c.text, c.spacing).x, c.width) << c.text;
    }
    EXPECT_FLOAT_EQ(measure("abc", 2, 2.0f).x, 64);  // scale applies to advances, not spacing
}

TEST(TextLayout, LinesGiveWidestWidthAndStackedHeight) {
    EXPECT_EQ(measure("ab\nabcd\na"), (Vector2{46, 72}));
    EXPECT_EQ(measure("abcd\n"), (Vector2{46, 48}));  // a trailing newline adds an empty line
    EXPECT_EQ(measure("\n\n"), (Vector2{0, 72}));
    EXPECT_EQ(measure("a"), (Vector2{10, 24}));
}

TEST(TextLayout, TextEndsAtZeroByteAndOddBytesShowAsQuestionMarks) {
    EXPECT_EQ(measure(std::string_view("ab\0WWW", 6)), measure("ab"));
    // "é" is two bytes of one character; a tab and a stray continuation byte
    // are one unknown character each.
    EXPECT_FLOAT_EQ(measure("\xC3\xA9", 0).x, 7);
    EXPECT_FLOAT_EQ(measure("a\tb", 0).x, 27);
    EXPECT_FLOAT_EQ(measure("\x80", 0).x, 7);
    // A lead byte cut short by the end of the text, or by a plain byte.
    EXPECT_FLOAT_EQ(measure("\xE2\x82", 0).x, 7);
    EXPECT_FLOAT_EQ(measure("\xE2z", 0).x, 17);
}
