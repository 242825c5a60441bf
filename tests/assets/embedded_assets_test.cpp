// The drawing code places every sprite by its pixel size and the texture
// loader expects 8-bit RGBA PNGs, so a picture saved at the wrong size or in
// another colour format would silently misplace or miscolour the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "embedded_assets.hpp"

namespace {

struct Picture {
    std::string_view name;
    std::uint32_t width;
    std::uint32_t height;
};

constexpr Picture pictures[] = {
    {"player", 70, 75},        {"laser", 96, 96},          {"bomber", 120, 96},
    {"spinner", 96, 96},       {"asteroid", 79, 87},       {"launch_pad", 1000, 100},
    {"chaser_body", 200, 216}, {"chaser_arm", 200, 216},   {"beta", 500, 500},
    {"gamma", 300, 300},       {"electro_orb", 36, 58},    {"repair_station", 200, 200},
    {"alpha", 500, 500},       {"anchor", 29, 29},         {"grace_tool", 30, 60},
    {"silica", 50, 107},       {"nickel", 70, 77},         {"ferro", 100, 70},
    {"rubid", 70, 65},         {"speaker", 100, 100},      {"grace", 70, 110},
    {"cobalt", 82, 83},        {"neon", 88, 46},           {"gen", 69, 69},
    {"lith", 90, 70},          {"mercury", 80, 54},        {"zinc", 68, 82},
    {"thori", 78, 83},         {"titan", 50, 71},          {"velocity_battery", 40, 40},
    {"transmit_hub", 900, 1300},
};

constexpr std::string_view font_name = "IBMPlexSans-Regular.ttf";

std::uint32_t read_be32(std::span<const unsigned char> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

bool has_chunk(std::span<const unsigned char> png, std::string_view type) {
    // Walk the chunk list from the signature on; stop at a length that runs
    // past the end rather than trusting it.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = read_be32(png, at);
        if (std::string_view(reinterpret_cast<const char*>(png.data() + at + 4), 4) == type) {
            return true;
        }
        if (length > png.size() - at - 12) {
            return false;
        }
        at += 12 + std::size_t{length};
    }
    return false;
}

TEST(EmbeddedAssets, EveryPictureIsAnRgbaPngOfItsDrawnSize) {
    constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(std::string(picture.name));
        const auto png = embedded_asset(std::string(picture.name) + ".png");
        ASSERT_GE(png.size(), 33u);
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
        // The first chunk must be the 13-byte IHDR.
        EXPECT_EQ(read_be32(png, 8), 13u);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(png.data() + 12), 4), "IHDR");
        EXPECT_EQ(read_be32(png, 16), picture.width);
        EXPECT_EQ(read_be32(png, 20), picture.height);
        EXPECT_EQ(int{png[24]}, 8) << "bit depth";
        EXPECT_EQ(int{png[25]}, 6) << "colour type (RGBA)";
        EXPECT_EQ(int{png[28]}, 0) << "interlace";
        EXPECT_TRUE(has_chunk(png, "IDAT"));
        EXPECT_TRUE(has_chunk(png, "IEND"));
    }
}

TEST(EmbeddedAssets, FontIsATrueTypeFile) {
    const auto font = embedded_asset(font_name);
    ASSERT_GE(font.size(), 12u);
    // sfnt version 1.0: a font with TrueType outlines.
    EXPECT_EQ(read_be32(font, 0), 0x00010000u);
    // The table directory must fit in the file.
    const std::size_t tables = (std::size_t{font[4]} << 8) | font[5];
    EXPECT_GT(tables, 0u);
    EXPECT_LE(12 + 16 * tables, font.size());
}

TEST(EmbeddedAssets, NothingElseIsEmbedded) {
    std::set<std::string> expected{std::string(font_name)};
    for (const Picture& picture : pictures) {
        expected.insert(std::string(picture.name) + ".png");
    }
    std::set<std::string> actual;
    for (std::string_view name : embedded_asset_names()) {
        actual.insert(std::string(name));
        EXPECT_FALSE(embedded_asset(name).empty()) << name;
    }
    EXPECT_EQ(actual, expected);
}

TEST(EmbeddedAssetsDeathTest, UnknownNameStops) {
    // Near misses of real names: a folder, a missing extension, other case.
    for (std::string_view name : {"images/player.png", "player", "Player.png", ""}) {
        EXPECT_DEATH(embedded_asset(name), "unknown embedded asset") << name;
    }
}

}  // namespace
