/*
 * Pins the exact text that save_text produces, the number and string forms inside it, and the
 * behaviour of the Save record itself. The writer tests start from minimal_save, change a few
 * fields and compare either the whole text or a part cut out of it, such as the one from
 * field_lines. The format tests call format_f32 and format_string_literal directly with tables of
 * inputs. The record tests check that the flag enum, the field table and the members agree, that
 * copies share nothing, and how timestamps are rounded.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "save/save_writer.hpp"

namespace {

// Sets just the fields that the reader requires. The rest keep their defaults, which the writer
// leaves out, so a test that changes one optional field sees one extra line.
Save minimal_save() {
    Save save;
    save.playthrough_start = 1733400000;
    save.level = "alpha.zon";
    save.spawn = "new game";
    return save;
}

// The save text without its fixed first lines and last three lines, to test
// one field's line at a time.
std::string field_lines(const Save& save) {
    const std::string text = save_text(save);
    const std::string head = ".{\n    .playthrough_start = " + std::to_string(save.playthrough_start) + ",\n";
    // The cut is made at the level line, so fields that come later in the table, such as new_game,
    // do not show in the result. With no optional field set before it, the result is empty.
    const std::size_t tail = text.find("    .level = ");
    return text.substr(head.size(), tail - head.size());
}

TEST(SaveWriter, WritesTheWorkedExampleExactly) {
    Save save = minimal_save();
    save.show_anchors = true;
    save.max_health = 4;
    save.speed = 1.2f;
    save.new_game = true;
    // Three entries give one line per entry, each with a trailing comma. Shorter histories stay on
    // a single line.
    save.dialogue_history = {{"Zur", "Hello."}, {"", "..."}, {"Zur", "Ready."}};
    EXPECT_EQ(save_text(save),
              ".{\n"
              "    .playthrough_start = 1733400000,\n"
              "    .show_anchors = true,\n"
              "    .max_health = 4,\n"
              "    .speed = 1.2,\n"
              "    .level = \"alpha.zon\",\n"
              "    .spawn = \"new game\",\n"
              "    .new_game = true,\n"
              "    .dialogue_history = .{\n"
              "        .{ .name = \"Zur\", .text = \"Hello.\" },\n"
              "        .{ .name = \"\", .text = \"...\" },\n"
              "        .{ .name = \"Zur\", .text = \"Ready.\" },\n"
              "    },\n"
              "}");
}

// An empty history still gets its line, although the reader would accept the text without it.
TEST(SaveWriter, LeavesOutDefaultsButAlwaysWritesTheHistory) {
    EXPECT_EQ(save_text(minimal_save()),
              ".{\n"
              "    .playthrough_start = 1733400000,\n"
              "    .level = \"alpha.zon\",\n"
              "    .spawn = \"new game\",\n"
              "    .dialogue_history = .{},\n"
              "}");
}

TEST(SaveWriter, WritesNonDefaultFieldsInTableOrder) {
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Save&);
        const char* lines;
    };
    // The case with two flags sets enable_velocity_storage first, yet show_health is expected
    // first, so order comes from the table and not from assignment. The last case assigns the
    // default values 3 and 1.0 and expects no lines: the writer compares values and does not track
    // what was set.
    const Case cases[] = {
        {[](Save& s) { s.max_health = 0; }, "    .max_health = 0,\n"},
        {[](Save& s) { s.max_health = 255; }, "    .max_health = 255,\n"},
        {[](Save& s) { s.speed = 2.0f; }, "    .speed = 2,\n"},
        {[](Save& s) { s.speed = std::nanf(""); }, "    .speed = nan,\n"},
        {[](Save& s) { s.speed = -0.0f; }, "    .speed = -0.0,\n"},
        {[](Save& s) { s.speed = INFINITY; }, "    .speed = inf,\n"},
        {[](Save& s) { s.speed = 0.5f; }, "    .speed = 0.5,\n"},
        {[](Save& s) { s.enable_velocity_storage = true; s.show_health = true; },
         "    .show_health = true,\n    .enable_velocity_storage = true,\n"},
        {[](Save& s) { s.max_health = 3; s.speed = 1.0f; }, ""},
    };
    for (const Case& c : cases) {
        Save save = minimal_save();
        c.set(save);
        EXPECT_EQ(field_lines(save), c.lines);
    }
}

TEST(SaveWriter, StoryFlagsFollowTheSpawnInTableOrder) {
    Save save = minimal_save();
    // Set in the reverse of table order on purpose, so the expected text shows that the table
    // decides.
    save.alpha_end = true;
    save.tutorial_1 = true;
    const std::string text = save_text(save);
    EXPECT_NE(text.find("    .spawn = \"new game\",\n    .tutorial_1 = true,\n    .alpha_end = true,\n"
                        "    .dialogue_history"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("false"), std::string::npos);
}

TEST(SaveWriter, HistoryLayoutDependsOnItsLength) {
    const HistoryEntry zur{"Zur", "Ready."};
    const HistoryEntry gap{"", "..."};
    struct Case {
        std::vector<HistoryEntry> history;
        const char* line;
    };
    // A single entry has no spaces inside the outer braces, while two entries have them. None and
    // three or more are covered by the exact texts above.
    const Case cases[] = {
        {{zur}, "    .dialogue_history = .{.{ .name = \"Zur\", .text = \"Ready.\" }},\n}"},
        {{zur, gap},
         "    .dialogue_history = .{ .{ .name = \"Zur\", .text = \"Ready.\" }, .{ .name = \"\", .text = \"...\" } },\n}"},
    };
    for (const Case& c : cases) {
        Save save = minimal_save();
        save.dialogue_history = c.history;
        const std::string text = save_text(save);
        // The history is the last field, so cutting from its line to the end also checks the comma
        // and the closing brace.
        EXPECT_EQ(text.substr(text.find("    .dialogue_history")), c.line);
    }
}

TEST(SaveWriter, WritesExtremeStartTimesInFull) {
    // The lowest 64-bit value has no positive counterpart, so code that negates before printing
    // would overflow on it.
    for (std::int64_t start : {std::int64_t{-5}, std::int64_t{0}, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max()}) {
        Save save = minimal_save();
        save.playthrough_start = start;
        const std::string head = ".{\n    .playthrough_start = " + std::to_string(start) + ",\n";
        EXPECT_EQ(save_text(save).substr(0, head.size()), head);
    }
}

TEST(FormatF32, ShortestRoundTripDigitsWithoutExponent) {
    // Digits are the fewest that read back as the same float: 1.2f gives 1.2 although it stores
    // about 1.20000005, while its cube needs all eight digits of 1.7280002. Large values are
    // filled up with zeros, so FLT_MAX is 34028235 followed by 31 zeros. Negative zero keeps its
    // sign, but NaN loses sign and payload.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1"},
        {2.0f, "2"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {0.5f, "0.5"},
        {1.2f, "1.2"},
        {-1.5f, "-1.5"},
        {1.44f, "1.44"},
        {1.2f * 1.2f * 1.2f, "1.7280002"},
        {1.0f / 1.2f, "0.8333333"},
        {1e20f, "100000000000000000000"},
        {1e-10f, "0.0000000001"},
        {123456.79f, "123456.79"},
        {FLT_MAX, "340282350000000000000000000000000000000"},
        {std::numeric_limits<float>::denorm_min(),
         "0.000000000000000000000000000000000000000000001"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {std::nanf(""), "nan"},
        {-std::nanf("0x123"), "nan"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_f32(value), text) << text;
}

TEST(FormatStringLiteral, EscapesControlBytesAndBrokenUtf8) {
    // Each byte of a broken sequence is escaped on its own and scanning goes on at the next byte,
    // so the A after a lone lead byte stays readable. Some well-formed characters, such as U+2028,
    // are escaped as well. The input that starts with a zero byte passes its length, since a plain
    // literal would end there.
    const std::pair<std::string, const char*> cases[] = {
        {"tutorial/1-box.zon", R"("tutorial/1-box.zon")"},
        {"say \"hi\"\nnow", R"("say \"hi\"\nnow")"},
        {"a\rb\tc\\d'e", R"("a\rb\tc\\d'e")"},
        {std::string("\x00\x1b\x7f", 3), R"("\x00\x1b\x7f")"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},                     // valid two-byte character
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},           // valid four-byte character
        {"\xe2\x80\xa8", R"("\xe2\x80\xa8")"},                  // U+2028
        {"\xe2\x80\xa9\xc2\x85\xef\xbb\xbf", R"("\xe2\x80\xa9\xc2\x85\xef\xbb\xbf")"},
        {"\xe9", R"("\xe9")"},                                  // lone lead byte
        {"\xc3\x41", R"("\xc3A")"},                             // missing continuation
        {"\xe2\x82", R"("\xe2\x82")"},                          // cut off by the end
        {"\x80", R"("\x80")"},                                  // stray continuation
        {"\xc0\x80\xe0\x80\xaf", R"("\xc0\x80\xe0\x80\xaf")"},  // overlong forms
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},                  // surrogate
        {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},          // above U+10FFFF
        {"\xf8\xff", R"("\xf8\xff")"},
    };
    for (const auto& [bytes, literal] : cases) EXPECT_EQ(format_string_literal(bytes), literal) << literal;
}

}  // namespace

namespace {

TEST(SaveRecord, FlagsReachTheFieldsOfTheirNames) {
    EXPECT_EQ(save_fields.size(), 82u);
    EXPECT_EQ(save_fields[0].name, "playthrough_start");
    EXPECT_EQ(save_fields[81].name, "dialogue_history");
    for (const SaveFlagName& flag : save_flag_names) {
        // The enum value doubles as the row number in save_fields, so a field inserted into the
        // table must shift the enum in step.
        const auto index = static_cast<std::uint8_t>(flag.flag);
        EXPECT_EQ(save_fields[index].name, flag.name);
        Save save;
        bool_save_field(save, flag.flag) = true;
        // Exactly that field's line appears in the text.
        const std::string text = save_text(save);
        EXPECT_NE(text.find("    ." + std::string(flag.name) + " = true,\n"), std::string::npos) << flag.name;
        // The first and last match being the same means there is just one. The check above has
        // already ruled out that there is none.
        EXPECT_EQ(text.find(" = true"), text.rfind(" = true")) << flag.name;
    }
}

TEST(SaveRecord, CopiesAreDeepAndIndependent) {
    Save original;
    // At 64 characters the text is too long for the small-string buffers of the usual standard
    // libraries, so it lives on the heap, where wrongly shared storage would show.
    original.level = std::string(64, 'L');
    original.dialogue_history = {{"Zur", std::string(64, 't')}};
    Save copy = original;
    copy.level[0] = 'x';
    copy.dialogue_history[0].text[0] = 'x';
    bool_save_field(copy, SaveFlag::gen) = true;
    original = Save{};  // releasing the source leaves the copy whole
    EXPECT_EQ(copy.level, "x" + std::string(63, 'L'));
    EXPECT_EQ(copy.dialogue_history[0].name, "Zur");
    EXPECT_TRUE(copy.gen);
    EXPECT_FALSE(original.gen);
}

TEST(SaveRecord, TimestampsTruncateTowardZero) {
    EXPECT_EQ(timestamp_to_seconds(2'999'999'999), 2);
    // Rounding down would give -2 for minus one and a half seconds; truncation gives -1.
    EXPECT_EQ(timestamp_to_seconds(-1'500'000'000), -1);
    EXPECT_EQ(timestamp_to_seconds(1'733'400'000'000'000'000), 1'733'400'000);
}

}  // namespace
