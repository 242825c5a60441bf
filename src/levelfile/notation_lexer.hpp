// Tokens of a TON text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TokenKind : std::uint8_t {
    eof,
    invalid,             // a byte or run the notation has no use for; `problem` says why
    identifier,          // name
    quoted_identifier,   // @"name"
    builtin,             // @name
    number,
    char_literal,
    string_literal,
    multiline_line,      // one \\ line of a multi-line string
    period,              // .
    period_asterisk,     // .*
    ellipsis2,           // ..
    ellipsis3,           // ...
    lbrace,
    rbrace,
    lparen,
    rparen,
    lbracket,
    rbracket,
    comma,
    semicolon,
    colon,
    equal,               // =
    arrow,               // =>
    question,
    pipe,                // |
    op,                  // every other operator: + - * / % & ^ ~ ! < > == != <= >= << >> ++ ** +% -% *% || and op=
    keyword_and,
    keyword_or,
    keyword_orelse,
    keyword_catch,
    keyword_if,
    keyword_else,
    keyword_while,
    keyword_for,
    keyword_switch,
    keyword_try,
};

struct Token {
    TokenKind kind = TokenKind::eof;
    std::uint32_t begin = 0;  // byte offset
    std::uint32_t end = 0;
};

struct LexedText {
    std::vector<Token> tokens;  // ends with one eof token
    // For the first invalid token: its message (the lexer stops there).
    std::string invalid_message;
};

// Splits a text into tokens. A UTF-8 byte-order mark at the very start is
// skipped; carriage returns count as spacing, so CRLF texts read like LF ones.
LexedText lex_notation(std::string_view text);

// True for the words that lex as keywords, never as names.
bool is_notation_keyword(std::string_view word);

// The token's text quoted for a message: at most 32 bytes, unprintable bytes
// as \xNN.
std::string quote_token(std::string_view text, const Token& token);
