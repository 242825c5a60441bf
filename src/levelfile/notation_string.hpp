// Escapes of TON string and character literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LiteralProblem {
    std::size_t at = 0;  // byte offset inside the body
    std::string message;
};

// Decodes the bytes between the quotes of a quoted string into `out`.
std::optional<LiteralProblem> decode_string_body(std::string_view body, std::string& out);

// Decodes the bytes between the quotes of a character literal into its code
// point: one UTF-8 character or one escape.
struct CharDecode {
    std::uint32_t code_point = 0;
    std::optional<LiteralProblem> problem;
};
CharDecode decode_char_body(std::string_view body);

// A byte as it is quoted in messages: itself when printable, else \xNN.
std::string show_byte(unsigned char c);

void append_utf8(std::string& out, std::uint32_t cp);
