/*
 * Checks the spelling of number literals byte by byte and converts literals that passed to a float
 * or to an exact unsigned magnitude. Both conversions first reduce the text to a digit string with
 * a power of the radix and work from that alone, so separators, prefixes, fractions and exponents
 * are dealt with in one place. The reduction checks nothing, so a literal has to pass the spelling
 * check first. The sign comes as a separate argument and is not part of the text.
 */
#include "levelfile/notation_number.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "levelfile/notation_string.hpp"

namespace {

// Letters count on past 9 in either case, so z is 35. The 99 for other bytes is above every base
// in use, which makes them fail the digit test of the spelling check.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

const char* base_word(int base) {
    switch (base) {
        case 2: return "binary";
        case 8: return "octal";
        case 16: return "hex";
        default: return "decimal";
    }
}


int literal_base(std::string_view t) {
    if (t.size() >= 2 && t[0] == '0') {
        if (t[1] == 'x') return 16;
        if (t[1] == 'o') return 8;
        if (t[1] == 'b') return 2;
    }
    return 10;
}

// A literal reduced to its digits and a power: value = digits * radix^exponent,
// radix 10 for decimal literals and 2 (digits as bits) for every other base.
struct Canonical {
    int radix = 10;
    std::string digits;      // no leading zeros; empty for zero
    std::int64_t exponent = 0;  // saturated far beyond any f32 or 64-bit need
};

// Keeps exponent sums and the times-ten step in canonical well inside 64 bits: at the cap, one
// more digit gives about 10^10 before it is clamped again.
constexpr std::int64_t exponent_cap = 1'000'000'000;

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    const std::int64_t r = a + b;  // both stay within +-3 * cap
    if (r > exponent_cap) return exponent_cap;
    if (r < -exponent_cap) return -exponent_cap;
    return r;
}

// Fraction digits join the digit string and are paid back in the exponent: 1.5 gives 15 with
// exponent -1, and 0x1.8 gives bits 11000 with exponent -4, which is 24 / 16 = 1.5.
Canonical canonical(std::string_view t) {
    Canonical c;
    const int base = literal_base(t);
    std::size_t i = base == 10 ? 0 : 2;
    c.radix = base == 10 ? 10 : 2;
    const int bits_per_digit = base == 16 ? 4 : base == 8 ? 3 : 1;
    std::int64_t fraction_digits = 0;
    bool in_fraction = false;
    for (; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch == '_') continue;
        if (ch == '.') {
            in_fraction = true;
            continue;
        }
        // In hex, e is a digit and only p starts the exponent.
        if ((base == 10 && (ch == 'e' || ch == 'E')) || (base == 16 && (ch == 'p' || ch == 'P'))) break;
        const int d = digit_value(ch);
        if (base == 10) {
            c.digits.push_back(static_cast<char>('0' + d));
        } else {
            for (int b = bits_per_digit - 1; b >= 0; --b) c.digits.push_back(((d >> b) & 1) ? '1' : '0');
        }
        if (in_fraction) fraction_digits = saturating_add(fraction_digits, 1);
    }
    std::int64_t exponent = 0;
    if (i < t.size()) {  // exponent part: decimal digits, optional sign
        ++i;
        bool neg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
        for (; i < t.size(); ++i) {
            if (t[i] == '_') continue;
            exponent = std::min<std::int64_t>(exponent * 10 + (t[i] - '0'), exponent_cap);
        }
        if (neg) exponent = -exponent;
    }
    // A hex exponent already counts powers of two, so only the fraction digits are scaled by their
    // bits: 0x1.8p1 ends with 1 - 4 = -3.
    const std::int64_t scale = base == 10 ? fraction_digits : fraction_digits * bits_per_digit;
    c.exponent = saturating_add(exponent, -std::min(scale, exponent_cap));
    const auto first = c.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        // Zero gets one form whatever its exponent: 0e9 and 0.00 both end up without digits, which
        // the callers test for.
        c.digits.clear();
        c.exponent = 0;
    } else {
        c.digits.erase(0, first);
    }
    return c;
}

}  // namespace

NumberSpelling check_number_literal(std::string_view t) {
    NumberSpelling out;
    // Returns a copy of the whole result, so is_float is still false for problems found before the
    // scan is over.
    auto fail = [&](std::size_t at, std::string message, std::string note = {}) {
        out.problem = NumberProblem{at, std::move(message), std::move(note)};
        return out;
    };
    int base = 10;
    std::size_t i = 0;
    if (t.size() >= 2 && t[0] == '0') {
        const char p = t[1];
        if (p == 'x' || p == 'o' || p == 'b') {
            base = p == 'x' ? 16 : p == 'o' ? 8 : 2;
            i = 2;
            // The end of the text is tested first, since the other tests read t[i].
            if (i == t.size() || t[i] == '.' || (base == 16 && (t[i] == 'p' || t[i] == 'P'))) {
                return fail(1, "expected a digit after base prefix");
            }
            if (t[i] == '_') return fail(i, "expected digit before digit separator");
        } else if (p == 'X' || p == 'O' || p == 'B') {
            return fail(1, "base prefix must be lowercase");
        }
    }
    const char exp_lower = base == 16 ? 'p' : 'e';
    const char exp_upper = base == 16 ? 'P' : 'E';
    bool seen_period = false;
    bool seen_exponent = false;
    bool prev_digit = false;       // the previous byte was a digit
    bool prev_underscore = false;
    // A zero followed by more digits, separators between them or not: 0_1 is
    // as ambiguous as 01.
    const std::size_t after_zero = t.find_first_not_of('_', 1);
    // Neither x, e nor a period has a digit value below 10, so 0x1, 0e5 and 0.5 do not count as
    // leading zeros.
    bool leading_zero = base == 10 && t.size() >= 2 && t[0] == '0' && after_zero != std::string_view::npos &&
                        digit_value(t[after_zero]) < 10;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '_') {
            if (prev_underscore) return fail(i, "repeated digit separator");
            if (!prev_digit) return fail(i, "expected digit before digit separator");
            prev_underscore = true;
            prev_digit = false;
            continue;
        }
        if (c == '.') {
            if (base == 2 || base == 8) return fail(i, "invalid base for float literal");
            if (prev_underscore) return fail(i - 1, "trailing digit separator");
            if (seen_exponent) return fail(i, "unexpected period after exponent");
            if (seen_period) return fail(i, "duplicate period");
            seen_period = true;
            prev_digit = false;
            if (i + 1 == t.size()) return fail(i, "expected a digit after period");
            continue;
        }
        if ((base == 10 || base == 16) && (c == exp_lower || c == exp_upper)) {
            if (prev_underscore) return fail(i - 1, "trailing digit separator");
            // 1.e5 gets past the test for a final period and is caught here.
            if (t[i - 1] == '.') return fail(i, "expected a digit after period");
            if (seen_exponent) return fail(i, "duplicate exponent");
            seen_exponent = true;
            prev_digit = false;
            // Steps over the sign so that the digit test never sees it; 1e+ then fails because
            // nothing follows.
            if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) ++i;
            if (i + 1 == t.size()) return fail(i, "expected a digit after exponent");
            continue;
        }
        const int d = digit_value(c);
        // Exponent digits are decimal even in a hex literal, so 0x1pf is rejected at the f.
        const int digit_base = seen_exponent ? 10 : base;
        if (d >= digit_base) {
            return fail(i, "invalid digit '" + show_byte(static_cast<unsigned char>(c)) + "' for " + base_word(digit_base) + " base");
        }
        prev_digit = true;
        prev_underscore = false;
    }
    if (prev_underscore) return fail(t.size() - 1, "trailing digit separator");
    out.is_float = seen_period || seen_exponent;
    // Comes after the scan, so any other spelling problem is reported first. The octal hint is
    // left out for floats such as 01.5.
    if (leading_zero) {
        return fail(0, "number '" + std::string(t) + "' has leading zero",
                    out.is_float ? std::string() : std::string("use '0o' prefix for octal literals"));
    }
    return out;
}

bool is_zero_integer_literal(std::string_view t) {
    // The canonical form no longer tells 0 from 0.0, so the spelling is scanned again for
    // is_float.
    const NumberSpelling s = check_number_literal(t);
    return !s.is_float && canonical(t).digits.empty();
}

float number_literal_to_f32(std::string_view t, bool negative) {
    const Canonical c = canonical(t);
    const float sign = negative ? -1.0f : 1.0f;
    if (c.digits.empty()) return sign * 0.0f;
    // Order of magnitude in the literal's radix; far outside the f32 range the
    // answer is known without converting.
    const std::int64_t order = saturating_add(static_cast<std::int64_t>(c.digits.size()), c.exponent);
    // The value lies from radix^(order-1) up to, but not including, radix^order; 1.5 has order 2 -
    // 1 = 1. The limits leave a margin around f32, which ends near 10^38 or 2^128 above and 10^-45
    // or 2^-149 below, so borderline values still go through from_chars.
    const std::int64_t limit = c.radix == 10 ? 60 : 200;
    if (order > limit) return sign * std::numeric_limits<float>::infinity();
    if (order < -limit) return sign * 0.0f;
    std::string s;
    std::chars_format format;
    if (c.radix == 10) {
        s = c.digits;
        s += 'e';
        // The scientific format requires an exponent, so it is written even when it is zero.
        s += std::to_string(c.exponent);
        format = std::chars_format::scientific;
    } else {
        // Bits to hex digits, padded on the left.
        const std::size_t pad = (4 - c.digits.size() % 4) % 4;
        // Zeros on the left keep the value, so the exponent needs no change: 11000 with exponent
        // -4 becomes 00011000 and then 18p-4. from_chars expects hex without the 0x prefix.
        const std::string bits = std::string(pad, '0') + c.digits;
        static const char hex[] = "0123456789abcdef";
        for (std::size_t k = 0; k < bits.size(); k += 4) {
            const int v = (bits[k] - '0') * 8 + (bits[k + 1] - '0') * 4 + (bits[k + 2] - '0') * 2 + (bits[k + 3] - '0');
            s.push_back(hex[v]);
        }
        s += 'p';
        s += std::to_string(c.exponent);
        format = std::chars_format::hex;
    }
    float value = 0.0f;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value, format);
    // from_chars leaves value untouched here, so the order tells overflow from underflow: 1e39 has
    // order 40 and gives infinity, 1e-50 has order -49 and gives zero.
    if (result.ec == std::errc::result_out_of_range) {
        return sign * (order > 0 ? std::numeric_limits<float>::infinity() : 0.0f);
    }
    return sign * value;
}

std::optional<WholeNumber> number_literal_whole(std::string_view t, bool negative) {
    Canonical c = canonical(t);
    WholeNumber w;
    w.negative = negative;
    // Zero keeps the requested sign flag, with magnitude 0. The search below relies on a nonzero
    // digit being present.
    if (c.digits.empty()) return w;
    // Moves trailing zeros into the exponent: 1.50e1 is 150 with exponent -1, then 15 with
    // exponent 0, and so counts as whole. Once the last digit is nonzero, a negative exponent does
    // mean a fraction.
    const auto last = c.digits.find_last_not_of('0');
    const std::size_t trailing = c.digits.size() - 1 - last;
    c.digits.resize(last + 1);
    c.exponent = saturating_add(c.exponent, static_cast<std::int64_t>(trailing));
    if (c.exponent < 0) return std::nullopt;  // a fraction
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    if (c.radix == 10) {
        // The largest 64-bit value has 20 digits. This also bounds the multiplying loop below when
        // the exponent is huge.
        if (static_cast<std::int64_t>(c.digits.size()) + c.exponent > 20) return std::nullopt;
        std::uint64_t v = 0;
        for (char ch : c.digits) {
            const auto d = static_cast<std::uint64_t>(ch - '0');
            // Same as v * 10 + d > max, but without overflowing: 18446744073709551616 fails at its
            // final 6, while the same number ending in 5 passes.
            if (v > (max - d) / 10) return std::nullopt;
            v = v * 10 + d;
        }
        for (std::int64_t k = 0; k < c.exponent; ++k) {
            if (v > max / 10) return std::nullopt;
            v *= 10;
        }
        w.magnitude = v;
        return w;
    }
    // At least one bit is present, so the exponent is at most 63 from here on and the shift is
    // defined: 0x8000000000000000 is a single 1 with exponent 63.
    if (static_cast<std::int64_t>(c.digits.size()) + c.exponent > 64) return std::nullopt;
    std::uint64_t v = 0;
    for (char ch : c.digits) v = (v << 1) | static_cast<std::uint64_t>(ch - '0');
    v <<= c.exponent;
    w.magnitude = v;
    return w;
}
