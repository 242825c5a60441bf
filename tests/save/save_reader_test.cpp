/*
 * Checks that save text turns into the right Save and that broken text gives an exact report. The
 * text tests go through parsed, which records a failure if the text does not read, or through
 * report_of, whose result is compared with lines built by error_line. The round-trip tests write a
 * Save with save_text, parse it again and hand both records to expect_same_save, with RandomSaves
 * as a source of odd values. The file tests put files under a TempFolder and call read_save_file,
 * capturing standard error because its report goes there.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "levelfile/reader.hpp"
#include "core/error.hpp"
#include "save/save_reader.hpp"
#include "save/save_writer.hpp"
#include "save/saves_folder.hpp"
#include "temp_folder.hpp"

namespace {

// These three fields have no default, so a text without them is refused. The braces are left to
// the tests, which put further fields before or after, and the text stays on one line so that
// columns can be counted.
const std::string required_fields = R"(.playthrough_start = 1700000000, .level = "alpha.zon", .spawn = "new game")";

// The report that a text gets, without colour; empty when it reads.
std::string report_of(const std::string& text) {
    // Declared outside the try block because the handler still needs what the parser recorded
    // before it threw.
    ParseDiagnostics diagnostics;
    try {
        parse_save(text, diagnostics);
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "InvalidNotation");
        return format_parse_failure(diagnostics, "parsing save", false);
    }
    return "";
}

// A text that does not read is recorded as a failure, but the test goes on with a default Save, so
// expressions such as parsed(...).speed still work. An ASSERT macro would not compile here, since
// it returns void.
Save parsed(const std::string& text) {
    ParseDiagnostics diagnostics;
    try {
        return parse_save(text, diagnostics);
    } catch (const Error&) {
        ADD_FAILURE() << "did not read: " << text << "\n" << format_parse_failure(diagnostics, "parsing save", false);
        return {};
    }
}

// The line number is fixed at 1, so this fits single-line texts only. Columns count from 1, and
// tests that expect a note append it themselves.
std::string error_line(int column, const std::string& message) {
    return "error: parsing save:1:" + std::to_string(column) + ": error: " + message + "\n";
}

TEST(SaveReader, FieldsLeftOutTakeTheirDefaults) {
    const Save save = parsed(".{ " + required_fields + " }");
    EXPECT_EQ(save.playthrough_start, 1700000000);
    EXPECT_EQ(save.level, "alpha.zon");
    EXPECT_EQ(save.spawn, "new game");
    EXPECT_EQ(save.max_health, 3);
    EXPECT_EQ(save.speed, 1.0f);
    EXPECT_TRUE(save.dialogue_history.empty());
    for (const SaveFlagName& flag : save_flag_names) EXPECT_FALSE(bool_save_field(save, flag.flag)) << flag.name;
}

TEST(SaveReader, ReadsValuesByTheirFieldTypes) {
    // Exponent form is accepted for an integer field when the value is whole: 1.7e9 gives
    // 1700000000, while 1.5 is refused in the next test.
    EXPECT_EQ(parsed(R"(.{ .level = "a", .spawn = "b", .playthrough_start = 1.7e9 })").playthrough_start, 1700000000);
    EXPECT_EQ(parsed(R"(.{ .level = "a", .spawn = "b", .playthrough_start = -5 })").playthrough_start, -5);
    EXPECT_EQ(parsed(".{ " + required_fields + ", .speed = 2 }").speed, 2.0f);
    EXPECT_EQ(parsed(".{ " + required_fields + ", .max_health = 255 }").max_health, 255);
    EXPECT_TRUE(parsed(".{ " + required_fields + ", .gen = true }").gen);
    const Save save = parsed(".{ " + required_fields +
                             R"(, .dialogue_history = .{ .{ .name = "Zur", .text = "hi" }, .{ .name = "", .text = "..." } } })");
    // Ends the test if the size is wrong, since the lines below would index past the end.
    ASSERT_EQ(save.dialogue_history.size(), 2u);
    EXPECT_EQ(save.dialogue_history[0], (HistoryEntry{"Zur", "hi"}));
    EXPECT_EQ(save.dialogue_history[1], (HistoryEntry{"", "..."}));
    EXPECT_EQ(save.dialogue_history[0].name.c_str()[3], '\0');
}

TEST(SaveReader, ReportsTheFirstProblemOfARecord) {
    const std::string prefix = ".{ " + required_fields + ", ";  // 79 bytes
    // With 79 bytes of prefix the dot of the next field is at column 80. In ".max_health = 256"
    // the name with its dot takes 11 bytes and the equals sign with its spaces 3, so the value is
    // expected at 80 + 14 = 94.
    const int at = static_cast<int>(prefix.size()) + 1;          // column of the next field
    // A wrong plain value is reported at its first character, a wrong record at its brace, an
    // unknown field at its name after the dot, and an absent field at the opening brace, hence
    // column 2 for ".{}". One problem is reported even when there are several: the text with 1.5
    // also lacks level and spawn, but only the value is named.
    const std::pair<std::string, std::string> cases[] = {
        {".{}", error_line(2, "missing required field playthrough_start")},
        {".{ .playthrough_start = 1 }", error_line(2, "missing required field level")},
        {".{ .playthrough_start = 1, .level = \"a\" }", error_line(2, "missing required field spawn")},
        {R"(.{ .playthrough_start = 1.5 })", error_line(25, "type 'i64' cannot represent value")},
        {R"(.{ .playthrough_start = "1700000000" })", error_line(25, "expected type 'i64'")},
        {R"(.{ .playthrough_start = 9223372036854775808 })", error_line(25, "type 'i64' cannot represent value")},
        {prefix + ".max_health = 256 }", error_line(at + 14, "type 'u8' cannot represent value")},
        {prefix + ".show_health = 1 }", error_line(at + 15, "expected type 'bool'")},
        {prefix + ".speed = true }", error_line(at + 9, "expected type 'f32'")},
        {R"(.{ .playthrough_start = 1, .level = 1 })", error_line(37, "expected string")},
        {prefix + ".dialogue_history = \"hello\" }", error_line(at + 20, "expected array")},
        {prefix + ".dialogue_history = .{ .name = \"a\", .text = \"b\" } }", error_line(at + 21, "expected array")},
        {prefix + ".dialogue_history = .{ .{ .text = \"x\" } } }", error_line(at + 24, "missing required field name")},
        {prefix + ".dialogue_history = .{ .{} } }", error_line(at + 24, "missing required field name")},
        {prefix + ".dialogue_history = .{ .{ .name = \"a\" } } }", error_line(at + 24, "missing required field text")},
        {prefix + ".dialogue_history = .{ .{ \"a\", \"b\" } } }", error_line(at + 24, "expected struct")},
        {prefix + ".dialogue_history = .{ .{ .name = \"a\", .text = \"b\", .time = 1 } } }",
         error_line(at + 53, "unexpected field 'time'") + "parsing save:1:" + std::to_string(at + 53) +
             ": note: supported: 'name', 'text'\n"},
        {"5", error_line(1, "expected struct")},
    };
    for (const auto& [text, report] : cases) EXPECT_EQ(report_of(text), report) << text;
}

TEST(SaveReader, AnUnknownFieldListsAllEightyTwoNamesInFileOrder) {
    const std::string report = report_of(".{ .show_fps = true, " + required_fields + " }");
    const std::string head = error_line(5, "unexpected field 'show_fps'") +
                             "parsing save:1:5: note: supported: 'playthrough_start', 'show_anchors', "
                             "'show_trajectory_preview', 'show_jump_prompt', 'show_health', 'max_health', "
                             "'enable_distance_control', 'enable_velocity_storage', 'speed', 'level', 'spawn', "
                             "'new_game', 'tutorial_1', ";
    EXPECT_EQ(report.substr(0, head.size()), head);
    const std::string tail = "'alpha_start', 'alpha_end', 'dialogue_history'\n";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
    // The 82 supported names have two quotes each and the rejected name adds two more, 166 in all.
    // A field added to the record changes this count.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\''), 2 * 82 + 2);
}

TEST(SaveReader, RepeatedFieldsAndBrokenSyntaxAreReportedBeforeAnyValue) {
    // The first gen also has a value of the wrong type, yet the duplicate is what gets reported.
    // The error points to the first gen at column 5 and the note to the second at column 15.
    EXPECT_EQ(report_of(".{ .gen = 5, .gen = true }"),
              error_line(5, "duplicate struct field name") + "parsing save:1:15: note: duplicate name here\n");
    EXPECT_EQ(report_of("").rfind("error: parsing save:1:1: error: ", 0), 0u);
}

// A Save equal to another field by field; NaN speeds count as equal, and the
// sign of zero counts.
void expect_same_save(const Save& a, const Save& b) {
    // Each row holds a pointer to a member, and visit calls the lambda with its real type, so a
    // field added to the table is compared without a change here.
    for (const SaveField& field : save_fields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(a.*member)>;
                if constexpr (std::is_same_v<T, float>) {
                    // Comparing with == would take 0.0 and -0.0 for the same value, so the bits
                    // are compared. NaN needs its own check because the writer puts plain nan even
                    // for a negative one, which drops sign and payload.
                    const bool same = (std::isnan(a.*member) && std::isnan(b.*member)) ||
                                      std::bit_cast<std::uint32_t>(a.*member) == std::bit_cast<std::uint32_t>(b.*member);
                    EXPECT_TRUE(same) << field.name << ": " << a.*member << " vs " << b.*member;
                } else {
                    EXPECT_TRUE(a.*member == b.*member) << field.name;
                }
            },
            field.member);
    }
}

// Gives a repeatable series of saves from one seed. All draws come from the same engine in a fixed
// order, so adding or moving one changes the saves that follow.
class RandomSaves {
public:
    explicit RandomSaves(std::uint64_t seed) : rng_(seed) {}

    Save next() {
        Save save;
        save.playthrough_start = pick<std::int64_t>({std::numeric_limits<std::int64_t>::min(),
                                                     std::numeric_limits<std::int64_t>::max(), 0, -1,
                                                     static_cast<std::int64_t>(rng_())});
        for (const SaveFlagName& flag : save_flag_names) bool_save_field(save, flag.flag) = rng_() % 2 == 0;
        save.max_health = static_cast<std::uint8_t>(rng_());
        // Random bit patterns, unlike random numbers in a range, also reach subnormals and NaNs
        // with other payloads. The listed 1.0f is the default, which the writer leaves out and the
        // reader must fill in again.
        save.speed = pick<float>({std::nanf(""), -std::nanf("7"), INFINITY, -INFINITY, -0.0f, 0.0f, 1.0f, 1e20f,
                                  std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                                  std::bit_cast<float>(static_cast<std::uint32_t>(rng_())),
                                  std::bit_cast<float>(static_cast<std::uint32_t>(rng_()))});
        save.level = bytes();
        save.spawn = bytes();
        // About five times in six the length is 0 to 3, which reaches the writer's separate
        // layouts for none, one, two and three entries. Otherwise it is 0 to 49.
        save.dialogue_history.resize(rng_() % 6 == 0 ? rng_() % 50 : rng_() % 4);
        for (HistoryEntry& entry : save.dialogue_history) entry = {bytes(), bytes()};
        return save;
    }

private:
    template <class T>
    T pick(std::initializer_list<T> values) {
        // The list must not be empty, or the remainder would divide by zero.
        return values.begin()[rng_() % values.size()];
    }
    std::string bytes() {
        std::string s(rng_() % 24, '\0');
        for (char& c : s) c = static_cast<char>(rng_());
        // Some runs of valid multi-byte characters among the random bytes.
        if (rng_() % 3 == 0) s += "\xc3\xa9\xe2\x80\xa8\xf0\x9f\x98\x80\xef\xbb\xbf";
        return s;
    }
    std::mt19937_64 rng_;
};

TEST(SaveRoundTrip, TextReadsBackAsTheSameSave) {
    Save every_byte;
    every_byte.playthrough_start = 1;
    // The counter is an int because an 8-bit one could never reach 256. Byte 0 is included, so
    // neither side may stop at a NUL.
    for (int b = 0; b < 256; ++b) every_byte.level += static_cast<char>(b);
    every_byte.spawn = every_byte.level;
    every_byte.dialogue_history = {{every_byte.level, every_byte.level}};
    expect_same_save(parsed(save_text(every_byte)), every_byte);

    RandomSaves saves(20241217);
    for (int i = 0; i < 400; ++i) {
        const Save save = saves.next();
        const std::string text = save_text(save);
        SCOPED_TRACE(text);
        expect_same_save(parsed(text), save);
        // Stops at the first save that fails, to keep the log short. A failure in the every_byte
        // check above counts too and ends the loop after one round.
        if (HasFailure()) break;
    }
}

TEST(SaveRoundTrip, EveryFloatFormReadsBack) {
    // Powers of two across the whole exponent range, and their neighbours.
    for (int e = -149; e <= 127; ++e) {
        const float v = std::ldexp(1.0f, e);
        // At exponent -149 the neighbour toward zero is 0.0 itself, and at 0 the value is 1.0,
        // which the writer omits as the default.
        for (float f : {v, std::nextafter(v, 0.0f), std::nextafter(v, INFINITY), -v}) {
            Save save;
            save.speed = f;
            save.level = save.spawn = "x";
            const Save back = parsed(save_text(save));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back.speed), std::bit_cast<std::uint32_t>(f)) << format_f32(f);
        }
    }
}

TEST(ReadSaveFile, ReadsTheFirstMebibyteOnly) {
    TempFolder temp;
    // A valid save that ends just before the limit, then bytes that would not parse.
    std::string text = ".{ " + required_fields + " }";
    // The record is 79 bytes long, so 1,048,497 spaces fill it up to the limit exactly.
    text += std::string(1'048'576 - text.size(), ' ');
    write_whole_file(temp.saves() / "1", text + "}}} not a save");
    EXPECT_EQ(read_save_file(temp.path, "1").playthrough_start, 1700000000);

    // A record that closes only after the limit.
    std::string long_text = ".{ " + required_fields + ", .dialogue_history = .{ .{ .name = \"\", .text = \"";
    // The run of letters alone is as long as the limit, so the closing quote and braces fall past
    // it and the string is cut off.
    long_text += std::string(1'048'576, 'a') + "\" } } }";
    write_whole_file(temp.saves() / "2", long_text);
    // Capture has to start before the call and end with GetCapturedStderr, because GoogleTest
    // allows one capture of a stream at a time.
    testing::internal::CaptureStderr();
    EXPECT_THROW(read_save_file(temp.path, "2"), Error);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("error: parsing save:1:", 0), 0u);
}

TEST(ReadSaveFile, ReportsABrokenSaveOnStandardErrorAndThrows) {
    TempFolder temp;
    // The unknown name follows four spaces and a dot on the third line, so it is reported at 3:6.
    // It wins over the absent level and spawn.
    write_whole_file(temp.saves() / "9", ".{\n    .playthrough_start = 9,\n    .show_fps = true,\n}");
    testing::internal::CaptureStderr();
    try {
        read_save_file(temp.path, "9");
        ADD_FAILURE() << "read a broken save";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "InvalidNotation");
    }
    const std::string report = testing::internal::GetCapturedStderr();
    const std::string head = "error: parsing save:3:6: error: unexpected field 'show_fps'\nparsing save:3:6: note: supported: ";
    EXPECT_EQ(report.substr(0, head.size()), head);
}

TEST(ReadSaveFile, MissingFilesAndNamesOutsideTheFolderAreErrors) {
    TempFolder temp;
    // In a plain path join, ".." climbs out of the folder and an absolute name replaces it
    // altogether. Each name here has to end in an Error; another exception type fails the test.
    for (const char* name : {"404", "", "..", "../saves/1", "/etc/passwd"}) {
        EXPECT_THROW(read_save_file(temp.path, name), Error) << name;
    }
}

}  // namespace
