// Number literals of TON: checking their spelling at lowering, and turning a
// checked literal into an f32 (rounded once, straight from the digits) or into
// an exact whole value for the integer types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct NumberProblem {
    std::size_t at = 0;  // byte offset inside the literal
    std::string message;
    std::string note;    // empty when there is none
};

struct NumberSpelling {
    bool is_float = false;
    std::optional<NumberProblem> problem;
};

// Checks a number token (without a minus sign).
NumberSpelling check_number_literal(std::string_view text);

// True when a checked literal is an integer literal with the value zero.
bool is_zero_integer_literal(std::string_view text);

// The nearest f32 (ties to even) of a checked literal; beyond the f32 range
// it is the infinity of its sign.
float number_literal_to_f32(std::string_view text, bool negative);

// The exact value of a checked literal when it is a whole number whose
// magnitude fits 64 bits.
struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};
std::optional<WholeNumber> number_literal_whole(std::string_view text, bool negative);
