// The direct reader's view of a TON text: one forward pass over the bytes that
// hands the typed readers names, numbers and strings straight from the text,
// with no tokens, trees or line table in between.
//
// It accepts only plain, well-formed data in its common spellings. Whatever
// else it meets (any problem at all, and the rare spellings it leaves alone:
// quoted names, character literals, base prefixes, digit separators, numbers
// at the edge of the f32 range, very deep nesting) makes it give up by
// throwing DirectReadRefused; the caller then reads the text again the full
// way, which either reads it too or reports exactly why not. So a text this
// cursor accepts must be one the full reader accepts with the same values,
// and nothing here ever needs to say what went wrong.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "levelfile/notation.hpp"

// Thrown when the direct reader gives a text up to the full reader.
struct DirectReadRefused {};

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") p_ += 3;
    }

    [[noreturn]] static void refuse() { throw DirectReadRefused{}; }

    // ---- structure ---------------------------------------------------------
    // The steps taken for every field and number are forced inline: a level
    // is mostly short fields, and the calls cost more than the steps.

    // `.{` of a struct, list or empty literal.
    [[gnu::always_inline]] void open_braces() {
        skip_space();
        take_dot();
        if (p_ < end_ && *p_ != '{') skip_space();  // `. {` is rare
        if (p_ == end_ || *p_ != '{') refuse();
        ++p_;
        // Far below the full reader's own nesting cap, which it alone enforces
        // with its message; real levels never come near either.
        if (++depth_ > max_direct_depth) refuse();
    }

    // Inside a struct literal: the next field's name (after `.name =`), or
    // false once the closing brace is taken.
    [[gnu::always_inline]] bool next_field(std::string_view& name) {
        skip_space();
        if (p_ < end_ && *p_ == '}') {
            close();
            return false;
        }
        take_dot();
        if (p_ < end_ && !is_name_start(*p_)) skip_space();  // `. name` is rare
        name = take_name();
        skip_space();
        take_equal();
        return true;
    }

    // Inside a list literal: true when an element follows, false once the
    // closing brace is taken.
    bool next_element() {
        skip_space();
        if (p_ < end_ && *p_ == '}') {
            close();
            return false;
        }
        return true;
    }

    // Right after `.{` of a list: a first element written `.name =` makes the
    // literal a struct, which no list accepts.
    void refuse_struct_start() {
        const char* const start = p_;
        skip_space();
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            skip_space();
            if (p_ < end_ && (*p_ == '@' || is_name_start(*p_))) {
                if (*p_ == '@') refuse();
                while (p_ < end_ && is_name_char(*p_)) ++p_;
                skip_space();
                if (p_ < end_ && *p_ == '=') refuse();
            }
        }
        p_ = start;
    }

    // After a field's or element's value: its comma, or the closing brace
    // left for next_field / next_element to take.
    [[gnu::always_inline]] void end_item() {
        skip_space();
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            return;
        }
        if (p_ < end_ && *p_ == '}') return;
        refuse();
    }

    // The closing brace of a literal that must hold nothing more (a union
    // written as a struct with one field), after an optional trailing comma.
    void close_single() {
        skip_space();
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            skip_space();
        }
        if (p_ == end_ || *p_ != '}') refuse();
        close();
    }

    // After the root value only spacing and comments may follow.
    void expect_end() {
        skip_space();
        if (p_ != end_) refuse();
    }

    // How many braces are open.
    int depth() const { return depth_; }
    const char* position() const { return p_; }

    // The length to make room for in a list that opened at `start` and holds
    // `count` elements so far, judged by the share of the text they took:
    // a little more than that share of the text still ahead, at least a
    // quarter more than now, and never more element memory than twice the
    // text ahead.
    std::size_t expected_length(const char* start, std::size_t count, std::size_t element_bytes) const {
        const auto done = static_cast<double>(p_ - start);
        const auto ahead = static_cast<std::size_t>(end_ - p_);
        auto more = static_cast<std::size_t>(static_cast<double>(count) * static_cast<double>(ahead) / std::max(done, 1.0));
        more = std::min(more + more / 16 + 8, 2 * ahead / element_bytes + 8);
        return count + std::max(more, count / 4);
    }

    // ---- what stands at the cursor -------------------------------------------

    // A value that opens with `.{` (as opposed to an enum literal `.name`).
    bool at_braces() {
        skip_space();
        if (p_ == end_ || *p_ != '.') return false;
        const char* q = p_ + 1;
        if (q < end_ && (*q == '.' || *q == '*')) refuse();
        const char* const saved = p_;
        p_ = q;
        skip_space();
        const bool braces = p_ < end_ && *p_ == '{';
        p_ = saved;
        return braces;
    }

    // Takes `null` when it stands at the cursor.
    bool take_null() {
        skip_space();
        if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0 && !(end_ - p_ > 4 && is_name_char(p_[4]))) {
            p_ += 4;
            return true;
        }
        return false;
    }

    // The name of an enum literal `.name`.
    std::string_view enum_name() {
        skip_space();
        take_dot();
        skip_space();
        return take_name();
    }

    // The name of a union tag written as an enum literal or as a struct with
    // one field; `braces` says which, and for braces the `.{` and `.tag =` are
    // taken.
    std::string_view union_tag(bool& braces) {
        braces = at_braces();
        if (!braces) return enum_name();
        open_braces();
        std::string_view name;
        if (!next_field(name)) refuse();  // .{} is no union
        return name;
    }

    // ---- scalars -----------------------------------------------------------

    bool boolean() {
        skip_space();
        const std::string_view word = take_word();
        if (word == "true") return true;
        if (word == "false") return false;
        refuse();
    }

    [[gnu::always_inline]] float f32() {
        skip_space();
        if (p_ == end_) refuse();
        const char c = *p_;
        if (is_digit(c)) return number_f32(false);
        if (c == '-') {
            take_minus();
            if (p_ < end_ && is_digit(*p_)) return number_f32(true);
            if (take_word() == "inf") return -std::numeric_limits<float>::infinity();
            refuse();
        }
        const std::string_view word = take_word();
        if (word == "inf") return std::numeric_limits<float>::infinity();
        if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
        refuse();
    }

    // A decimal integer literal: its sign and magnitude. The integer readers
    // check the range.
    struct Whole {
        bool negative = false;
        std::uint64_t magnitude = 0;
    };
    Whole whole() {
        skip_space();
        Whole w;
        if (p_ < end_ && *p_ == '-') {
            take_minus();
            w.negative = true;
        }
        const Number n = scan_number();
        if (n.is_float) refuse();
        std::uint64_t v = 0;
        for (const char* d = n.begin; d < n.end; ++d) {
            const auto digit = static_cast<std::uint64_t>(*d - '0');
            if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) refuse();
            v = v * 10 + digit;
        }
        if (w.negative && v == 0) refuse();  // -0 is no integer
        w.magnitude = v;
        return w;
    }

    // A string literal (quoted or multi-line) into `out`; false when the
    // value is something else (left untouched for the caller to look at).
    bool string_literal(std::string& out) {
        skip_space();
        if (p_ == end_) refuse();
        if (*p_ == '"') {
            quoted_string(out);
            return true;
        }
        if (*p_ == '\\') {
            multiline_string(out);
            return true;
        }
        return false;
    }

private:
    static constexpr int max_direct_depth = 128;

    const char* p_;
    const char* end_;
    int depth_ = 0;

    // Byte classes, one table lookup per byte in the scanning loops.
    enum : std::uint8_t { space = 1, name_start = 2, digit = 4, name_char = name_start | digit, string_stop = 8 };
    static constexpr std::array<std::uint8_t, 256> byte_classes = [] {
        std::array<std::uint8_t, 256> t{};
        for (const char c : {' ', '\t', '\n', '\r'}) t[static_cast<unsigned char>(c)] = space;
        for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = name_start;
        for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = name_start;
        t['_'] = name_start;
        for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = digit;
        // Where a quoted string's plain run ends: its quote, an escape, or a
        // byte that may not stand in it (control bytes but tab, and DEL).
        for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] |= c == '\t' ? 0 : string_stop;
        t['"'] |= string_stop;
        t['\\'] |= string_stop;
        t[0x7f] |= string_stop;
        return t;
    }();
    static bool has_class(char c, std::uint8_t cls) { return (byte_classes[static_cast<unsigned char>(c)] & cls) != 0; }
    static bool is_digit(char c) { return has_class(c, digit); }
    static bool is_name_start(char c) { return has_class(c, name_start); }
    static bool is_name_char(char c) { return has_class(c, name_char); }

    // Called between any two tokens, so kept to a test or two inline: most
    // places have nothing to skip or one blank, spacing is all at or below
    // ' ', and a comment starts with '/'.
    [[gnu::always_inline]] void skip_space() {
        if (p_ < end_ && *p_ == ' ') ++p_;
        if (p_ < end_ && static_cast<unsigned char>(*p_) > ' ' && *p_ != '/') return;
        skip_space_run();
    }

    [[gnu::noinline]] void skip_space_run() {
        while (p_ < end_) {
            // Runs of blanks (indentation above all) eight bytes at a time.
            if (*p_ == ' ' && end_ - p_ >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p_, 8);
                word ^= 0x2020202020202020u;
                if (word == 0) {
                    p_ += 8;
                    continue;
                }
                if constexpr (std::endian::native == std::endian::little) {
                    p_ += std::countr_zero(word) / 8;
                    continue;
                }
            }
            if (has_class(*p_, space)) {
                ++p_;
            } else if (*p_ == '/' && end_ - p_ >= 2 && p_[1] == '/') {
                const void* nl = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
                p_ = nl != nullptr ? static_cast<const char*>(nl) : end_;
            } else {
                return;
            }
        }
    }

    void close() {
        ++p_;
        --depth_;
    }

    // A lone period: `..`, `...` and `.*` are other tokens.
    void take_dot() {
        if (p_ == end_ || *p_ != '.') refuse();
        ++p_;
        if (p_ < end_ && (*p_ == '.' || *p_ == '*')) refuse();
    }

    // `=` that is not the start of `==` or `=>`.
    void take_equal() {
        if (p_ == end_ || *p_ != '=') refuse();
        ++p_;
        if (p_ < end_ && (*p_ == '=' || *p_ == '>')) refuse();
    }

    // A minus sign that is an operator of its own (not `-%` or `-=`), and
    // the spacing after it.
    void take_minus() {
        ++p_;
        if (p_ < end_ && (*p_ == '%' || *p_ == '=')) refuse();
        skip_space();
    }

    // An identifier run at the cursor (empty when none starts here).
    std::string_view take_word() {
        const char* const start = p_;
        if (p_ < end_ && is_name_start(*p_)) {
            ++p_;
            while (p_ < end_ && is_name_char(*p_)) ++p_;
        }
        return {start, static_cast<std::size_t>(p_ - start)};
    }

    // A field, tag or enum name. A keyword is no name, but no name table
    // holds one, so its lookup fails like that of any unknown name.
    std::string_view take_name() {
        const std::string_view name = take_word();
        if (name.empty()) refuse();
        return name;
    }

    struct Number {
        const char* begin;
        const char* end;
        bool is_float;
        // The value as digits * 10^exponent while `exact` (at most 19
        // significant digits and a modest exponent).
        std::uint64_t digits;
        int exponent;
        bool exact;
    };

    // A decimal number literal: 0 or digits without a leading zero, an
    // optional fraction and an optional exponent, and nothing that would make
    // the lexer's token run on (letters, digits, separators, a period before a
    // name character).
    // Appends the run of digits at `p` to `digits` (which wraps on long runs)
    // and returns how many there were.
    std::ptrdiff_t take_digits(const char*& p, std::uint64_t& digits) const {
        const char* const first = p;
        while (p < end_ && is_digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
        return p - first;
    }

    Number scan_number() {
        const char* p = p_;
        Number n{p, p, false, 0, 0, true};
        if (p == end_ || !is_digit(*p)) refuse();
        std::uint64_t digits = 0;  // wraps past 19 digits, when it is no longer exact
        std::ptrdiff_t count = 0;
        if (*p == '0') {
            ++p;
        } else {
            count = take_digits(p, digits);
        }
        std::ptrdiff_t fraction = 0;
        if (p < end_ && *p == '.') {
            ++p;
            if (p == end_ || !is_digit(*p)) refuse();
            fraction = take_digits(p, digits);
            n.is_float = true;
        }
        int exponent = 0;
        if (p < end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negative = false;
            if (p < end_ && (*p == '+' || *p == '-')) negative = *p++ == '-';
            if (p == end_ || !is_digit(*p)) refuse();
            while (p < end_ && is_digit(*p)) {
                if (exponent < 100'000) exponent = exponent * 10 + (*p - '0');
                ++p;
            }
            if (negative) exponent = -exponent;
            n.is_float = true;
        }
        if (p < end_ && (is_name_char(*p) || *p == '.')) refuse();
        p_ = p;
        n.end = p;
        // Leading zeros of a fraction count too, which only ever makes a
        // short literal look long.
        n.exact = count + fraction <= 19 && exponent < 100'000 && exponent > -100'000;
        n.digits = digits;
        n.exponent = n.exact ? exponent - static_cast<int>(fraction) : 0;
        return n;
    }

    float number_f32(bool negative) {
        const Number n = scan_number();
        if (negative && !n.is_float && *n.begin == '0') refuse();  // -0 is ambiguous
        if (n.exact) {
            float value = 0.0f;
            bool done = false;
            if (n.digits == 0) {
                done = true;
            } else if (n.exponent == 0 && n.digits < (std::uint64_t{1} << 63)) {
                // One rounding of an exact whole number.
                value = static_cast<float>(static_cast<std::int64_t>(n.digits));
                done = true;
            } else if (n.digits < (1u << 24) && n.exponent >= -10 && n.exponent <= 10) {
                // Both operands are floats exactly (10^10 is), so the one
                // correctly rounded product or quotient is the nearest float
                // to the literal: what from_chars gives, without its cost.
                static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                   1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
                const auto m = static_cast<float>(static_cast<std::uint32_t>(n.digits));
                value = n.exponent >= 0 ? m * powers[n.exponent] : m / powers[-n.exponent];
                done = true;
            }
            if (done) return negative ? -value : value;
        }
        float value = 0.0f;
        const auto result = std::from_chars(n.begin, n.end, value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != n.end) refuse();
        // Overflow, underflow and subnormals are left to the full reader,
        // which owns the rules for the edges of the range.
        if (value == 0.0f || !std::isnormal(value)) refuse();
        return negative ? -value : value;
    }

    static bool ends_string_run(char c) { return has_class(c, string_stop); }

    void quoted_string(std::string& out);
    void multiline_string(std::string& out);
};
