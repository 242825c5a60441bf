// The syntax stage of TON: tokens to a syntax tree. The grammar accepts more
// than plain data (operators, calls, blocks, control flow) so that lowering can
// name what was written instead of a bare "unexpected token".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelfile/notation_lexer.hpp"

enum class SyntaxKind : std::uint8_t {
    number,            // token
    char_literal,      // token
    string_literal,    // token
    multiline_string,  // token = first line, count = lines
    identifier,        // token (plain or quoted)
    enum_literal,      // token = name
    struct_init,       // token = '{'; fields
    list_init,         // token = '{'; children
    empty_init,        // token = '{'  (.{})
    typed_init,        // token = '{'; lhs = type expression
    void_braces,       // token = '{'  ({})
    block,             // token = '{'
    builtin_call,      // token = @name
    call,              // token = '('; lhs = callee
    grouped,           // token = '('
    field_access,      // token = '.'; lhs
    deref,             // token = '.*'
    unwrap,            // token = '.'  (x.?)
    index,             // token = '['
    slice,             // token = '['
    prefix_op,         // token = operator; lhs = operand
    binary_op,         // token = operator
    control_flow,      // token = keyword
};

struct SyntaxNode {
    SyntaxKind kind{};
    std::uint32_t token = 0;
    std::uint32_t lhs = 0;    // node index, where the kind has one
    std::uint32_t first = 0;  // into fields or children
    std::uint32_t count = 0;
};

struct SyntaxField {
    std::uint32_t name_token = 0;  // identifier or quoted identifier
    std::uint32_t value = 0;       // node index
};

struct SyntaxTree {
    std::string_view text;
    LexedText lexed;
    std::vector<SyntaxNode> nodes;
    std::vector<SyntaxField> fields;
    std::vector<std::uint32_t> children;
    std::uint32_t root = 0;

    const Token& token(std::uint32_t i) const { return lexed.tokens[i]; }
    std::string_view token_text(std::uint32_t i) const {
        return text.substr(token(i).begin, token(i).end - token(i).begin);
    }
};

struct SyntaxProblem {
    std::uint32_t offset = 0;
    std::string message;
};

// Parses the whole text as one value expression; the first problem only.
struct ParseOutcome {
    SyntaxTree tree;
    std::optional<SyntaxProblem> problem;
};
ParseOutcome parse_syntax(std::string_view text);
