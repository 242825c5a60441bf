// Syntax and lowering of TON: exact messages, places and the order of the
// report, independent of any record.
#include <gtest/gtest.h>

#include <string>

#include "levelfile/reader.hpp"

namespace {

// The report for a text read with a root reader that accepts any value, or
// "ok" when syntax and lowering find nothing.
std::string lowering_report(std::string_view text) {
    // The root reader ignores its value, so no record type can add complaints of its own. The view
    // is handed on with its length, which lets tests pass texts with zero bytes. An expected
    // report starts with "error: ", followed by lines placed in a file called "t".
    ParseDiagnostics diagnostics;
    try {
        read_notation(text, diagnostics, [](ReadContext&, Value) { return 0; });
        return "ok";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "InvalidNotation");
        return format_parse_failure(diagnostics, "t", false);
    }
}

// The place is fixed at column 9, where the value of `.{ .a = b }` stands. Tests with an
// identifier elsewhere have to spell the notes out.
const std::string ident_notes =
    "t:1:9: note: TON allows identifiers 'true', 'false', 'null', 'inf', and 'nan'\n"
    "t:1:9: note: precede identifier with '.' for an enum literal\n";

// A report of "ok" means that no problem is expected; the comparing loops then leave the prefix
// off.
struct Case {
    const char* text;
    std::string report;  // without the "error: " prefix
};

TEST(NotationLowering, RefusesEveryConstructThatIsNoPlainValue) {
    // Prefix constructs are placed at their first byte, while infix and suffix ones are placed at
    // the operator: `1 + 2` at column 3, `x[0]` at column 2. Operands of a refused construct are
    // not reported on their own, so `&x` gives no second problem for `x`. The message for `-0x0_0`
    // still says '-0', because it is the value zero that counts and not its spelling.
    const Case cases[] = {
        {".{ .a = b }", "t:1:9: error: invalid expression\n" + ident_notes},
        {".{ .a = -x }", "t:1:9: error: expected number or 'inf' after '-'\n"},
        {"-nan", "t:1:1: error: expected number or 'inf' after '-'\n"},
        {"-'a'", "t:1:1: error: expected number or 'inf' after '-'\n"},
        {"-0",
         "t:1:1: error: integer literal '-0' is ambiguous\nt:1:1: note: use '0' for an integer zero\n"
         "t:1:1: note: use '-0.0' for a floating-point signed zero\n"},
        {"-0x0_0",
         "t:1:1: error: integer literal '-0' is ambiguous\nt:1:1: note: use '0' for an integer zero\n"
         "t:1:1: note: use '-0.0' for a floating-point signed zero\n"},
        {".{ .a = {} }",
         "t:1:9: error: void literals are not available in TON\n"
         "t:1:9: note: void union payloads can be represented by enum literals\n"},
        {"{ 1; 2; }", "t:1:1: error: blocks are not allowed in TON\n"},
        {"Foo{ .x = 1 }", "t:1:1: error: types are not available in TON\nt:1:1: note: replace the type with '.'\n"},
        {"&x", "t:1:1: error: pointers are not available in TON\n"},
        {"x.*", "t:1:2: error: pointers are not available in TON\n"},
        {"1 + 2", "t:1:3: error: operator '+' is not allowed in TON\n"},
        {"1 << 2", "t:1:3: error: operator '<<' is not allowed in TON\n"},
        {"!true", "t:1:1: error: operator '!' is not allowed in TON\n"},
        {"@as(u8, 1)", "t:1:1: error: builtin function calls are not allowed in TON\n"},
        {"(1)", "t:1:1: error: expression grouping is not allowed in TON\n"},
        {"a.b", "t:1:2: error: field accesses are not allowed in TON\n"},
        {"x[0]", "t:1:2: error: array indexing is not allowed in TON\n"},
        {"x[0..1]", "t:1:2: error: slice operator is not allowed in TON\n"},
        {"if (true) 1 else 2", "t:1:1: error: control flow is not allowed in TON\n"},
        {"while (true) {}", "t:1:1: error: control flow is not allowed in TON\n"},
        {"switch (x) { 1, 2 => 3, else => 4 }", "t:1:1: error: control flow is not allowed in TON\n"},
        {".@\"\"", "t:1:2: error: identifier cannot be empty\n"},
        {".{ .@\"a\\x00\" = 1 }", "t:1:5: error: identifier cannot contain null bytes\n"},
        {".{ .@\"a b\" = 1 }", "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowering_report(c.text), c.report == "ok" ? "ok" : "error: " + c.report) << c.text;
    }
}

// When the text ends too early, the place is the last byte present and not the one after it: `0x`
// gives column 2. A leading zero is a fault of the number as a whole and is placed at its start.
TEST(NotationLowering, NumberAndCharacterProblemsPointAtTheOffendingByte) {
    const Case cases[] = {
        {"0X1F", "t:1:2: error: base prefix must be lowercase\n"},
        {"0x", "t:1:2: error: expected a digit after base prefix\n"},
        {"0b1.0", "t:1:4: error: invalid base for float literal\n"},
        {"0o1.5", "t:1:4: error: invalid base for float literal\n"},
        {"1__0", "t:1:3: error: repeated digit separator\n"},
        {"10_", "t:1:3: error: trailing digit separator\n"},
        {"0x_1", "t:1:3: error: expected digit before digit separator\n"},
        {"1e2e3", "t:1:4: error: duplicate exponent\n"},
        {"1e2.5", "t:1:4: error: unexpected period after exponent\n"},
        {"007", "t:1:1: error: number '007' has leading zero\nt:1:1: note: use '0o' prefix for octal literals\n"},
        {"0o78", "t:1:4: error: invalid digit '8' for octal base\n"},
        // A separator does not hide a leading zero, and an exponent needs digits before it.
        {"0_7", "t:1:1: error: number '0_7' has leading zero\nt:1:1: note: use '0o' prefix for octal literals\n"},
        {"1.e5", "t:1:3: error: expected a digit after period\n"},
        {"0x1.p3", "t:1:5: error: expected a digit after period\n"},
        {"0xp3", "t:1:2: error: expected a digit after base prefix\n"},
        {"''", "t:1:2: error: empty character literal\n"},
        {"'\\q'", "t:1:3: error: invalid escape character: 'q'\n"},
        {"'\\x4g'", "t:1:5: error: expected hex digit, found 'g'\n"},
        {"'\\u{}'", "t:1:5: error: empty unicode escape sequence\n"},
        {"'\\u{12x}'", "t:1:7: error: expected hex digit or '}', found 'x'\n"},
        {"'\\u12'", "t:1:4: error: expected '{', found '1'\n"},
        {"'\\u{d800}'", "t:1:9: error: unicode escape does not correspond to a valid unicode scalar value\n"},
        {"'\\u{110000}'", "t:1:11: error: unicode escape does not correspond to a valid unicode scalar value\n"},
        {"'\x01'", "t:1:2: error: invalid byte in string or character literal: '\\x01'\n"},
        {"1_000", "ok"},
        {"0x1.8p1", "ok"},
        {"'\\u{1F600}'", "ok"},
        {"'\xC3\xA9'", "ok"},
        {"123456789012345678901234567890123456789", "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowering_report(c.text), c.report == "ok" ? "ok" : "error: " + c.report) << c.text;
    }
}

// Unlike syntax problems, lowering problems do not stop the work, so one text yields all of them.
// The order follows the places: column 9 for `x`, 21 for the first `.c` with its note at 29, and
// 43 for `y`.
TEST(NotationLowering, ReportsEveryProblemInTextOrder) {
    // The repeated name is found at its second occurrence but reported at its
    // first, before the problem in a later value and after one in an earlier.
    EXPECT_EQ(lowering_report(".{ .z = x, .a = .{ .c = 1, .c = 2 }, .d = y }"),
              "error: t:1:9: error: invalid expression\n" + ident_notes +
                  "t:1:21: error: duplicate struct field name\n"
                  "t:1:29: note: duplicate name here\n"
                  "t:1:43: error: invalid expression\n"
                  "t:1:43: note: TON allows identifiers 'true', 'false', 'null', 'inf', and 'nan'\n"
                  "t:1:43: note: precede identifier with '.' for an enum literal\n");
}

// One struct literal gives at most one such problem, so neither the third `.a` nor the repeated
// `.b` appears. Both places are those of the names after their dots, columns 5 and 13.
TEST(NotationLowering, ReportsOnlyTheFirstRepetitionOfAStructLiteral) {
    EXPECT_EQ(lowering_report(".{ .a = 1, .a = 2, .a = 3, .b = 1, .b = 2 }"),
              "error: t:1:5: error: duplicate struct field name\nt:1:13: note: duplicate name here\n");
    // Quoted and plain spellings of one name are the same name.
    EXPECT_EQ(lowering_report(".{ .a = 1, .@\"a\" = 2 }"),
              "error: t:1:5: error: duplicate struct field name\nt:1:13: note: duplicate name here\n");
}

// A syntax problem ends the reading before lowering begins, so no lowering problems can join it in
// the report. A missing token is placed where something else was found, at end of file one past
// the last byte: `.{ .a = 1` has nine bytes and gives column 10. An unterminated string is placed
// at its opening quote.
TEST(NotationSyntax, ReportsOnlyTheFirstProblem) {
    const Case cases[] = {
        {".{ .entities = .{ 1 2 } }", "t:1:21: error: expected ',' after initializer\n"},
        // A later repeated name is never looked at.
        {".{ .a = 1, .a = 2, .b = 1 2 }", "t:1:27: error: expected ',' after initializer\n"},
        {".{ .a = 1", "t:1:10: error: expected '}', found 'EOF'\n"},
        {"", "t:1:1: error: expected expression, found 'EOF'\n"},
        {".{} .{}", "t:1:5: error: expected end of file, found '.'\n"},
        {".{ .a = }", "t:1:9: error: expected expression, found '}'\n"},
        {"\"abc", "t:1:1: error: unterminated string literal\n"},
        {".{ .a = 1, # }", "t:1:12: error: invalid character '#'\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowering_report(c.text), "error: " + c.report) << c.text;
    }
    // A zero byte inside the text is no end of it.
    EXPECT_EQ(lowering_report(std::string_view(".{ .a = 1 }\0", 12)),
              "error: t:1:12: error: invalid character '\\x00'\n");
}

// The checks look only at the start of each report, since the two notes about identifiers follow
// it.
TEST(NotationPlaces, ColumnsCountBytesAndLinesCountLineFeeds) {
    // A two-byte character moves the column by two; a tab and a carriage
    // return count one each.
    EXPECT_TRUE(lowering_report(".{ .a = \"\xC3\xA9\", .b = x }").starts_with("error: t:1:20: error: invalid expression\n"));
    EXPECT_TRUE(lowering_report("\t.{ .a = x }").starts_with("error: t:1:10: error: invalid expression\n"));
    EXPECT_TRUE(lowering_report(".{\r\n  .a = x,\r\n}").starts_with("error: t:2:8: error: invalid expression\n"));
    // A byte-order mark is skipped but its bytes still count as columns.
    EXPECT_TRUE(lowering_report("\xEF\xBB\xBFx").starts_with("error: t:1:4: error: invalid expression\n"));
    EXPECT_EQ(lowering_report("\xEF\xBB\xBF.{}"), "ok");
    // Comments run to the end of their line.
    EXPECT_EQ(lowering_report("// x\n.{ // y\n .a = 1 } // z"), "ok");
}

TEST(NotationSyntax, NestingDepthIsBounded) {
    // Wraps the number 1 in `depth` balanced struct braces, so nothing but the depth can be wrong
    // with the text.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += ".{ ";
        text += "1";
        for (int i = 0; i < depth; ++i) text += " }";
        return text;
    };
    EXPECT_EQ(lowering_report(nested(200)), "ok");
    const std::string deep = lowering_report(nested(100000));
    EXPECT_NE(deep.find("error: nesting deeper than 256 levels is not allowed"), std::string::npos) << deep;
    // The limit covers recursion through prefix operators and parentheses too, not just braces.
    // The parentheses are never closed, so the depth has to be noticed on the way in, before the
    // missing ends are.
    EXPECT_NE(lowering_report(std::string(100000, '-') + "1").find("nesting deeper than 256"), std::string::npos);
    EXPECT_NE(lowering_report(std::string(100000, '(') + "1").find("nesting deeper than 256"), std::string::npos);
}

// A chain of infix operators doesn't count as nesting, so the expected complaint is about the
// operator and not about depth. The 200000 additions group to the left, and code that called
// itself once for each left operand would need as many stack frames.
TEST(NotationLowering, LongOperatorChainsAreOneProblemWithoutDeepRecursion) {
    std::string text = "1";
    for (int i = 0; i < 200000; ++i) text += "+1";
    EXPECT_NE(lowering_report(text).find("operator '+' is not allowed in TON"), std::string::npos);
}

}  // namespace
