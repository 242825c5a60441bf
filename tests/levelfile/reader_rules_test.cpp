// The typed-reading rules, each tested once on a probe record that has one
// field of every kind of type, plus the error report's exact format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "levelfile/level_file.hpp"
#include "levelfile/reader.hpp"

namespace {

// The order of the enumerators matches the order of the names in read_mode's schema, which is also
// the order in which a refusal's note lists them: 'alpha', 'beta'.
enum class Mode : std::uint8_t { alpha, beta };
// The payload of a tag that carries no data. Two of them are equal unconditionally, and the
// operator has to exist because == on a std::variant compares the alternatives held, as the
// State(Off{}) checks below do.
struct Off {
    friend bool operator==(Off, Off) { return true; }
};
using State = std::variant<Off, float>;

// The schema is a function-local static, built on the first call and shared by later ones. It is
// given names only, so a renamed or reordered enumerator has to be changed in this list as well.
Mode read_mode(ReadContext& ctx, Value v) {
    static const EnumSchema<Mode> schema{"alpha", "beta"};
    return read_enum(ctx, v, schema);
}

// The tag numbers are the indices of State's alternatives: 0 is Off, written bare as .off, and 1
// is the float, written with its payload as .{ .delay = 2 }. Reordering the variant means
// renumbering the tags.
State read_state(ReadContext& ctx, Value v) {
    static const UnionSchema<State> schema{void_tag<0>("off"), tag<1>("delay", read_f32)};
    return read_union(ctx, v, schema);
}

// No field has to be written, so a test can give just the one it is about. A further kind of type
// needs a member here and an entry in read_probe, whose name is what the tests pass to probe.
struct Probe {
    float f = 0;
    std::uint8_t u8 = 0;
    std::int8_t i8 = 0;
    std::uint16_t u16 = 0;
    std::int64_t i64 = 0;
    std::uint64_t usize = 0;
    bool b = false;
    std::string s;
    std::vector<Vector2> list;
    std::array<float, 2> pair{};
    Mode mode = Mode::alpha;
    // A default-constructed variant holds its first alternative, so this starts as Off{}.
    State state;
    std::optional<float> of;
    std::optional<bool> ob;
    std::optional<std::uint16_t> ou16;
    std::optional<Vector2> ov;
    std::optional<std::string> os;
    std::optional<std::array<float, 2>> opair;
    std::optional<Mode> omode;
    std::optional<State> ostate;
    // Starts at 0 here while the schema passes INFINITY for the missing field. Because the two
    // differ, a test can tell which one a record ends up with.
    float mass = 0;
};

// Ties each written name to a member and to the reader for its type. Readers nest:
// read_optional<read_array<read_f32, 2>> is an optional pair whose elements go through read_f32.
// Only mass passes a default of its own.
Probe read_probe(ReadContext& ctx, Value v) {
    static const RecordSchema<Probe> schema{
        defaulted("f", &Probe::f, read_f32),
        defaulted("u8", &Probe::u8, read_u8),
        defaulted("i8", &Probe::i8, read_i8),
        defaulted("u16", &Probe::u16, read_u16),
        defaulted("i64", &Probe::i64, read_i64),
        defaulted("usize", &Probe::usize, read_usize),
        defaulted("b", &Probe::b, read_bool),
        defaulted("s", &Probe::s, read_string),
        defaulted("list", &Probe::list, read_list<read_vector2>),
        defaulted("pair", &Probe::pair, read_array<read_f32, 2>),
        defaulted("mode", &Probe::mode, read_mode),
        defaulted("state", &Probe::state, read_state),
        defaulted("of", &Probe::of, read_optional<read_f32>),
        defaulted("ob", &Probe::ob, read_optional<read_bool>),
        defaulted("ou16", &Probe::ou16, read_optional<read_u16>),
        defaulted("ov", &Probe::ov, read_optional_vector2),
        defaulted("os", &Probe::os, read_optional<read_string>),
        defaulted("opair", &Probe::opair, read_optional<read_array<read_f32, 2>>),
        defaulted("omode", &Probe::omode, read_optional<read_mode>),
        defaulted("ostate", &Probe::ostate, read_optional<read_state>),
        defaulted("mass", &Probe::mass, read_f32, INFINITY),
    };
    return read_record(ctx, v, schema);
}

// Runs a reader for its outcome alone: the value read is dropped, and the result is "ok" or the
// uncoloured report with "t" as the source label. That lets accepted and refused texts be compared
// in the same way.
template <class F>
std::string report_of(std::string_view text, F reader) {
    // Lives outside the try block because the handler builds the report from what the read left in
    // it.
    ParseDiagnostics diagnostics;
    try {
        read_notation(text, diagnostics, reader);
        return "ok";
    } catch (const Error& e) {
        // A non-fatal check, so a wrong error name fails the test but the report still goes back
        // to the caller.
        EXPECT_EQ(e.name(), "InvalidNotation");
        return format_parse_failure(diagnostics, "t", false);
    }
}

// Reads a record in which one field is written and the others keep their defaults. It is for
// values that must be accepted; refusals go through report_of.
Probe probe(const std::string& field, const std::string& value) {
    ParseDiagnostics diagnostics;
    const std::string text = ".{ ." + field + " = " + value + " }";
    try {
        return read_notation(text, diagnostics, read_probe);
    } catch (const Error&) {
        // The failure is recorded before a default Probe is returned, so the test fails even where
        // the expected value happens to equal the default. The rest of the test still runs.
        ADD_FAILURE() << text << "\n" << format_parse_failure(diagnostics, "t", false);
        return {};
    }
}

// One row of a refusal table. The place is given relative to the value, so a row does not depend
// on the length of the field name.
struct Refusal {
    const char* field;
    const char* value;
    const char* message;
    int at = 0;  // bytes from the start of the value to the place
    // Expected on a second line at the same place as the error. Null means that the report has no
    // note line.
    const char* note = nullptr;
};

// One field written with a bad value: the single problem, at the right byte.
void expect_refusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        const std::string text = std::string(".{ .") + c.field + " = " + c.value + " }";
        // The text before the value is ".{ ." (4 bytes), the name and " = " (3 bytes), and columns
        // count from 1, hence the 8. For u8 the value starts at column 2 + 8 = 10. The line number
        // is fixed at 1, so the values must hold no line break.
        const int column = static_cast<int>(std::strlen(c.field)) + 8 + c.at;
        std::string expected = "error: t:1:" + std::to_string(column) + ": error: " + c.message + "\n";
        if (c.note) expected += "t:1:" + std::to_string(column) + ": note: " + c.note + "\n";
        // Compares the whole report, so a second problem or an extra note would fail as well.
        EXPECT_EQ(report_of(text, read_probe), expected) << text;
    }
}

// A float field takes integer, character, hex, binary and decimal forms alike. What is too large
// becomes an infinity and what is too small becomes zero; neither is refused.
TEST(ReaderNumbers, F32TakesEveryNumberFormRoundedOnceFromTheLiteral) {
    EXPECT_EQ(probe("f", "3").f, 3.0f);
    EXPECT_EQ(probe("f", "3.0").f, 3.0f);
    EXPECT_EQ(probe("f", "'A'").f, 65.0f);
    EXPECT_EQ(probe("f", "-0.25").f, -0.25f);
    // The hex digits make 1.5 and the exponent p1 is a power of two: 1.5 * 2 = 3.
    EXPECT_EQ(probe("f", "0x1.8p1").f, 3.0f);
    EXPECT_EQ(probe("f", "0b101").f, 5.0f);
    EXPECT_EQ(probe("f", "1_000.5").f, 1000.5f);
    EXPECT_EQ(probe("f", "-inf").f, -INFINITY);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(probe("f", "nan").f));
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(probe("f", "-0.0").f));
    // This is 2^24 + 1, halfway between the neighbouring floats 16777216 and 16777218.
    EXPECT_EQ(probe("f", "16777217").f, 16777216.0f);  // ties to even
    // Just above the midpoint of 1 and the next f32: rounding through double
    // would land on the midpoint and then on 1.
    EXPECT_EQ(probe("f", "1.00000005960464477539062500000000000000000001").f, 1.00000012f);
    EXPECT_EQ(probe("f", "1e39").f, INFINITY);
    // The exponent has twenty digits and does not fit in 64 bits, yet it must still end as an
    // infinity with the right sign.
    EXPECT_EQ(probe("f", "-1e99999999999999999999").f, -INFINITY);
    EXPECT_EQ(probe("f", "1e-50").f, 0.0f);
    EXPECT_EQ(probe("f", "123456789012345678901234567890123456789012345678901234567890").f, INFINITY);
    // The smallest positive float is about 1.4e-45. The literal is more than half of that, so it
    // rounds up to it, while 1e-50 above rounds down to zero.
    EXPECT_EQ(probe("f", "1e-45").f, std::numeric_limits<float>::denorm_min());
}

// What counts is the value, not how it is written: 255.0 and 2e2 are whole numbers and fit a u8,
// 2.5 is not whole.
TEST(ReaderNumbers, IntegersMustFitTheirTypeExactly) {
    EXPECT_EQ(probe("u8", "255").u8, 255);
    EXPECT_EQ(probe("u8", "255.0").u8, 255);
    EXPECT_EQ(probe("u8", "2e2").u8, 200);
    EXPECT_EQ(probe("u8", "'A'").u8, 65);
    EXPECT_EQ(probe("u8", "0x1.8p1").u8, 3);
    EXPECT_EQ(probe("i8", "-128").i8, -128);
    // The magnitude 2^63 is one more than the largest i64, so it fits only together with its minus
    // sign. Without the sign it is refused below.
    EXPECT_EQ(probe("i64", "-9223372036854775808").i64, INT64_MIN);
    EXPECT_EQ(probe("usize", "18446744073709551615").usize, UINT64_MAX);
    EXPECT_EQ(probe("usize", "0xFFFF_FFFF_FFFF_FFFF").usize, UINT64_MAX);
    // Two messages are kept apart. A number of the wrong size or with a fraction "cannot
    // represent" the type, even 1e400. Something that is no finite number, such as inf, true or a
    // string, gets "expected type". For .x the place is the name after the dot, hence the offset
    // 1.
    expect_refusals({
        {"u8", "256", "type 'u8' cannot represent value"},
        {"u8", "-1", "type 'u8' cannot represent value"},
        {"u8", "2.5", "type 'u8' cannot represent value"},
        {"u8", "'\\u{100}'", "type 'u8' cannot represent value"},
        {"i8", "-129", "type 'i8' cannot represent value"},
        {"u16", "70000", "type 'u16' cannot represent value"},
        {"i64", "9223372036854775808", "type 'i64' cannot represent value"},
        {"usize", "18446744073709551616", "type 'usize' cannot represent value"},
        {"usize", "123456789012345678901234567890123456789", "type 'usize' cannot represent value"},
        {"usize", "1e400", "type 'usize' cannot represent value"},
        {"u8", "inf", "expected type 'u8'"},
        {"u8", "-inf", "expected type 'u8'"},
        {"u8", "true", "expected type 'u8'"},
        {"u8", "\"1\"", "expected type 'u8'"},
        {"f", "true", "expected type 'f32'"},
        {"f", "null", "expected type 'f32'"},
        {"f", ".x", "expected type 'f32'", 1},
        {"b", "1", "expected type 'bool'"},
    });
}

TEST(ReaderOptionals, NullIsNoValueAndFormErrorsNameTheOptional) {
    const Probe nulls = probe("of", "null");
    EXPECT_FALSE(nulls.of.has_value());
    // Comparing an optional with a plain value also fails when the optional is empty.
    EXPECT_EQ(probe("of", "2").of, 2.0f);
    EXPECT_EQ(probe("ou16", "7").ou16, std::uint16_t{7});
    EXPECT_EQ(probe("ov", ".{ .x = 1, .y = 2 }").ov, (Vector2{1, 2}));
    EXPECT_FALSE(probe("ostate", "null").ostate.has_value());
    // A wrong form names the optional type, as in '?u16', but a number out of range names the
    // inner one: 70000 gives 'u16'. A field missing inside a written value is placed on that
    // value's opening brace, at offset 1.
    expect_refusals({
        {"of", "true", "expected type '?f32'"},
        {"ob", "1", "expected type '?bool'"},
        {"ou16", ".x", "expected type '?u16'", 1},
        {"ou16", "70000", "type 'u16' cannot represent value"},
        {"ov", "1", "expected optional struct"},
        {"os", "1", "expected optional string"},
        {"opair", ".{ .a = 1 }", "expected optional array", 1},
        {"opair", "1", "expected optional array"},
        {"omode", "1", "expected optional enum literal"},
        {"ostate", "1", "expected optional union"},
        // The optional wording belongs to the outer value only.
        {"ov", ".{ .x = true, .y = 1 }", "expected type 'f32'", 8},
        {"ov", ".{ .x = 1 }", "missing required field y", 1},
        {"opair", ".{ 1, .x }", "expected type 'f32'", 7},
        {"ostate", ".{ .delay = .x }", "expected type 'f32'", 13},
    });
}

TEST(ReaderStrings, QuotedStringsDecodeEscapesAndOtherFormsAreAccepted) {
    EXPECT_EQ(probe("s", R"("a\tb\n\\\"\'\x41\u{e9}\u{1F600}")").s, "a\tb\n\\\"'A\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(probe("s", "\"\"").s, "");
    EXPECT_EQ(probe("s", ".{}").s, "");
    // A string may also be written as a list of byte values: 104 is 'h'. An element over 255 is
    // therefore refused as a u8, as the 300 below shows.
    EXPECT_EQ(probe("s", ".{ 104, 'i' }").s, "hi");
    // Multi-line strings are raw: no escapes, lines joined by line feeds, and
    // a carriage return before a line end is dropped.
    EXPECT_EQ(probe("s", "\n  \\\\a\\tb\n  \\\\c\n").s, "a\\tb\nc");
    EXPECT_EQ(probe("s", "\r\n  \\\\ab\r\n  \\\\cd\r\n").s, "ab\ncd");
    EXPECT_EQ(probe("s", "\"caf\xC3\xA9\"").s, "caf\xC3\xA9");
    expect_refusals({
        {"s", "1", "expected string"},
        {"s", ".x", "expected string", 1},
        {"s", ".{ .a = 1 }", "expected string", 1},
        {"s", ".{ 300 }", "type 'u8' cannot represent value", 3},
        {"s", "\"ab\\q\"", "invalid escape character: 'q'", 4},
        {"s", "\"\\x4\"", "expected hex digit, found '\"'", 4},
        {"s", "\"\\u{}\"", "empty unicode escape sequence", 4},
        {"s", "\"\\u{dfff}\"", "unicode escape does not correspond to a valid unicode scalar value", 8},
        {"s", "\"a\x01\"", "invalid byte in string or character literal: '\\x01'", 2},
    });
}

TEST(ReaderLists, ListsAndFixedArraysCheckFormAndLength) {
    EXPECT_TRUE(probe("list", ".{}").list.empty());
    // The second element writes y before x, so the points must be filled by name and not by
    // position.
    EXPECT_EQ(probe("list", ".{ .{ .x = 1, .y = 2 }, .{ .y = 4, .x = 3 } }").list,
              (std::vector<Vector2>{{1, 2}, {3, 4}}));
    EXPECT_EQ(probe("pair", ".{ 10, -20.5 }").pair, (std::array<float, 2>{10, -20.5f}));
    EXPECT_EQ(probe("opair", ".{ 1, 2 }").opair, (std::array<float, 2>{1, 2}));
    // A fixed array checks its length before its elements: in .{ 1, .x, 3 } the surplus 3 is
    // reported and not the bad .x, which shows up only when the count is right. With too many
    // elements the place is the first surplus one; with too few it is the opening brace.
    expect_refusals({
        {"list", "1", "expected array"},
        {"list", ".{ .x = 1 }", "expected array", 1},
        {"list", "null", "expected array"},
        {"list", "\"abc\"", "expected array"},
        // A string is decoded first, so a malformed escape is what is reported.
        {"list", "\"a\\qb\"", "invalid escape character: 'q'", 3},
        {"list", ".{ .{ .x = 1 } }", "missing required field y", 4},
        {"list", ".{ .{ .x = 1, .y = 2 }, 5 }", "expected struct", 24},
        {"pair", ".{}", "expected 2 array elements; found 0", 1},
        {"pair", ".{ 3 }", "expected 2 array elements; found 1", 1},
        {"pair", ".{ 1, 2, 3, 4 }", "index 2 outside of array of length 2", 9},
        {"pair", ".{ 1, .x, 3 }", "index 2 outside of array of length 2", 10},
        {"pair", ".{ 1, .x }", "expected type 'f32'", 7},
        {"pair", "null", "expected array"},
        {"pair", ".{ .a = 1, .b = 2 }", "expected array", 1},
        // A fixed array never decodes a string: its escapes do not matter.
        {"pair", "\"a\\qb\"", "expected array"},
        {"opair", "\"a\\qb\"", "expected optional array"},
    });
}

TEST(ReaderUnionsAndEnums, TagsAndNamesAreCheckedByForm) {
    EXPECT_EQ(probe("mode", ".beta").mode, Mode::beta);
    EXPECT_EQ(probe("state", ".off").state, State(Off{}));
    EXPECT_EQ(probe("state", ".{ .delay = 2 }").state, State(2.0f));
    EXPECT_EQ(probe("ostate", ".{ .delay = 'A' }").ostate, State(65.0f));
    // A tag without data must be written bare and a tag with data must not: .delay alone is no
    // union, and .{ .off = 1 } fails at its payload. A union in braces has exactly one field.
    // Names are case-sensitive, and an unknown one adds a note with the supported names.
    expect_refusals({
        {"mode", ".gamma", "unexpected enum literal 'gamma'", 1, "supported: 'alpha', 'beta'"},
        {"mode", ".Beta", "unexpected enum literal 'Beta'", 1, "supported: 'alpha', 'beta'"},
        {"mode", "\"alpha\"", "expected enum literal"},
        {"mode", ".{}", "expected enum literal", 1},
        {"state", ".delay", "expected union", 1},
        {"state", ".{ .off = 1 }", "expected type 'void'", 10},
        {"state", ".{ .on = 1 }", "unexpected field 'on'", 4, "supported: 'off', 'delay'"},
        {"state", ".on", "unexpected field 'on'", 1, "supported: 'off', 'delay'"},
        {"state", ".{}", "expected union", 1},
        {"state", ".{ .off = 1, .delay = 2 }", "expected union", 1},
        {"state", "null", "expected union"},
        {"state", "\"off\"", "expected union"},
    });
    // The {} gets an error of its own instead of "expected type 'f32'", although delay holds a
    // float.
    EXPECT_EQ(report_of(".{ .state = .{ .delay = {} } }", read_probe),
              "error: t:1:25: error: void literals are not available in TON\n"
              "t:1:25: note: void union payloads can be represented by enum literals\n");
}

TEST(ReaderRecords, FieldsAreMatchedExactlyAndMissingOnesComeLast) {
    const Probe defaults = probe("b", "true");
    EXPECT_EQ(defaults.mass, INFINITY);  // an explicit default
    EXPECT_EQ(defaults.state, State(Off{}));
    EXPECT_TRUE(defaults.b);
    auto vector = [](std::string_view text) { return report_of(text, read_vector2); };
    EXPECT_EQ(vector(".{ .y = 1, .x = 2 }"), "ok");
    // A missing field has no place of its own, so the record's opening brace stands in, at column
    // 2.
    EXPECT_EQ(vector(".{ .x = 1 }"), "error: t:1:2: error: missing required field y\n");
    // Both fields are missing, but only the first is reported.
    EXPECT_EQ(vector(".{}"), "error: t:1:2: error: missing required field x\n");
    EXPECT_EQ(vector(".{ .X = 1, .y = 2 }"),
              "error: t:1:5: error: unexpected field 'X'\nt:1:5: note: supported: 'x', 'y'\n");
    EXPECT_EQ(vector(".{ .x = 1, .y = 2, .z = 3 }"),
              "error: t:1:21: error: unexpected field 'z'\nt:1:21: note: supported: 'x', 'y'\n");
    // The missing y goes unmentioned because the bad value of x ends the read first.
    EXPECT_EQ(vector(".{ .x = \"1\" }"), "error: t:1:9: error: expected type 'f32'\n");
    EXPECT_EQ(vector(".{ 1, 2 }"), "error: t:1:2: error: expected struct\n");
    // An unknown field written before a missing one, or a bad value: those first.
    EXPECT_EQ(vector(".{ .z = 1 }"), "error: t:1:5: error: unexpected field 'z'\nt:1:5: note: supported: 'x', 'y'\n");
    EXPECT_EQ(vector(".{ .y = true }"), "error: t:1:9: error: expected type 'f32'\n");
    // A quoted field name is the same name.
    EXPECT_EQ(vector(".{ .@\"x\" = 1, .y = 2 }"), "ok");
}

// The three worked examples of the level reader's report, byte for byte.
TEST(ParseReport, WorkedExamplesOfTheLevelReport) {
    // Expects the parse to throw and returns the report. The label "parsing level" becomes the
    // start of each place, before the line and column.
    auto level = [](std::string_view text) {
        ParseDiagnostics diagnostics;
        EXPECT_THROW(parse_level_source(text, diagnostics), Error);
        return format_parse_failure(diagnostics, "parsing level", false);
    };
    EXPECT_EQ(level(".{\n    .entities = .{\n        .{ .vel = .{ .x = 1, .z = 2 } },\n    },\n}\n"),
              "error: parsing level:3:31: error: unexpected field 'z'\n"
              "parsing level:3:31: note: supported: 'x', 'y'\n");
    EXPECT_EQ(level(".{\n    .entities = .{\n        .{ .vel = .{ .y = 2 } },\n    },\n}\n"),
              "error: parsing level:3:20: error: missing required field x\n");
    // Repeated names are gathered over the whole text, so both entities appear in one report,
    // unlike the errors above that stop at the first problem. The error stands at the first use
    // and its note at the second. Only the first line of the report has the "error: " prefix.
    EXPECT_EQ(level(".{\n    .entities = .{\n        .{ .angle = 1, .angle = 2 },\n"
                    "        .{ .dead = true, .dead = false },\n    },\n}\n"),
              "error: parsing level:3:13: error: duplicate struct field name\n"
              "parsing level:3:25: note: duplicate name here\n"
              "parsing level:4:13: error: duplicate struct field name\n"
              "parsing level:4:27: note: duplicate name here\n");
    EXPECT_EQ(level(".{}"), "error: parsing level:1:2: error: missing required field entities\n");
    EXPECT_EQ(level(".{ .entities = .{}, .name = 1 }"),
              "error: parsing level:1:22: error: unexpected field 'name'\n"
              "parsing level:1:22: note: supported: 'entities'\n");
    // The broken escape is reported ahead of the wrong form; the well-formed string in the next
    // check gets "expected array" at its opening quote.
    EXPECT_EQ(level(".{ .entities = \"a\\qb\" }"), "error: parsing level:1:19: error: invalid escape character: 'q'\n");
    EXPECT_EQ(level(".{ .entities = \"ab\" }"), "error: parsing level:1:16: error: expected array\n");
}

TEST(ParseReport, PrefixAloneWithoutProblemsAndColourOnlyOnThePrefix) {
    // With no problems recorded the prefix and the line break still come out.
    EXPECT_EQ(format_parse_failure({}, "parsing level", false), "error: \n");
    ParseDiagnostics d;
    // The note has a place of its own, 4:5, which must not be replaced by the problem's 2:3.
    d.problems.push_back({2, 3, "m", {{4, 5, "n"}}});
    const std::string plain = format_parse_failure(d, "parsing save", false);
    EXPECT_EQ(plain, "error: parsing save:2:3: error: m\nparsing save:4:5: note: n\n");
    const std::string coloured = format_parse_failure(d, "parsing save", true);
    // Only the start of an escape sequence is checked, so the colour itself can change without
    // breaking the test.
    EXPECT_EQ(coloured.substr(0, 2), "\x1b[");
    const std::string rest = "parsing save:2:3: error: m\nparsing save:4:5: note: n\n";
    // The text after the last reset must equal the plain report without its prefix, so no colour
    // code may appear in it.
    EXPECT_TRUE(coloured.ends_with("\x1b[0m" + rest));
    EXPECT_NE(coloured.find("error\x1b[0m"), std::string::npos);
}

}  // namespace
