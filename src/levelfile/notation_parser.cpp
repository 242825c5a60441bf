/*
 * Turns the lexer's tokens into a syntax tree by recursive descent, with a precedence-climbing
 * loop for binary operators. Nodes are appended to flat vectors and refer to one another by index,
 * operands before the node that uses them. Groups, arguments, subscripts, blocks and control flow
 * are parsed in full to check their syntax, but the nodes for their contents stay unlinked in the
 * vector. The first problem is thrown as an exception, which parse_syntax catches and returns
 * beside the partly built tree.
 */
#include "levelfile/notation_parser.hpp"

#include "levelfile/notation.hpp"

namespace {

// Carries the first problem out of any depth of recursion; parse_syntax turns it into a returned
// value.
struct SyntaxError {
    SyntaxProblem problem;
};

class Parser {
public:
    // Keeps references into the tree, which therefore has to outlive the parser and stay in place
    // while it runs.
    explicit Parser(SyntaxTree& tree) : t_(tree), tokens_(tree.lexed.tokens) {}

    std::uint32_t parse_root() {
        const std::uint32_t root = parse_expr();
        // One expression has to use up the whole text; anything after it, such as a second value,
        // is an error.
        if (kind() != TokenKind::eof) fail_expected("end of file");
        return root;
    }

private:
    SyntaxTree& t_;
    const std::vector<Token>& tokens_;
    // Index of the next token to consume; it never moves past the last one.
    std::uint32_t pos_ = 0;
    int depth_ = 0;

    TokenKind kind(std::uint32_t ahead = 0) const {
        // Looking past the end yields the last token again, so callers can peek two ahead without
        // a bounds check. The token list must not be empty, or size() - 1 wraps around.
        const std::size_t i = std::min<std::size_t>(pos_ + ahead, tokens_.size() - 1);
        return tokens_[i].kind;
    }
    std::uint32_t take() {
        const std::uint32_t i = pos_;
        // The last token is returned but never passed, so loops that consume tokens have to test
        // for the end themselves.
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return i;
    }

    [[noreturn]] void fail_at(std::uint32_t token, std::string message) {
        throw SyntaxError{{tokens_[token].begin, std::move(message)}};
    }
    [[noreturn]] void fail_expected(std::string_view what) {
        // A token the lexer rejected is explained by the lexer's own message. It surfaces only
        // when the parser gets there, so an earlier syntax problem is reported first.
        if (kind() == TokenKind::invalid) fail_at(pos_, t_.lexed.invalid_message);
        fail_at(pos_, "expected " + std::string(what) + ", found " + quote_token(t_.text, tokens_[pos_]));
    }
    // Two fields or elements without a comma between them: the most common
    // slip in a hand-written level, so it gets the plainest message.
    [[noreturn]] void fail_missing_comma() {
        // With no further initializer in sight a comma would not help, so the closing brace is
        // named instead.
        if (kind() == TokenKind::invalid || kind() == TokenKind::eof) fail_expected("'}'");
        fail_at(pos_, "expected ',' after initializer");
    }
    // After one field or element: takes its comma and says whether the closing
    // brace follows (a trailing comma is allowed).
    bool at_initializer_end() {
        // The closing brace is only looked at, in both branches; the caller consumes it.
        if (kind() == TokenKind::comma) {
            take();
            return kind() == TokenKind::rbrace;
        }
        if (kind() == TokenKind::rbrace) return true;
        fail_missing_comma();
    }
    std::uint32_t expect(TokenKind k, std::string_view what) {
        if (kind() != k) fail_expected(what);
        return take();
    }

    // Returns an index rather than a reference, because the vector may move as it grows. An unused
    // lhs is 0, which is also a valid index, so readers must go by the kind.
    std::uint32_t add(SyntaxKind k, std::uint32_t token, std::uint32_t lhs = 0, std::uint32_t first = 0,
                      std::uint32_t count = 0) {
        t_.nodes.push_back({k, token, lhs, first, count});
        return static_cast<std::uint32_t>(t_.nodes.size() - 1);
    }

    // Bounds the recursion and with it the call stack. Recursive paths go through parse_expr or
    // the operator branch of parse_prefix, and both hold a guard; parse_binary calling itself is
    // bounded by the few precedence levels. When the constructor throws, the destructor does not
    // run and depth_ stays raised, but the parse ends there anyway.
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser) {
            if (++p.depth_ > max_nesting_depth) {
                p.fail_at(p.pos_, "nesting deeper than " + std::to_string(max_nesting_depth) + " levels is not allowed");
            }
        }
        ~DepthGuard() { --p.depth_; }
    };

    std::uint32_t parse_expr() {
        DepthGuard guard(*this);
        return parse_binary(0);
    }

    // Binding strength of a binary operator token, or -1.
    int precedence() const {
        // Only peeks, so parse_binary can leave an operator that binds too loosely to an outer
        // call.
        const Token& tok = tokens_[pos_];
        switch (tok.kind) {
            case TokenKind::keyword_or: return 1;
            case TokenKind::keyword_and: return 2;
            case TokenKind::keyword_orelse:
            case TokenKind::keyword_catch:
            case TokenKind::pipe: return 4;
            case TokenKind::op: break;
            default: return -1;
        }
        // The remaining operators share one token kind and are told apart by their text.
        const std::string_view o = t_.text.substr(tok.begin, tok.end - tok.begin);
        if (o == "==" || o == "!=" || o == "<" || o == ">" || o == "<=" || o == ">=") return 3;
        if (o == "&" || o == "^") return 4;
        if (o == "<<" || o == ">>") return 5;
        if (o == "+" || o == "-" || o == "++" || o == "+%" || o == "-%") return 6;
        if (o == "*" || o == "/" || o == "%" || o == "**" || o == "*%" || o == "||") return 7;
        return -1;  // ~ ! and the compound assignments are no binary operators
    }

    // Takes operators of at least min_prec. The right side is parsed one level higher, which
    // groups equal levels to the left: in 1 - 2 - 3 the inner call, with minimum 7, stops at the
    // second minus, giving (1 - 2) - 3. In 1 + 2 * 3 it accepts the star and gives 1 + (2 * 3).
    std::uint32_t parse_binary(int min_prec) {
        std::uint32_t lhs = parse_prefix();
        for (;;) {
            const int prec = precedence();
            if (prec < 0 || prec < min_prec) return lhs;
            const std::uint32_t op = take();
            const std::uint32_t rhs = parse_binary(prec + 1);
            // Read after the right side is parsed, since nested expressions append to children
            // too. The left operand goes in lhs and the right one is the single child.
            const auto first = static_cast<std::uint32_t>(t_.children.size());
            t_.children.push_back(rhs);
            lhs = add(SyntaxKind::binary_op, op, lhs, first, 1);
        }
    }

    std::uint32_t parse_prefix() {
        const Token& tok = tokens_[pos_];
        bool prefix = tok.kind == TokenKind::keyword_try;
        if (tok.kind == TokenKind::op) {
            const std::string_view o = t_.text.substr(tok.begin, tok.end - tok.begin);
            prefix = o == "-" || o == "!" || o == "~" || o == "&" || o == "-%";
        }
        // Postfix forms bind tighter than prefix operators, so -a.b negates a.b.
        if (!prefix) return parse_postfix();
        // A run such as - - - 1 recurses here without passing through parse_expr, so it needs its
        // own guard; plain values do not pay for one.
        DepthGuard guard(*this);
        const std::uint32_t op = take();
        const std::uint32_t operand = parse_prefix();
        return add(SyntaxKind::prefix_op, op, operand);
    }

    // Wraps the node again for each suffix, so a.b[0] becomes an index node whose lhs is the field
    // access. Such chains grow in a loop and do not count as nesting.
    std::uint32_t parse_postfix() {
        std::uint32_t node = parse_primary();
        for (;;) {
            switch (kind()) {
                case TokenKind::period:
                    if (kind(1) == TokenKind::identifier || kind(1) == TokenKind::quoted_identifier) {
                        const std::uint32_t dot = take();
                        take();
                        node = add(SyntaxKind::field_access, dot, node);
                    } else if (kind(1) == TokenKind::question) {
                        const std::uint32_t dot = take();
                        take();
                        node = add(SyntaxKind::unwrap, dot, node);
                    } else {
                        // The period is left unconsumed for the caller: in .{a .{}} the list then
                        // reports the missing comma.
                        return node;
                    }
                    break;
                case TokenKind::period_asterisk:
                    node = add(SyntaxKind::deref, take(), node);
                    break;
                case TokenKind::lbracket: {
                    const std::uint32_t open = take();
                    parse_expr();
                    bool slice = false;
                    if (kind() == TokenKind::ellipsis2) {
                        take();
                        slice = true;
                        // The upper bound may be left out, as in a[1..].
                        if (kind() != TokenKind::rbracket) parse_expr();
                    }
                    expect(TokenKind::rbracket, "']'");
                    node = add(slice ? SyntaxKind::slice : SyntaxKind::index, open, node);
                    break;
                }
                case TokenKind::lparen: {
                    const std::uint32_t open = take();
                    parse_arguments();
                    node = add(SyntaxKind::call, open, node);
                    break;
                }
                case TokenKind::lbrace: {
                    // parse_init_list consumes the brace itself, so only its position is noted
                    // here. The initializer node it returns is not linked; typed_init keeps just
                    // the type expression.
                    const std::uint32_t open = pos_;
                    parse_init_list();
                    node = add(SyntaxKind::typed_init, open, node);
                    break;
                }
                default:
                    return node;
            }
        }
    }

    // After '(': arguments up to ')'.
    void parse_arguments() {
        // Accepts an empty list and a trailing comma. At the end of the text parse_expr throws, so
        // the loop cannot run on.
        while (kind() != TokenKind::rparen) {
            parse_expr();
            if (kind() == TokenKind::comma) {
                take();
                continue;
            }
            if (kind() != TokenKind::rparen) fail_expected("',' after argument");
        }
        take();
    }

    // A capture such as |x| or |*x, i| after a condition; only skipped over.
    void skip_payload() {
        if (kind() != TokenKind::pipe) return;
        take();
        while (kind() != TokenKind::pipe) {
            // take() does not advance past the last token, so without this test an unclosed
            // capture would loop forever.
            if (kind() == TokenKind::eof || kind() == TokenKind::invalid) fail_expected("'|'");
            take();
        }
        take();
    }

    // Starts at the keyword and returns a single node holding that token, whichever branches were
    // parsed.
    std::uint32_t parse_control_flow() {
        const std::uint32_t keyword = take();
        const TokenKind k = tokens_[keyword].kind;
        expect(TokenKind::lparen, "'('");
        parse_expr();
        expect(TokenKind::rparen, "')'");
        if (k == TokenKind::keyword_switch) {
            expect(TokenKind::lbrace, "'{'");
            while (kind() != TokenKind::rbrace) {
                if (kind() == TokenKind::keyword_else) {
                    take();
                } else {
                    // The items of one prong, such as 1, 3...5, where a comma may also stand right
                    // before the arrow.
                    for (;;) {
                        parse_expr();
                        if (kind() == TokenKind::ellipsis3) {
                            take();
                            parse_expr();
                        }
                        if (kind() != TokenKind::comma) break;
                        take();
                        if (kind() == TokenKind::arrow) break;
                    }
                }
                expect(TokenKind::arrow, "'=>'");
                skip_payload();
                parse_expr();
                // The comma may be left out only after the last prong.
                if (kind() == TokenKind::comma) {
                    take();
                } else if (kind() != TokenKind::rbrace) {
                    fail_expected("',' after switch prong");
                }
            }
            take();
            return add(SyntaxKind::control_flow, keyword);
        }
        skip_payload();
        parse_expr();
        // An else after a for body is not taken here and is left to the caller.
        if (k != TokenKind::keyword_for && kind() == TokenKind::keyword_else) {
            take();
            skip_payload();
            parse_expr();
        }
        return add(SyntaxKind::control_flow, keyword);
    }

    // At '{': a struct, list or empty initializer; returns the node.
    std::uint32_t parse_init_list() {
        const std::uint32_t open = take();
        if (kind() == TokenKind::rbrace) {
            take();
            return add(SyntaxKind::empty_init, open);
        }
        // Three tokens are needed to decide: .{ .a = 1 } is a struct, while .{ .a } is a list
        // holding an enum literal.
        const bool is_struct = kind() == TokenKind::period &&
                               (kind(1) == TokenKind::identifier || kind(1) == TokenKind::quoted_identifier) &&
                               kind(2) == TokenKind::equal;
        if (is_struct) {
            // Fields are gathered locally because a nested struct appends its own to the tree
            // while its value is parsed. In .{ .a = .{ .b = 1 }, .c = 2 } the inner b lands at
            // index 0, and the outer a and c follow together with first 1 and count 2.
            std::vector<SyntaxField> fields;
            for (;;) {
                // Once the first entry has a name, the others need one too: .{ .a = 1, 2 } fails
                // at the 2.
                expect(TokenKind::period, "'.'");
                if (kind() != TokenKind::identifier && kind() != TokenKind::quoted_identifier) {
                    fail_expected("field name");
                }
                const std::uint32_t name = take();
                expect(TokenKind::equal, "'='");
                fields.push_back({name, parse_expr()});
                if (at_initializer_end()) break;
            }
            take();
            const auto first = static_cast<std::uint32_t>(t_.fields.size());
            t_.fields.insert(t_.fields.end(), fields.begin(), fields.end());
            return add(SyntaxKind::struct_init, open, 0, first, static_cast<std::uint32_t>(fields.size()));
        }
        // Gathered locally for the same reason as fields: nested lists and binary operators write
        // to children as well.
        std::vector<std::uint32_t> elements;
        for (;;) {
            elements.push_back(parse_expr());
            if (at_initializer_end()) break;
        }
        take();
        const auto first = static_cast<std::uint32_t>(t_.children.size());
        t_.children.insert(t_.children.end(), elements.begin(), elements.end());
        return add(SyntaxKind::list_init, open, 0, first, static_cast<std::uint32_t>(elements.size()));
    }

    std::uint32_t parse_primary() {
        switch (kind()) {
            case TokenKind::number: return add(SyntaxKind::number, take());
            case TokenKind::char_literal: return add(SyntaxKind::char_literal, take());
            case TokenKind::string_literal: return add(SyntaxKind::string_literal, take());
            case TokenKind::multiline_line: {
                // Adjacent lines form one string. Their tokens are consecutive, so the first index
                // and the count are enough to find them all.
                const std::uint32_t first = take();
                std::uint32_t count = 1;
                while (kind() == TokenKind::multiline_line) {
                    take();
                    ++count;
                }
                return add(SyntaxKind::multiline_string, first, 0, 0, count);
            }
            case TokenKind::identifier:
            case TokenKind::quoted_identifier: return add(SyntaxKind::identifier, take());
            case TokenKind::builtin: {
                const std::uint32_t name = take();
                expect(TokenKind::lparen, "'('");
                parse_arguments();
                return add(SyntaxKind::builtin_call, name);
            }
            case TokenKind::lparen: {
                const std::uint32_t open = take();
                parse_expr();
                expect(TokenKind::rparen, "')'");
                return add(SyntaxKind::grouped, open);
            }
            case TokenKind::period: {
                take();
                // The token of the resulting node is the brace or the name, not the period.
                if (kind() == TokenKind::lbrace) return parse_init_list();
                if (kind() == TokenKind::identifier || kind() == TokenKind::quoted_identifier) {
                    return add(SyntaxKind::enum_literal, take());
                }
                fail_expected("'{' or a name after '.'");
            }
            case TokenKind::lbrace: {
                // Braces without a leading period are a statement block, so {} becomes void_braces
                // while .{} becomes empty_init. The last statement may omit its semicolon.
                const std::uint32_t open = take();
                if (kind() == TokenKind::rbrace) {
                    take();
                    return add(SyntaxKind::void_braces, open);
                }
                while (kind() != TokenKind::rbrace) {
                    parse_expr();
                    if (kind() == TokenKind::semicolon) {
                        take();
                    } else if (kind() != TokenKind::rbrace) {
                        fail_expected("';' after statement");
                    }
                }
                take();
                return add(SyntaxKind::block, open);
            }
            case TokenKind::keyword_if:
            case TokenKind::keyword_while:
            case TokenKind::keyword_for:
            case TokenKind::keyword_switch: return parse_control_flow();
            default: fail_expected("expression");
        }
    }
};

}  // namespace

// The tree keeps a view of text, so the caller's buffer has to outlive it. When problem is set,
// root is still 0 and the vectors may hold leftovers, so problem must be checked before the tree
// is used.
ParseOutcome parse_syntax(std::string_view text) {
    ParseOutcome out;
    out.tree.text = text;
    out.tree.lexed = lex_notation(text);
    const std::size_t tokens = out.tree.lexed.tokens.size();
    // Estimates from the token count to save reallocations; the vectors still grow when a text
    // needs more.
    out.tree.nodes.reserve(tokens / 2 + 8);
    out.tree.fields.reserve(tokens / 6 + 8);
    Parser parser(out.tree);
    try {
        out.tree.root = parser.parse_root();
    } catch (const SyntaxError& e) {
        out.problem = e.problem;
    }
    return out;
}
