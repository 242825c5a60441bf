/*
 * Turns the bytes between the quotes of a string or character literal into decoded text or a
 * single code point, stopping at the first malformed spot with its offset and a message. Both body
 * decoders walk the source by index and hand a backslash to one shared escape decoder, which
 * writes no output itself but returns a value, the number of source bytes used, or a problem. The
 * string decoder then stores a byte escape as it is and encodes a code point as UTF-8, while the
 * character decoder keeps the number. No state is kept between calls.
 */
#include "levelfile/notation_string.hpp"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A raw byte that may not stand in a literal: control characters other than
// tab. Bytes from 0x80 up are taken as they are.
bool invalid_raw_byte(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

// `length` counts source bytes including the backslash and stays 0 on failure, so a caller must
// look at `problem` before it advances, or it would stay on the same backslash.
struct Escape {
    std::uint32_t value = 0;
    bool is_byte = false;  // \xNN: one byte, not a code point
    std::size_t length = 0;
    std::optional<LiteralProblem> problem;
};

// Decodes the escape that starts at body[i] == '\\'.
// Past the end of the body stands the closing quote, which is what a
// truncated escape finds.
Escape decode_escape(std::string_view body, std::size_t i, char closing) {
    Escape e;
    auto fail = [&](std::size_t at, std::string message) {
        e.problem = LiteralProblem{at, std::move(message)};
        return e;
    };
    auto found = [&](std::size_t at) { return show_byte(static_cast<unsigned char>(at < body.size() ? body[at] : closing)); };
    if (i + 1 >= body.size()) return fail(i + 1, "invalid escape character: '" + found(i + 1) + "'");
    const char c = body[i + 1];
    switch (c) {
        case 'n': e.value = '\n'; e.length = 2; return e;
        case 'r': e.value = '\r'; e.length = 2; return e;
        case 't': e.value = '\t'; e.length = 2; return e;
        // Both quote characters may be escaped in either kind of literal, whichever one closes it.
        case '\\': case '\'': case '"': e.value = static_cast<unsigned char>(c); e.length = 2; return e;
        case 'x': {
            std::uint32_t v = 0;
            // Exactly two digits are taken: `\x414` is the byte 0x41 followed by a plain '4'.
            for (std::size_t k = i + 2; k < i + 4; ++k) {
                const int h = k < body.size() ? hex_value(body[k]) : -1;
                if (h < 0) return fail(k, "expected hex digit, found '" + found(k) + "'");
                v = v * 16 + static_cast<std::uint32_t>(h);
            }
            e.value = v;
            e.is_byte = true;
            e.length = 4;
            return e;
        }
        case 'u': {
            std::size_t k = i + 2;
            if (k >= body.size() || body[k] != '{') return fail(k, "expected '{', found '" + found(k) + "'");
            ++k;
            std::uint32_t v = 0;
            std::size_t digits = 0;
            bool too_big = false;
            for (;; ++k) {
                if (k < body.size() && body[k] == '}') break;
                const int h = k < body.size() ? hex_value(body[k]) : -1;
                if (h < 0) {
                    if (digits == 0) return fail(k, "expected hex digit, found '" + found(k) + "'");
                    return fail(k, "expected hex digit or '}', found '" + found(k) + "'");
                }
                // Accumulation stops once the value has passed 0x10FFFF, so `v` never exceeds
                // 0x10FFFFF and a long run of digits cannot wrap round to a valid value. Leading
                // zeros are accepted in any number.
                if (v > 0x10FFFF) too_big = true;
                else v = v * 16 + static_cast<std::uint32_t>(h);
                ++digits;
            }
            if (digits == 0) return fail(k, "empty unicode escape sequence");
            // `v` is tested again beside the flag because the last digit may be the one that
            // passes the limit, after which no further round sets `too_big`. Surrogates are
            // refused since UTF-8 has no encoding for them.
            if (too_big || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
                return fail(k, "unicode escape does not correspond to a valid unicode scalar value");
            }
            e.value = v;
            e.length = k + 1 - i;
            return e;
        }
        default:
            return fail(i + 1, "invalid escape character: '" + show_byte(static_cast<unsigned char>(c)) + "'");
    }
}

}  // namespace

std::string show_byte(unsigned char c) {
    if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
    static const char hex[] = "0123456789abcdef";
    // The left operand has to be a std::string; adding a char to the bare literal would move a
    // pointer instead of joining text. Byte 0x1f comes out as `\x1f`.
    return std::string("\\x") + hex[c >> 4] + hex[c & 15];
}

// Picks the shortest encoding by range, for example 0xE9 becomes C3 A9. The value is not checked
// here: surrogates and anything above 0x10FFFF must be kept out by the caller.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// `out` is emptied first, so `body` must not view its bytes. After a problem it holds whatever was
// decoded before the bad spot.
std::optional<LiteralProblem> decode_string_body(std::string_view body, std::string& out) {
    out.clear();
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size();) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (c == '\\') {
            const Escape e = decode_escape(body, i, '"');
            if (e.problem) return e.problem;
            // A byte escape goes in raw: `\xC3` adds one byte, where append_utf8 would add two.
            // The result therefore need not be valid UTF-8.
            if (e.is_byte) out.push_back(static_cast<char>(e.value));
            else append_utf8(out, e.value);
            i += e.length;
            continue;
        }
        if (invalid_raw_byte(c)) {
            return LiteralProblem{i, "invalid byte in string or character literal: '" + show_byte(c) + "'"};
        }
        out.push_back(static_cast<char>(c));
        ++i;
    }
    return std::nullopt;
}

// Decodes one character or escape at the front, then requires it to fill the whole body.
// `code_point` may already be set when surplus text is reported, so `problem` has to be tested
// first.
CharDecode decode_char_body(std::string_view body) {
    CharDecode d;
    if (body.empty()) {
        d.problem = LiteralProblem{0, "empty character literal"};
        return d;
    }
    std::size_t length = 0;
    const auto c = static_cast<unsigned char>(body[0]);
    if (c == '\\') {
        const Escape e = decode_escape(body, 0, '\'');
        if (e.problem) {
            d.problem = e.problem;
            return d;
        }
        // `is_byte` makes no difference here: `\xE9` simply yields code point 0xE9.
        d.code_point = e.value;
        length = e.length;
    } else if (invalid_raw_byte(c)) {
        d.problem = LiteralProblem{0, "invalid byte in string or character literal: '" + show_byte(c) + "'"};
        return d;
    } else if (c < 0x80) {
        d.code_point = c;
        length = 1;
    } else {
        // One UTF-8 sequence; a malformed one is refused byte by byte.
        const int n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // Strips the length marker from the lead byte. Bytes from 0xF5 up also got n = 3 above and
        // are refused by the next test, as are 0x80 to 0xC1, which got 0.
        std::uint32_t cp = n == 4 ? (c & 0x07u) : n == 3 ? (c & 0x0Fu) : (c & 0x1Fu);
        if (n == 0 || (c >= 0xE0 && n != 3 && n != 4) || c >= 0xF5) {
            d.problem = LiteralProblem{0, "invalid byte in string or character literal: '" + show_byte(c) + "'"};
            return d;
        }
        for (int k = 1; k < n; ++k) {
            // A sequence cut off by the end of the body reads as a zero byte, which fails the
            // continuation test and is reported as `\x00` at the body's end.
            const auto b = k < static_cast<int>(body.size()) ? static_cast<unsigned char>(body[static_cast<std::size_t>(k)]) : 0;
            if ((b & 0xC0) != 0x80) {
                d.problem = LiteralProblem{static_cast<std::size_t>(k),
                                           "invalid byte in string or character literal: '" + show_byte(b) + "'"};
                return d;
            }
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // Two-byte forms need no overlong test because leads 0xC0 and 0xC1 were refused already.
        // E0 80 80 passes the byte checks but gives 0, so it is caught here.
        const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            d.problem = LiteralProblem{0, "invalid byte in string or character literal: '" + show_byte(c) + "'"};
            return d;
        }
        d.code_point = cp;
        length = static_cast<std::size_t>(n);
    }
    // The offset names the first surplus byte: the body `ab` is reported at 1.
    if (length < body.size()) {
        d.problem = LiteralProblem{length, "character literal holds more than one character"};
    }
    return d;
}
