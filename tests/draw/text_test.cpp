#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/text.hpp"

namespace {

TEST(TextAnchor, PlacesEachOfTheNinePoints) {
    const Vector2 pos{100, 100};
    const Vector2 size{60, 24};
    struct Case {
        TextAnchor anchor;
        Vector2 top_left;
    };
    const Case cases[] = {
        {TextAnchor::top_left, {100, 100}},    {TextAnchor::top_center, {70, 100}},
        {TextAnchor::top_right, {40, 100}},    {TextAnchor::middle_left, {100, 88}},
        {TextAnchor::center, {70, 88}},        {TextAnchor::middle_right, {40, 88}},
        {TextAnchor::bottom_left, {100, 76}},  {TextAnchor::bottom_center, {70, 76}},
        {TextAnchor::bottom_right, {40, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const Vector2 tl = anchor_text_position(pos, c.anchor, size);
        EXPECT_FLOAT_EQ(tl.x, c.top_left.x);
        EXPECT_FLOAT_EQ(tl.y, c.top_left.y);
    }
    // With a background the box grows by 4 each way: 64 by 28 at (68, 72).
    const Vector2 boxed = anchor_text_position(pos, TextAnchor::bottom_center, {64, 28});
    EXPECT_FLOAT_EQ(boxed.x, 68);
    EXPECT_FLOAT_EQ(boxed.y, 72);
}

// A stand-in font: every byte is 10 pixels wide.
float ten_per_byte(std::string_view line) { return 10.0f * static_cast<float>(line.size()); }

TEST(WrapText, BreaksAtSpacesBeforeTheLineReachesTheWidth) {
    struct Case {
        const char* text;
        float max_width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 1000, "aaa bbb ccc"},
        {"aaa bbb ccc", 71, "aaa bbb\nccc"},
        // A line exactly as wide as the limit is wrapped too: the test is >=.
        {"aaa bbb ccc", 70, "aaa\nbbb\nccc"},
        // No spaces: nothing to do, however long.
        {"abcdefghijklmnop", 30, "abcdefghijklmnop"},
        // A first word wider than the limit stays whole; the next word starts a new line.
        {"abcdefgh ij kl", 51, "abcdefgh\nij kl"},
        // Two spaces make an empty word that can carry the break.
        {"aa  bb", 45, "aa \nbb"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        wrap_text_by(text, c.max_width, ten_per_byte);
        EXPECT_EQ(text, c.wrapped);
    }
}

TEST(WrapText, MeasuresOnlyTheGrowingLine) {
    std::vector<std::string> measured;
    std::string text = "one two three four";
    wrap_text_by(text, 101, [&](std::string_view line) {
        measured.emplace_back(line);
        return ten_per_byte(line);
    });
    EXPECT_EQ(text, "one two\nthree four");
    EXPECT_EQ(measured, (std::vector<std::string>{"one", "one two", "one two three", "three four"}));
}

TEST(FontCache, LoadsAndLogsEachSizeOnce) {
    std::vector<int> loaded;
    FontCache cache([&](int size) {
        loaded.push_back(size);
        return platform::Font{};
    });
    testing::internal::CaptureStderr();
    for (int size : {128, 32, 128, 32, 36, 32}) cache.get(size);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, (std::vector<int>{128, 32, 36}));
    EXPECT_EQ(log, "loading font size 128\nloading font size 32\nloading font size 36\n");
}

}  // namespace
