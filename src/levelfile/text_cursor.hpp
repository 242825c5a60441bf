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

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Thrown when the direct reader gives a text up to the full reader.
struct DirectReadRefused {};

// Whether the `n` bytes at `x` and at `y` are the same. Names are short, so
// up to 16 bytes are compared in two overlapping loads from each end,
// without a call to memcmp or a loop.
inline bool same_name_bytes(const char* x, const char* y, std::size_t n) {
    const auto load64 = [](const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto load32 = [](const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    if (n >= 8 && n <= 16) return ((load64(x) ^ load64(y)) | (load64(x + n - 8) ^ load64(y + n - 8))) == 0;
    if (n >= 4 && n < 8) return ((load32(x) ^ load32(y)) | (load32(x + n - 4) ^ load32(y + n - 4))) == 0;
    if (n > 0 && n < 4) return x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1];
    return n == 0 || std::memcmp(x, y, n) == 0;
}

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

    // The same, when the field named `expected` is likely next (fields are
    // mostly written in the order they are declared): that name is compared
    // with the text in place, with no scan, and `matched` says it was there.
    [[gnu::always_inline]] bool next_field(std::string_view& name, std::string_view expected, bool& matched) {
        skip_space();
        if (p_ < end_ && *p_ == '}') {
            close();
            return false;
        }
        take_dot();
        if (p_ < end_ && !is_name_start(*p_)) skip_space();  // `. name` is rare
        matched = at_name(expected);
        if (matched) {
            name = {p_, expected.size()};
            p_ += expected.size();
        } else {
            name = take_name();
        }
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

    // A position spelled `.{ .x = X, .y = Y }` with single blanks, as levels
    // mostly write them, matched in a few wide compares instead of token by
    // token; false, with the cursor unmoved, for any other spelling, which
    // the caller then reads field by field.
    bool plain_vector2(float& x, float& y) {
        skip_space();
        const char* const start = p_;
        if (depth_ >= max_direct_depth || !starts_with(".{ .x = ")) return false;
        p_ += 8;
        const float read_x = f32();
        if (!starts_with(", .y = ")) {
            p_ = start;
            return false;
        }
        p_ += 7;
        const float read_y = f32();
        if (!starts_with(" }")) {
            p_ = start;
            return false;
        }
        p_ += 2;
        x = read_x;
        y = read_y;
        return true;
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
        Number n;
        if (scan_short_number(n)) {
            if (n.is_float) refuse();
            if (w.negative && n.digits == 0) refuse();  // -0 is no integer
            w.magnitude = n.digits;
            return w;
        }
        n = scan_number();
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
        // A local pointer: stores through p_ would be redone on every byte,
        // since a byte read may alias it.
        const char* p = p_;
        while (p < end_) {
            // Runs of blanks (indentation above all) eight bytes at a time.
            if (*p == ' ' && end_ - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                word ^= 0x2020202020202020u;
                if (word == 0) {
                    p += 8;
                    continue;
                }
                if constexpr (std::endian::native == std::endian::little) {
                    p += std::countr_zero(word) / 8;
                    continue;
                }
            }
            if (has_class(*p, space)) {
                ++p;
            } else if (*p == '/' && end_ - p >= 2 && p[1] == '/') {
                const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end_ - p));
                p = nl != nullptr ? static_cast<const char*>(nl) : end_;
            } else {
                break;
            }
        }
        p_ = p;
    }

    // Whether the whole name `name` stands at the cursor, with the byte
    // after it no name character; false too where the text is too short for
    // a compare without bounds checks.
    bool at_name(std::string_view name) const {
        const std::size_t n = name.size();
        if (n == 0 || n > 16 || end_ - p_ <= 16) return false;
        return same_name_bytes(p_, name.data(), n) && !is_name_char(p_[n]);
    }

    template <std::size_t N>
    bool starts_with(const char (&text)[N]) const {
        return static_cast<std::size_t>(end_ - p_) >= N - 1 && std::memcmp(p_, text, N - 1) == 0;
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
        if (start == end_ || !is_name_start(*start)) return {};
        const char* const q = name_run_end(start + 1);
        p_ = q;
        return {start, static_cast<std::size_t>(q - start)};
    }

    // Where the run of name characters from `p` ends. Names are short and
    // of every length, so a byte-at-a-time loop mispredicts its exit on
    // almost every name; sixteen bytes classified at once have no loop.
    const char* name_run_end(const char* p) const {
#ifdef __SSE2__
        while (end_ - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Setting bit 5 folds capitals onto small letters; bytes from
            // 0x80 are negative and fail every signed range test.
            const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
            const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                                 _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), folded));
            const __m128i number = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                                 _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), v));
            const __m128i under = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
            const __m128i name = _mm_or_si128(_mm_or_si128(letter, number), under);
            const auto inside = static_cast<unsigned>(_mm_movemask_epi8(name));
            if (inside != 0xFFFFu) return p + std::countr_zero(~inside);
            p += 16;
        }
#endif
        while (p < end_ && is_name_char(*p)) ++p;
        return p;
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

#ifdef __SSE2__
    // Bit i set where p[i] is a decimal digit, for the sixteen bytes at p.
    static unsigned digit_mask(const char* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i number = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                             _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), v));
        return static_cast<unsigned>(_mm_movemask_epi8(number));
    }

    // The value of the `count` (1 to 8) digits at p, all eight converted at
    // once (x86 is little-endian: the first byte is the lowest). The bytes
    // past the digits are shifted out before they count, and the
    // subtraction's borrows only ever run towards them.
    static std::uint64_t digits_value(const char* p, int count) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        v -= 0x3030303030303030u;
        v <<= 8 * (8 - count);
        v = v * 10 + (v >> 8);
        return ((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
                ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
               32;
    }
#endif

    // The commonest numbers of a level, up to eight whole digits and eight
    // after the point and no exponent, without a loop per digit; false, with
    // the cursor unmoved, for any other literal (scan_number then takes it).
    bool scan_short_number(Number& n) {
#ifdef __SSE2__
        const char* const p = p_;
        // Room for the sixteen bytes classified and the eight loaded past a
        // point that stands at most nine bytes in.
        if (end_ - p < 24) return false;
        const unsigned digits = digit_mask(p);
        const int whole = std::countr_zero(~digits);
        if (whole == 0 || whole > 8 || (whole > 1 && *p == '0')) return false;
        const char* q = p + whole;
        int fraction = 0;
        std::uint64_t fraction_value = 0;
        if (*q == '.') {
            fraction = std::countr_zero(~(digits >> (whole + 1)));
            if (fraction == 0 || fraction > 8 || whole + 1 + fraction >= 16) return false;
            fraction_value = digits_value(q + 1, fraction);
            q += 1 + fraction;
        }
        // An exponent, or anything that would run the token on, is the full
        // scan's to take.
        if (is_name_char(*q) || *q == '.') return false;
        static constexpr std::uint64_t scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        n.begin = p;
        n.end = q;
        n.is_float = fraction > 0;
        n.digits = digits_value(p, whole) * scale[fraction] + fraction_value;
        n.exponent = -fraction;
        n.exact = true;
        p_ = q;
        return true;
#else
        (void)n;
        return false;
#endif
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
        // Both operands of a quotient or product below are floats exactly
        // (10^10 is), so its one correct rounding is the nearest float to
        // the literal: what from_chars gives, without its cost.
        static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        Number n;
        if (scan_short_number(n)) {
            // A short literal starting with 0 is 0 itself.
            if (negative && !n.is_float && n.digits == 0) refuse();  // -0 is ambiguous
            // Its exponent is the count of fraction digits, at most 8 below
            // zero: one division, whole numbers and zero included, with no
            // branch on the literal's shape.
            if (n.digits < (1u << 24)) {
                const float value = static_cast<float>(static_cast<std::uint32_t>(n.digits)) / powers[-n.exponent];
                return negative ? -value : value;
            }
        } else {
            n = scan_number();
        }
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
