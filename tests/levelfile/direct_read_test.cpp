// The direct pass over level texts against the full reader: the same Level
// for every text it takes, and every text it must not decide left to the full
// reader. Also the memory a level load holds.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "levelfile/level_file.hpp"
#include "levelfile/notation_number.hpp"
#include "levelfile/text_cursor.hpp"

namespace fs = std::filesystem;

namespace {

std::string level_of(const std::string& entities) { return ".{ .entities = .{ " + entities + " } }"; }
std::string coin_at(const std::string& x, const std::string& y) {
    return ".{ .kind = .{ .coin = .{ .pos = .{ .x = " + x + ", .y = " + y + " } } } }";
}

Level read_full(const std::string& text) {
    ParseDiagnostics diagnostics;
    return read_notation(text, diagnostics, read_level);
}

// Whether the direct pass, which took `text` into `direct`, read what the
// full reader reads. Levels holding nan never compare equal, so those are
// compared once more with every "nan" spelled "inf".
bool same_as_full(std::string text, const Level& direct) {
    const Level full = read_full(text);
    if (direct == full || full == full) return direct == full;
    for (std::size_t at = text.find("nan"); at != std::string::npos; at = text.find("nan", at)) text.replace(at, 3, "inf");
    const std::optional<Level> again = read_level_direct(text);
    return again.has_value() && *again == read_full(text);
}

void expect_same_level(const std::string& text) {
    const std::optional<Level> direct = read_level_direct(text);
    ASSERT_TRUE(direct.has_value()) << "given up: " << text;
    EXPECT_TRUE(same_as_full(text, *direct)) << text;
}

TEST(DirectRead, ReadsTheSameLevelAsTheFullReader) {
    const std::vector<std::string> texts = {
        // Defaults of the entity and of its kind, and fields in any order.
        level_of(".{ .kind = .{ .coin = .{ .pos = .{ .y = 1, .x = 2 } } } }"),
        level_of(".{ .angle_vel = 1.5, .id = 65535, .parent_id = null, .name = null, .vel = .{ .x = -0.0, .y = 3 }, "
                 ".invincible = true, .dead = false, .landing = true, .angle = -inf, .kind = .{ .hazard = .{ "
                 ".pos = .{ .x = 1e3, .y = 2E-2 } } } }"),
        // Integer widths at their edges, and u8 lists and empty literals as strings.
        level_of(".{ .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 1 }, "
                 ".titan_game_value = -128, .hits = 255 } } }, "
                 ".{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 }, .path_i = 18446744073709551615, "
                 ".color = .{ .r = 0, .g = 127, .b = 128, .a = 255 } } } }, "
                 ".{ .name = .{ 104, 105 }, .kind = .{ .spawn = .{ .name = .{}, .pos = .{ .x = 0, .y = 0 } } } }"),
        // Escapes, a multi-line string (with CRLF lines) and comments anywhere.
        ".{ // the level\r\n .entities = .{ .{ .name = \"a\\t\\u{1F600}\\x41\\\"\\\\\", .kind = .{ .spawn = .{ .name =\r\n"
        "    \\\\line one\r\n    // between\r\n    \\\\line two\r\n"
        ", .pos = .{ .x = 0, .y = 0 } } } }, }, }\r\n",
        // A byte-order mark, spacing between every token, trailing commas.
        "\xEF\xBB\xBF .\n{\t. entities\n=\n. {\n. {\n.kind\n=\n.\n{\n.coin = . { .pos = .{.x=1,.y=2,},},},},},}",
        // Unions with and without payloads, enums, optionals, fixed arrays, nesting.
        level_of(".{ .kind = .{ .trigger = .{ .repeatable = true, .conditions = .{ .no_enemies, "
                 ".{ .not = .{ .any = .{ .{ .save_flag = .{ .name = .show_anchors, .value = true } }, "
                 ".{ .no_goals = null }, .{ .name_exists = .{ .name = \"n\", .rect = .{ .x = 1, .y = 2, "
                 ".width = 3, .height = 4 } } } } } } }, .effects = .{ .victory, .{ .set_health = 3 }, "
                 ".{ .script = .new_game }, .{ .land_entity = .{ .name = \"b\", .x = null } }, "
                 ".{ .camera_zoom = 1.25 }, .{ .spawn = .{ .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 1 } } } } } } } } }, "
                 ".{ .kind = .{ .talk_zone = .{ .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .name = \"t\", "
                 ".landings = .{ 150, 350.5 }, .script = .tutorial_1_start, .conditions = .{} } } }, "
                 ".{ .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .nickel, .health = 200 } } }, "
                 ".{ .kind = .{ .rotating_laser = .{ .pos = .{ .x = 0, .y = 0 }, .angle_bounds = .{ -1, 1 } } } }, "
                 ".{ .kind = .{ .switch_laser = .{ .switch_pos = .{ .x = 0, .y = 0 }, .switch_radius = 2, "
                 ".a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 0 }, .delay = 1, .duration = 2, .state = .off } } }, "
                 ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{ .{ .kind = .{ .group = .{ "
                 ".pos = .{ .x = 1, .y = 1 }, .contents = .{} } } } } } } }"),
        // Positions that start in the plain spelling and then leave it.
        level_of(".{ .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2, } } } }, "
                 ".{ .kind = .{ .coin = .{ .pos = .{ .x = 3 , .y = 4 } } } }, "
                 ".{ .kind = .{ .coin = .{ .pos = .{ .x = 5, .y = 6 // six\n } } } }, "
                 ".{ .kind = .{ .coin = .{ .pos = .{ .x = 7, .y = 8 }, .radius = 9 } } }"),
        // Names of sixteen bytes and more, which take more than one block of
        // the name scan.
        level_of(".{ .kind = .{ .malfunctioning_drone = .{ .pos = .{ .x = 0, .y = 0 }, .rect = .{ .x = 0, .y = 0, "
                 ".width = 1, .height = 1 } } } }, .{ .kind = .{ .explosion_trap = .{ .pos = .{ .x = 1, .y = 1 }, "
                 ".explosion_radius = 2 } } }"),
        // Numbers: rounding to f32 of short and long literals, whole numbers
        // past 2^24, exponents at the edge of the short path, and tiny and
        // huge values that still are normal floats.
        level_of(coin_at("0.1", "16777217") + ", " + coin_at("3.4028235e38", "1.17549435e-38") + ", " +
                 coin_at("0.30000001192092896", "123456789012345678901234567890") + ", " +
                 coin_at("9999999e10", "1e-10") + ", " + coin_at("-0.000001", "33554431") + ", " +
                 coin_at("8388608.5", "0.1e1")),
    };
    for (const auto& text : texts) expect_same_level(text);
}

// The fuzz seeds hold levels of many kinds in many spellings: every one the
// full reader takes, the direct pass either takes the same way or gives up.
TEST(DirectRead, AgreesWithTheFullReaderOnTheFuzzSeeds) {
    const char* source = std::getenv("TETHRANE_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TETHRANE_SOURCE_DIR is set by ctest";
    int taken = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(source) / "fuzz" / "seeds")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        const std::optional<Level> direct = read_level_direct(text);
        if (!direct) continue;
        ++taken;
        EXPECT_TRUE(same_as_full(text, *direct)) << entry.path();
    }
    EXPECT_GE(taken, 15);
}

// The game's own levels are what a player waits for: each must take the
// direct pass, not fall back to the slow reader, and read the same.
TEST(DirectRead, TakesEveryShippedLevel) {
    const char* source = std::getenv("TETHRANE_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TETHRANE_SOURCE_DIR is set by ctest";
    int levels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / "levels")) {
        if (entry.path().extension() != ".zon") continue;
        ++levels;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        const std::optional<Level> direct = read_level_direct(text);
        ASSERT_TRUE(direct.has_value()) << "given up: " << entry.path();
        EXPECT_TRUE(same_as_full(text, *direct)) << entry.path();
    }
    EXPECT_EQ(levels, 16);
}

TEST(DirectRead, NanReadsAsNan) {
    const std::optional<Level> level = read_level_direct(level_of(coin_at("nan", "inf")));
    ASSERT_TRUE(level.has_value());
    const Vector2 pos = union_field<Coin>(level->entities[0].kind).pos;
    EXPECT_TRUE(std::isnan(pos.x));
    EXPECT_EQ(pos.y, INFINITY);
}

// Every invalid text, and the valid spellings that only the full reader
// decides, are given up; parse_level_source then answers as the full reader.
TEST(DirectRead, GivesUpWhatOnlyTheFullReaderDecides) {
    const std::vector<std::string> invalid = {
        level_of(".{ .angle = 1, .angle = 2, .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .speed = 1, .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .kind = .{ .coin = .{ .pos = .{ .x = 1 } } } }"),
        level_of(coin_at("-0", "1")),
        level_of(coin_at("01", "1")),
        level_of(coin_at("1.", "1")),
        level_of(coin_at("1.e5", "1")),
        level_of(coin_at("1e", "1")),
        level_of(coin_at("- nan", "1")),
        level_of(coin_at("-%1", "1")),
        level_of(coin_at("1 - 2", "1")),
        level_of(coin_at("(1)", "1")),
        level_of(".{ .id = 65536, .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .name = \"a\\qb\", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .name = \"a\rb\", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .name = \"ab, .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } }, .gate = .{} } }"),
        level_of(".{ .kind = .{ .trigger = .{ .effects = .{ .{ .victory = {} } } } } }"),
        level_of(".{ .kind = .{ .if = .{} } }"),
        level_of(".{ .kind = .{ .malfunctioning_drones = .{ .pos = .{ .x = 0, .y = 0 }, .rect = .{ .x = 0, .y = 0, "
                 ".width = 1, .height = 1 } } } }"),
        level_of(".{ .kind = .coin }"),
        level_of(".{ .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }") + " x",
        level_of(".{ .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }").substr(0, 40),
        ".{ .entities = .{ .{ .x = 1 } }",
    };
    for (const auto& text : invalid) {
        EXPECT_FALSE(read_level_direct(text).has_value()) << text;
        ParseDiagnostics diagnostics;
        EXPECT_THROW(parse_level_source(text, diagnostics), Error) << text;
        EXPECT_FALSE(diagnostics.empty()) << text;
    }
    // Valid, but spelled in ways the direct pass leaves alone.
    std::string deep = coin_at("1", "2");
    for (int i = 0; i < 40; ++i) deep = ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{ " + deep + " } } } }";
    const std::vector<std::string> rare = {
        level_of(coin_at("0x10", "0b1")),
        level_of(coin_at("1_000", "'A'")),
        level_of(coin_at("1e39", "1e-46")),
        level_of(coin_at("1e-40", "0x1.8p1")),
        level_of(".{ .id = 1.0, .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(".{ .@\"kind\" = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } }"),
        level_of(deep),
    };
    for (const auto& text : rare) {
        EXPECT_FALSE(read_level_direct(text).has_value()) << text;
        ParseDiagnostics diagnostics;
        EXPECT_TRUE(parse_level_source(text, diagnostics) == read_full(text)) << text;
    }
}

// A literal as the cursor meets it: alone at the end of the text, where the
// digits are read one by one, or with a field's worth of text after it, where
// they are read sixteen at a time.
std::vector<std::string> as_written(const std::string& literal) {
    return {literal, literal + ", .y = 2 } } } }, .{ .kind"};
}

// The short decimals that skip from_chars must round exactly as the full
// reader does, which converts every literal through its digits.
TEST(DirectRead, ShortDecimalsRoundLikeTheFullReader) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200'000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        std::string literal = std::to_string(1 + random() % 9);
        for (int d = 1; d < digits; ++d) literal += static_cast<char>('0' + random() % 10);
        if (random() % 2 == 0) {
            const std::size_t point = 1 + random() % literal.size();
            if (point < literal.size()) literal.insert(point, ".");
        }
        if (random() % 4 == 0) literal.insert(0, "0.");
        if (random() % 3 == 0) literal += "e" + std::to_string(static_cast<int>(random() % 25) - 12);
        const bool negative = random() % 2 == 0;
        const float full = number_literal_to_f32(literal, negative);
        for (const std::string& written : as_written((negative ? "-" : "") + literal)) {
            TextCursor cursor(written);
            float direct = 0.0f;
            try {
                direct = cursor.f32();
            } catch (const DirectReadRefused&) {
                continue;
            }
            ASSERT_EQ(std::bit_cast<std::uint32_t>(direct), std::bit_cast<std::uint32_t>(full)) << written;
        }
    }
}

// Integers take the same short path: their exact value, and every spelling
// the full reader would not read as that value given up.
TEST(DirectRead, WholeNumbersReadLikeTheFullReader) {
    std::mt19937_64 random(20251217);
    for (int i = 0; i < 50'000; ++i) {
        const std::uint64_t value = random() >> (random() % 64);
        const bool negative = value != 0 && random() % 2 == 0;
        const std::string literal = std::to_string(value);
        for (const std::string& written : as_written((negative ? "-" : "") + literal)) {
            TextCursor cursor(written);
            const TextCursor::Whole whole = cursor.whole();
            ASSERT_EQ(whole.magnitude, value) << written;
            ASSERT_EQ(whole.negative, negative) << written;
        }
    }
    for (const char* refused : {"-0", "00", "012", "1.5", "1e3", "0x10", "12a", "3.", "123456789.5", "9_9"}) {
        for (const std::string& written : as_written(refused)) {
            TextCursor cursor(written);
            EXPECT_THROW(cursor.whole(), DirectReadRefused) << written;
        }
    }
}

// A level's entity list is allocated about once at its final size, and a
// nested list is not sized by the text after it.
TEST(LevelLoadMemory, ListsAreAllocatedNearTheirSize) {
    std::string entities;
    for (int i = 0; i < 3000; ++i) entities += coin_at(std::to_string(i), "1") + ",\n";
    const std::string group = ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{ " +
                              coin_at("1", "2") + " } } } }, ";
    // Paths shorter and longer than the stack gathers at once.
    auto anchor = [](int points) {
        std::string path;
        for (int i = 0; i < points; ++i) path += ".{ .x = " + std::to_string(i) + ", .y = 1 }, ";
        return ".{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 }, .path = .{ " + path + "} } } }, ";
    };
    const std::string text = level_of(group + anchor(3) + anchor(40) + entities);
    const std::optional<Level> level = read_level_direct(text);
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(same_as_full(text, *level));
    EXPECT_LE(level->entities.capacity(), level->entities.size() * 5 / 4);
    EXPECT_LE(union_field<Group>(level->entities[0].kind).contents.capacity(), 4u);
    EXPECT_EQ(union_field<Anchor>(level->entities[1].kind).path.capacity(), 3u);
    EXPECT_EQ(union_field<Anchor>(level->entities[2].kind).path.size(), 40u);
}

TEST(LevelLoadMemory, AFileIsReadIntoABufferOfItsOwnSize) {
    const fs::path path = fs::temp_directory_path() / ("tethrane_small_" + std::to_string(std::random_device{}()));
    std::ofstream(path, std::ios::binary) << level_of(coin_at("1", "2"));
    const std::string text = read_file_prefix(path, max_level_file_bytes);
    fs::remove(path);
    EXPECT_EQ(text, level_of(coin_at("1", "2")));
    EXPECT_LT(text.capacity(), 4096u);
}

}  // namespace
