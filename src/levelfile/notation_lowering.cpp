// Lowering: the syntax tree becomes the tree of plain values. Everything that
// is valid syntax but no plain data value is refused here, and every problem
// is reported, in text order, so an author sees them all at once.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "levelfile/notation.hpp"
#include "levelfile/notation_number.hpp"
#include "levelfile/notation_parser.hpp"
#include "levelfile/notation_string.hpp"
#include "core/error.hpp"

namespace {

// Offsets are bytes into the text; parse_notation turns them into line and column once lowering is
// done.
struct LoweringNote {
    std::uint32_t offset;
    std::string message;
};
struct LoweringProblem {
    std::uint32_t offset;
    std::string message;
    std::vector<LoweringNote> notes;
};

// `what` has to end with its own space, as the name of the notation is appended directly.
std::string not_in_notation(std::string_view what) {
    return std::string(what) + std::string(notation_name);
}

// Walks the syntax tree by recursion and appends to the flat arrays of the value tree. Children
// are added before the node that holds them, and nodes refer to each other by index, because the
// arrays may move as they grow. Both trees are held by reference and have to outlive this object.
class Lowering {
public:
    Lowering(const SyntaxTree& syntax, ValueTree& values) : s_(syntax), v_(values) {}

    // In the order of finding, which can differ from text order.
    std::vector<LoweringProblem> problems;

    // Returns the index of a value node in each case, refused syntax included, so callers can
    // store the result without checking it. A refused expression counts as one problem: its parts
    // are not lowered.
    std::uint32_t lower(std::uint32_t index) {
        const SyntaxNode& n = s_.nodes[index];
        const Token& tok = s_.token(n.token);
        switch (n.kind) {
            case SyntaxKind::number: return lower_number(tok, tok.begin, false);
            case SyntaxKind::char_literal: return lower_char(tok);
            case SyntaxKind::string_literal: {
                const auto first = static_cast<std::uint32_t>(v_.pieces.size());
                // The range without its quotes, escapes still undecoded: `"ab"` at offset 10
                // covers 10 to 14 and gives the piece 11 to 13.
                v_.pieces.push_back({tok.begin + 1, tok.end - 1});
                return add({ValueForm::string_literal, false, tok.begin, first, 1});
            }
            case SyntaxKind::multiline_string: {
                const auto first = static_cast<std::uint32_t>(v_.pieces.size());
                // One piece per line without its leading `\\`. The tokens of the lines follow each
                // other directly, so counting up from the first one reaches them all.
                for (std::uint32_t k = 0; k < n.count; ++k) {
                    const Token& line = s_.token(n.token + k);
                    std::uint32_t end = line.end;
                    // The length test keeps the end from moving in front of the two backslashes; a
                    // line of just `\\` and a carriage return becomes an empty piece.
                    if (end > line.begin + 2 && s_.text[end - 1] == '\r') --end;  // CRLF files
                    v_.pieces.push_back({line.begin + 2, end});
                }
                return add({ValueForm::string_literal, true, tok.begin, first, n.count});
            }
            case SyntaxKind::identifier: return lower_identifier(n.token);
            case SyntaxKind::enum_literal: {
                std::string name;
                if (!decode_name(n.token, name)) return placeholder(tok.begin);
                const auto at = static_cast<std::uint32_t>(v_.names.size());
                v_.names.push_back(std::move(name));
                ValueNode node{ValueForm::enum_literal, false, tok.begin, 0, 0};
                // For an enum literal this is an index into `names`, not a byte offset as it is
                // for numbers.
                node.text_begin = at;
                return add(node);
            }
            case SyntaxKind::empty_init: return add({ValueForm::empty_literal, false, tok.begin, 0, 0});
            case SyntaxKind::struct_init: return lower_struct(n);
            case SyntaxKind::list_init: {
                // Indices are gathered locally because nested lists append to the shared array
                // during the recursion, and the elements of one list have to lie side by side. For
                // `.{ .{ 1, 2 }, 3 }` the inner list takes places 0 and 1, then the outer one gets
                // first = 2 and count = 2. Taking `first` before the loop would point it at the
                // inner elements.
                std::vector<std::uint32_t> elements;
                elements.reserve(n.count);
                for (std::uint32_t k = 0; k < n.count; ++k) elements.push_back(lower(s_.children[n.first + k]));
                const auto first = static_cast<std::uint32_t>(v_.elements.size());
                v_.elements.insert(v_.elements.end(), elements.begin(), elements.end());
                return add({ValueForm::list_literal, false, tok.begin, first, n.count});
            }
            case SyntaxKind::prefix_op: return lower_prefix(n);
            case SyntaxKind::typed_init: {
                // The problem is placed at the type, the part the author has to replace, and not
                // at the braces.
                const SyntaxNode& type = s_.nodes[n.lhs];
                return refuse(s_.token(type.token).begin, not_in_notation("types are not available in "),
                              {"replace the type with '.'"});
            }
            case SyntaxKind::void_braces:
                return refuse(tok.begin, not_in_notation("void literals are not available in "),
                              {"void union payloads can be represented by enum literals"});
            case SyntaxKind::block: return refuse(tok.begin, not_in_notation("blocks are not allowed in "));
            case SyntaxKind::builtin_call:
                return refuse(tok.begin, not_in_notation("builtin function calls are not allowed in "));
            case SyntaxKind::call: return refuse(tok.begin, not_in_notation("function calls are not allowed in "));
            case SyntaxKind::grouped:
                return refuse(tok.begin, not_in_notation("expression grouping is not allowed in "));
            case SyntaxKind::field_access:
            case SyntaxKind::unwrap:
                return refuse(tok.begin, not_in_notation("field accesses are not allowed in "));
            case SyntaxKind::deref: return refuse(tok.begin, not_in_notation("pointers are not available in "));
            case SyntaxKind::index: return refuse(tok.begin, not_in_notation("array indexing is not allowed in "));
            case SyntaxKind::slice: return refuse(tok.begin, not_in_notation("slice operator is not allowed in "));
            case SyntaxKind::binary_op:
                return refuse(tok.begin, "operator '" + std::string(s_.token_text(n.token)) + "' is not allowed in " +
                                             std::string(notation_name));
            case SyntaxKind::control_flow:
                return refuse(tok.begin, not_in_notation("control flow is not allowed in "));
        }
        return placeholder(tok.begin);
    }

private:
    const SyntaxTree& s_;
    ValueTree& v_;

    std::uint32_t add(ValueNode node) {
        v_.nodes.push_back(node);
        return static_cast<std::uint32_t>(v_.nodes.size() - 1);
    }
    // Stands in for a refused value so that the walk goes on.
    std::uint32_t placeholder(std::uint32_t offset) { return add({ValueForm::null_literal, false, offset, 0, 0}); }

    // Notes get the offset of the problem itself. A repeated field name needs its note elsewhere
    // and therefore builds its problem by hand in lower_struct.
    std::uint32_t refuse(std::uint32_t offset, std::string message, std::vector<std::string> notes = {}) {
        LoweringProblem p{offset, std::move(message), {}};
        for (auto& note : notes) p.notes.push_back({offset, std::move(note)});
        problems.push_back(std::move(p));
        return placeholder(offset);
    }

    // `tok` is the number without its sign; `main_offset` is where the value starts, at the minus
    // if there is one. For `-5` at offset 20 the node has offset 20 and the text range 21 to 22,
    // so the sign shows only in the offset lying before the range.
    std::uint32_t lower_number(const Token& tok, std::uint32_t main_offset, bool negative) {
        const std::string_view text = s_.text.substr(tok.begin, tok.end - tok.begin);
        const NumberSpelling spelling = check_number_literal(text);
        if (spelling.problem) {
            std::vector<std::string> notes;
            if (!spelling.problem->note.empty()) notes.push_back(spelling.problem->note);
            // `at` counts from the start of the number and has to be shifted to an offset in the
            // whole text.
            return refuse(tok.begin + static_cast<std::uint32_t>(spelling.problem->at), spelling.problem->message,
                          std::move(notes));
        }
        // An integer has no negative zero, so the sign would be lost without notice. `-0.0` is a
        // float and passes.
        if (negative && !spelling.is_float && is_zero_integer_literal(text)) {
            return refuse(main_offset, "integer literal '-0' is ambiguous",
                          {"use '0' for an integer zero", "use '-0.0' for a floating-point signed zero"});
        }
        ValueNode node{spelling.is_float ? ValueForm::float_literal : ValueForm::int_literal, false, main_offset, 0, 0};
        node.text_begin = tok.begin;
        node.text_end = tok.end;
        return add(node);
    }

    std::uint32_t lower_char(const Token& tok) {
        // The lexer pushes this token only with both quotes present, so taking off two bytes
        // cannot underflow.
        const std::string_view body = s_.text.substr(tok.begin + 1, tok.end - tok.begin - 2);
        const CharDecode d = decode_char_body(body);
        if (d.problem) return refuse(tok.begin + 1 + static_cast<std::uint32_t>(d.problem->at), d.problem->message);
        ValueNode node{ValueForm::char_literal, false, tok.begin, 0, 0};
        node.code_point = d.code_point;
        return add(node);
    }

    // The name is decoded before it is compared, so a quoted spelling of one of the five words
    // counts as that word. If decoding fails, the problem is already entered and a bare
    // placeholder is enough.
    std::uint32_t lower_identifier(std::uint32_t token) {
        const Token& tok = s_.token(token);
        std::string name;
        if (!decode_name(token, name)) return placeholder(tok.begin);
        ValueForm form{};
        if (name == "true") form = ValueForm::true_literal;
        else if (name == "false") form = ValueForm::false_literal;
        else if (name == "null") form = ValueForm::null_literal;
        else if (name == "inf") form = ValueForm::inf;
        else if (name == "nan") form = ValueForm::nan;
        else {
            return refuse(tok.begin, "invalid expression",
                          {std::string(notation_name) + " allows identifiers 'true', 'false', 'null', 'inf', and 'nan'",
                           "precede identifier with '.' for an enum literal"});
        }
        return add({form, false, tok.begin, 0, 0});
    }

    std::uint32_t lower_prefix(const SyntaxNode& n) {
        const Token& op = s_.token(n.token);
        const std::string_view o = s_.token_text(n.token);
        // `&` and `try` come first to get messages of their own; the general refusal below would
        // name them as mere operators.
        if (o == "&") return refuse(op.begin, not_in_notation("pointers are not available in "));
        if (o == "try") return refuse(op.begin, not_in_notation("control flow is not allowed in "));
        if (o != "-") {
            return refuse(op.begin, "operator '" + std::string(o) + "' is not allowed in " + std::string(notation_name));
        }
        // A minus is accepted directly before a number or `inf` and nowhere else: `-nan` and `--1`
        // end in the refusal below.
        const SyntaxNode& operand = s_.nodes[n.lhs];
        if (operand.kind == SyntaxKind::number) return lower_number(s_.token(operand.token), op.begin, true);
        if (operand.kind == SyntaxKind::identifier && s_.token_text(operand.token) == "inf") {
            return add({ValueForm::neg_inf, false, op.begin, 0, 0});
        }
        return refuse(op.begin, "expected number or 'inf' after '-'");
    }

    // The name of a field or enum literal; a quoted name has its escapes
    // applied and may be neither empty nor hold a zero byte.
    bool decode_name(std::uint32_t token, std::string& out) {
        const Token& tok = s_.token(token);
        // A plain name has no escapes and is copied as it stands.
        if (tok.kind != TokenKind::quoted_identifier) {
            out.assign(s_.token_text(token));
            return true;
        }
        // Drops `@"` in front and the quote behind: `@"a b"` at offset 30 ends at 36, and its body
        // is the three bytes from 32.
        const std::string_view body = s_.text.substr(tok.begin + 2, tok.end - tok.begin - 3);
        if (const auto problem = decode_string_body(body, out)) {
            // A false result means that the problem is already entered, so callers must not report
            // it again. The placeholder node that refuse adds is left unused here, which does no
            // harm because a tree with problems is never returned.
            refuse(tok.begin + 2 + static_cast<std::uint32_t>(problem->at), problem->message);
            return false;
        }
        if (out.empty()) {
            refuse(tok.begin, "identifier cannot be empty");
            return false;
        }
        // Tested after decoding, since an escape can produce the zero byte.
        if (out.find('\0') != std::string::npos) {
            refuse(tok.begin, "identifier cannot contain null bytes");
            return false;
        }
        return true;
    }

    // Works in three steps: decode the names, look for a repeated one, then lower the values. At
    // most one repeated name is reported for each literal, but its values are still lowered so
    // that their problems show up too.
    std::uint32_t lower_struct(const SyntaxNode& n) {
        const Token& open = s_.token(n.token);
        // Names first: the first repeated name of this literal.
        std::vector<std::string> names(n.count);
        // Names that failed to decode are left out of the comparison. They have their own problem
        // already, and two empty names would otherwise be reported as a repeat as well.
        std::vector<bool> valid(n.count);
        for (std::uint32_t k = 0; k < n.count; ++k) valid[k] = decode_name(s_.fields[n.first + k].name_token, names[k]);
        // The problem sits at the first occurrence and the note at the later one.
        auto report_repeat = [&](std::uint32_t first_k, std::uint32_t again_k) {
            const Token& first = s_.token(s_.fields[n.first + first_k].name_token);
            const Token& again = s_.token(s_.fields[n.first + again_k].name_token);
            problems.push_back({first.begin, "duplicate struct field name", {{again.begin, "duplicate name here"}}});
        };
        // Both branches have to find the same pair: the earliest field that repeats a name, with
        // the first field of that name. For the names a, b, b, a that is the second b with the
        // first, and the repeated a goes unmentioned.
        if (n.count <= 16) {  // records have few fields: a scan beats a hash map
            bool found = false;
            for (std::uint32_t k = 1; k < n.count && !found; ++k) {
                for (std::uint32_t j = 0; j < k && valid[k]; ++j) {
                    if (valid[j] && names[j] == names[k]) {
                        report_repeat(j, k);
                        found = true;
                        break;
                    }
                }
            }
        } else {
            // The keys are views into `names`, so those strings must stay untouched while the map
            // lives; they are moved out only after it is gone.
            std::unordered_map<std::string_view, std::uint32_t> seen;
            seen.reserve(n.count);
            for (std::uint32_t k = 0; k < n.count; ++k) {
                if (!valid[k]) continue;
                // emplace keeps the entry that is already there, so `it` leads to the first field
                // of that name.
                const auto [it, inserted] = seen.emplace(names[k], k);
                if (!inserted) {
                    report_repeat(it->second, k);
                    break;
                }
            }
        }
        // Collected locally for the same reason as list elements: structs inside the values append
        // their own fields first. In `.{ .a = .{ .x = 1 }, .b = 2 }` the field x takes place 0,
        // and the outer struct gets first = 1 and count = 2.
        std::vector<ValueField> fields;
        fields.reserve(n.count);
        for (std::uint32_t k = 0; k < n.count; ++k) {
            const SyntaxField& f = s_.fields[n.first + k];
            const std::uint32_t value = lower(f.value);
            // Fields with a refused name are kept too, so that the count stored in the node
            // matches the fields appended.
            fields.push_back({std::move(names[k]), s_.token(f.name_token).begin, value});
        }
        const auto first = static_cast<std::uint32_t>(v_.fields.size());
        for (auto& f : fields) v_.fields.push_back(std::move(f));
        return add({ValueForm::struct_literal, false, open.begin, first, n.count});
    }
};

}  // namespace

// Runs the two stages in turn. A syntax problem ends the work before lowering starts; lowering
// runs to its end and is judged afterwards by its list of problems. Offsets become lines and
// columns only here.
ValueTree parse_notation(std::string_view text, ParseDiagnostics& diagnostics) {
    // Lines are counted only for a text that has problems to place.
    std::optional<SourcePlaces> places;
    // Builds the line table at the first problem and uses it again for the others.
    auto place = [&](std::uint32_t offset) {
        if (!places) places.emplace(text);
        return places->place(offset);
    };
    auto enter = [&](std::uint32_t offset, std::string message, std::vector<ParseNote> notes) {
        const auto p = place(offset);
        diagnostics.problems.push_back({p.line, p.column, std::move(message), std::move(notes)});
    };
    ParseOutcome parsed = parse_syntax(text);
    if (parsed.problem) {
        enter(parsed.problem->offset, std::move(parsed.problem->message), {});
        throw Error("InvalidNotation");
    }
    ValueTree values;
    // Nodes and pieces store offsets into this view, so the tree is of use only while the caller
    // keeps the text alive.
    values.text = text;
    // Sizes taken from the syntax tree just save regrowth; the arrays may still grow past them.
    values.nodes.reserve(parsed.tree.nodes.size());
    values.fields.reserve(parsed.tree.fields.size());
    Lowering lowering(parsed.tree, values);
    values.root = lowering.lower(parsed.tree.root);
    if (!lowering.problems.empty()) {
        // A repeated name is found at its second occurrence but reported at
        // its first; sorting keeps the report in text order.
        std::stable_sort(lowering.problems.begin(), lowering.problems.end(),
                         [](const LoweringProblem& a, const LoweringProblem& b) { return a.offset < b.offset; });
        for (auto& problem : lowering.problems) {
            std::vector<ParseNote> notes;
            // Notes are placed on their own, as the note of a repeated name points to another spot
            // than its problem.
            for (auto& note : problem.notes) {
                const auto p = place(note.offset);
                notes.push_back({p.line, p.column, std::move(note.message)});
            }
            enter(problem.offset, std::move(problem.message), std::move(notes));
        }
        throw Error("InvalidNotation");
    }
    return values;
}
