/*
 * Cuts a text into tokens in one pass from left to right, where the first bytes at the current
 * position decide which branch takes over. A token holds a kind and two byte offsets but no text,
 * so whoever reads the tokens needs the same text beside them. Spacing and `//` comments leave no
 * token. The pass stops at the first piece it cannot read, with an invalid token and a message,
 * and on both ways out the list ends with an eof token. Whether a number, an escape or a name
 * makes sense is left to the later stages.
 */
#include "levelfile/notation_lexer.hpp"

#include <array>

#include "levelfile/notation_string.hpp"

namespace {

// Plain ASCII ranges, so the result does not depend on the locale. Bytes of 0x80 and above are no
// letters: they can stand in strings and comments, but in a bare name they end the token and are
// then refused as invalid.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_alpha(c) || is_digit(c); }

// Compares whole words, so `orelse` is not mistaken for `or`. The answer `identifier` doubles as
// "no keyword", which is_notation_keyword relies on.
TokenKind keyword_kind(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, TokenKind>, 10> keywords{{
        {"and", TokenKind::keyword_and},
        {"or", TokenKind::keyword_or},
        {"orelse", TokenKind::keyword_orelse},
        {"catch", TokenKind::keyword_catch},
        {"if", TokenKind::keyword_if},
        {"else", TokenKind::keyword_else},
        {"while", TokenKind::keyword_while},
        {"for", TokenKind::keyword_for},
        {"switch", TokenKind::keyword_switch},
        {"try", TokenKind::keyword_try},
    }};
    for (const auto& [name, kind] : keywords) {
        if (name == word) return kind;
    }
    return TokenKind::identifier;
}

// Operators longest first; the lexer takes the first that matches.
constexpr std::array<std::string_view, 31> operators{
    "<<=", ">>=", "==", "!=", "<=", ">=", "<<", ">>", "++", "**", "+%", "-%", "*%", "||", "+=", "-=",
    "*=", "/=", "%=", "&=", "|=", "^=", "+", "-", "*", "/", "%", "&", "^", "~", "!",
};

// The end of a quoted literal that starts at `i` (its opening quote), or
// npos when the line or text ends first.
std::size_t quoted_end(std::string_view text, std::size_t i, char quote) {
    for (std::size_t k = i + 1; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\n') return std::string_view::npos;
        if (c == '\\') {
            // The byte after a backslash is stepped over, so `\"` does not close the literal. A
            // line break is not stepped over: the next round sees it and reports the literal as
            // unterminated. Whether the escape exists is not checked here.
            if (k + 1 < text.size() && text[k + 1] != '\n') ++k;
            continue;
        }
        if (c == quote) return k + 1;
    }
    return std::string_view::npos;
}

}  // namespace

LexedText lex_notation(std::string_view text) {
    LexedText out;
    out.tokens.reserve(text.size() / 4 + 16);  // about one token per four bytes in real levels
    std::size_t i = 0;
    // The mark is skipped but still counted: offsets are measured from the start of the text, so
    // the first token then begins at 3 or later.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    auto push = [&](TokenKind kind, std::size_t begin, std::size_t end) {
        // Offsets are kept in 32 bits, so a text has to be shorter than 4 GiB.
        out.tokens.push_back({kind, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
    };
    // Used as `return invalid(...)`, since nothing may be pushed after the eof token it adds.
    auto invalid = [&](std::size_t begin, std::size_t end, std::string message) {
        push(TokenKind::invalid, begin, end);
        out.invalid_message = std::move(message);
        push(TokenKind::eof, end, end);
        return out;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        // Has to come before the operator table, where the first `/` would match as a division.
        // The line break itself is left for the spacing branch.
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        const std::size_t start = i;
        if (is_alpha(c)) {
            while (i < text.size() && is_alnum(text[i])) ++i;
            push(keyword_kind(text.substr(start, i - start)), start, i);
            continue;
        }
        if (is_digit(c)) {
            // In hex digits `e` is a digit and `p` marks the exponent, so this decides where a
            // sign may belong to the number: `1e-5` is one token, while `0x1e-5` gives `0x1e`, `-`
            // and `5`.
            const bool hex = c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
            ++i;
            // Takes letters and digits alike, so `12abc` is one number token that
            // check_number_literal judges later. A dot joins only with a letter, digit or
            // underscore behind it: `1.5` is one token, but `1..2` stops after `1` and leaves `..`
            // whole.
            while (i < text.size()) {
                const char d = text[i];
                if (is_alnum(d)) {
                    ++i;
                } else if (d == '.' && i + 1 < text.size() && is_alnum(text[i + 1])) {
                    ++i;
                } else if ((d == '+' || d == '-') &&
                           (hex ? (text[i - 1] == 'p' || text[i - 1] == 'P')
                                : (text[i - 1] == 'e' || text[i - 1] == 'E'))) {
                    ++i;
                } else {
                    break;
                }
            }
            push(TokenKind::number, start, i);
            continue;
        }
        if (c == '"' || c == '\'') {
            const std::size_t end = quoted_end(text, i, c);
            if (end == std::string_view::npos) {
                return invalid(start, start + 1,
                               c == '"' ? "unterminated string literal" : "unterminated character literal");
            }
            push(c == '"' ? TokenKind::string_literal : TokenKind::char_literal, start, end);
            i = end;
            continue;
        }
        if (c == '@') {
            // The token starts at the `@`, not at the quote, so decoding has to drop two bytes in
            // front and one behind.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                const std::size_t end = quoted_end(text, i + 1, '"');
                if (end == std::string_view::npos) return invalid(start, start + 2, "unterminated quoted identifier");
                push(TokenKind::quoted_identifier, start, end);
                i = end;
                continue;
            }
            if (i + 1 < text.size() && is_alpha(text[i + 1])) {
                i += 2;
                while (i < text.size() && is_alnum(text[i])) ++i;
                push(TokenKind::builtin, start, i);
                continue;
            }
            return invalid(start, start + 1, "expected identifier or string after '@'");
        }
        if (c == '\\') {
            // One token per line, ending before the line break. A carriage return stays inside the
            // token and is removed in lowering.
            if (i + 1 < text.size() && text[i + 1] == '\\') {
                while (i < text.size() && text[i] != '\n') ++i;
                push(TokenKind::multiline_line, start, i);
                continue;
            }
            return invalid(start, start + 1, "invalid character '\\'");
        }
        if (c == '.') {
            // Longest form first, or `...` would fall apart into shorter tokens. substr shortens
            // itself at the end of the text, so these tests need no bounds check.
            if (text.substr(i, 3) == "...") {
                push(TokenKind::ellipsis3, i, i + 3);
                i += 3;
            } else if (text.substr(i, 2) == "..") {
                push(TokenKind::ellipsis2, i, i + 2);
                i += 2;
            } else if (text.substr(i, 2) == ".*") {
                push(TokenKind::period_asterisk, i, i + 2);
                i += 2;
            } else {
                push(TokenKind::period, i, i + 1);
                ++i;
            }
            continue;
        }
        // eof serves as the mark for "no single-byte token", as no case below yields it.
        TokenKind single = TokenKind::eof;
        switch (c) {
            case '{': single = TokenKind::lbrace; break;
            case '}': single = TokenKind::rbrace; break;
            case '(': single = TokenKind::lparen; break;
            case ')': single = TokenKind::rparen; break;
            case '[': single = TokenKind::lbracket; break;
            case ']': single = TokenKind::rbracket; break;
            case ',': single = TokenKind::comma; break;
            case ';': single = TokenKind::semicolon; break;
            case ':': single = TokenKind::colon; break;
            case '?': single = TokenKind::question; break;
            default: break;
        }
        if (single != TokenKind::eof) {
            push(single, i, i + 1);
            ++i;
            continue;
        }
        if (c == '=') {
            if (text.substr(i, 2) == "==") {
                push(TokenKind::op, i, i + 2);
                i += 2;
            } else if (text.substr(i, 2) == "=>") {
                push(TokenKind::arrow, i, i + 2);
                i += 2;
            } else {
                push(TokenKind::equal, i, i + 1);
                ++i;
            }
            continue;
        }
        // Only a lone `|` is a pipe; `||` and `|=` go on to the operator table.
        if (c == '|' && text.substr(i, 2) != "||" && text.substr(i, 2) != "|=") {
            push(TokenKind::pipe, i, i + 1);
            ++i;
            continue;
        }
        // Lone `<` and `>` are not in the table, so the length starts at 1 and grows if a longer
        // operator matches: `<<=` gives 3, `<` before a space stays 1.
        if (c == '<' || c == '>') {
            std::size_t len = 1;
            for (std::string_view o : operators) {
                if (text.substr(i, o.size()) == o) {
                    len = o.size();
                    break;
                }
            }
            push(TokenKind::op, i, i + len);
            i += len;
            continue;
        }
        bool matched = false;
        for (std::string_view o : operators) {
            if (text.substr(i, o.size()) == o) {
                push(TokenKind::op, i, i + o.size());
                i += o.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        return invalid(start, start + 1,
                       "invalid character '" + show_byte(static_cast<unsigned char>(c)) + "'");
    }
    // An empty text gives just this token, so a reader of the list can always look at a first
    // token.
    push(TokenKind::eof, text.size(), text.size());
    return out;
}

bool is_notation_keyword(std::string_view word) { return keyword_kind(word) != TokenKind::identifier; }

std::string quote_token(std::string_view text, const Token& token) {
    if (token.kind == TokenKind::eof) return "'EOF'";
    std::string_view t = text.substr(token.begin, token.end - token.begin);
    std::string out = "'";
    // The limit counts bytes of the text, before show_byte may lengthen them: a token of 40 bytes
    // shows its first 32 and then `...`.
    const bool cut = t.size() > 32;
    if (cut) t = t.substr(0, 32);
    for (char c : t) out += show_byte(static_cast<unsigned char>(c));
    if (cut) out += "...";
    out += "'";
    return out;
}
