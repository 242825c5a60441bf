/*
 * Converts notation values into numbers, strings, enums and records, in one of two modes chosen by
 * whether the context holds a cursor. Without one, a reader checks the form of a tree node, and
 * the first problem is stored with its line and column and thrown. With one, values are pulled
 * from the text in written order, and whatever does not fit abandons the attempt without a
 * message. Readers that serve both modes must ask for the cursor before touching their value,
 * which has no node behind it in a direct read. The closing functions turn stored problems into
 * the printed report.
 */
#include "levelfile/reader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <unistd.h>

#include "levelfile/notation_lexer.hpp"
#include "levelfile/notation_number.hpp"
#include "levelfile/notation_string.hpp"

namespace {

// What the `Value` of a direct read refers to: no node at all, so that a
// reader that looks into it instead of asking the cursor stops at once.
const ValueTree& no_tree() {
    // Static because each direct context, and the values made from it, keep its address. Its node
    // list is empty, so even index 0 fails the range check in Value and panics.
    static const ValueTree tree;
    return tree;
}

}  // namespace

ReadContext::ReadContext(const ValueTree& tree, ParseDiagnostics& diagnostics)
    : tree_(&tree), diagnostics_(&diagnostics) {}

// `diagnostics_` stays null in this mode, which is why `fail` has to test the cursor before
// anything else.
ReadContext::ReadContext(TextCursor& cursor) : tree_(&no_tree()), cursor_(&cursor) {}

Value ReadContext::root() const { return {*tree_, tree_->root}; }

// Stores the problem before throwing, since the exception carries only a fixed name and callers
// find the details in the diagnostics. Offsets of the problem and of its notes are turned into
// lines and columns here.
void ReadContext::fail(std::uint32_t offset, std::string message, std::vector<Note> notes) {
    // A direct read has no report to make: the full reader makes it.
    if (cursor_ != nullptr) TextCursor::refuse();
    if (!places_) places_.emplace(tree_->text);
    ParseProblem problem;
    const auto at = places_->place(offset);
    problem.line = at.line;
    problem.column = at.column;
    problem.message = std::move(message);
    for (auto& n : notes) {
        const auto p = places_->place(n.offset);
        problem.notes.push_back({p.line, p.column, std::move(n.message)});
    }
    diagnostics_->problems.push_back(std::move(problem));
    throw Error("InvalidNotation");
}

// Uses up the optional flag, so a number given to an optional record reads "expected optional
// struct" and a later message is not affected.
void ReadContext::form_error(Value at, std::string_view what) {
    const bool optional = take_optional_wording();
    fail(at, std::string(optional ? "expected optional " : "expected ") + std::string(what));
}

void ReadContext::type_error(Value at, std::string_view type_name) {
    const bool optional = take_optional_wording();
    fail(at, "expected type '" + std::string(optional ? "?" : "") + std::string(type_name) + "'");
}

// ---- names -------------------------------------------------------------------

NameTable::NameTable(std::vector<std::string_view> names) : names_(std::move(names)) {
    // Keeps every index well inside the int16_t slots. The table stores views, so the characters
    // of the names must outlive it.
    if (names_.size() > 4096) panic("name table too large");
    // A power of two lets the mask replace a division, and at least four slots per name guarantee
    // free ones, without which the probe loops would not end. Five names need 20 slots and get 32.
    std::size_t size = 8;
    while (size < names_.size() * 4) size *= 2;
    slots_.assign(size, -1);
    mask_ = size - 1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // The hash reads the first, middle and last byte, so a name must have at least one.
        if (names_[i].empty()) panic("empty name in a name table");
        // A keyword cannot be written as a name, and the direct reader counts
        // on keywords failing every lookup.
        if (is_notation_keyword(names_[i])) panic("keyword in a name table");
        // Without this check a second entry of the same name would be unreachable, because a
        // lookup stops at the first match on the probe path.
        for (std::size_t j = 0; j < i; ++j) {
            if (names_[j] == names_[i]) panic("name listed twice in a name table");
        }
        // Collisions move to the next slot, wrapping at the end; `find` has to walk in the same
        // way.
        std::size_t slot = hash(names_[i]) & mask_;
        while (slots_[slot] >= 0) slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<std::int16_t>(i);
    }
    // For the names x and y the note reads "supported: 'x', 'y'".
    note_ = "supported: ";
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i > 0) note_ += ", ";
        note_ += '\'';
        note_ += names_[i];
        note_ += '\'';
    }
}

// Probes from the hashed slot until a match or a free slot. The early return protects the hash
// from an empty name and also covers a default-constructed table, which has no slots to index.
int NameTable::find(std::string_view name) const {
    if (name.empty() || names_.empty()) return -1;
    for (std::size_t slot = hash(name) & mask_; slots_[slot] >= 0; slot = (slot + 1) & mask_) {
        if (same_name(names_[static_cast<std::size_t>(slots_[slot])], name)) return slots_[slot];
    }
    return -1;
}

void fail_unexpected_field(ReadContext& ctx, std::uint32_t offset, std::string_view name, const NameTable& names) {
    ctx.fail(offset, "unexpected field '" + std::string(name) + "'", {{offset, names.note()}});
}

// The result is cast straight to the enum by read_enum, so the order of the table must follow the
// enum's values from 0 up.
std::size_t read_enum_index(ReadContext& ctx, Value v, const NameTable& names) {
    if (TextCursor* cursor = ctx.cursor()) {
        const int i = names.find(cursor->enum_name());
        if (i < 0) TextCursor::refuse();
        return static_cast<std::size_t>(i);
    }
    if (v.form() != ValueForm::enum_literal) ctx.form_error(v, "enum literal");
    // The form is right at this point, so the flag is spent; an unknown name has no optional
    // wording.
    ctx.take_optional_wording();
    const int i = names.find(v.enum_name());
    if (i < 0) {
        ctx.fail(v.offset(), "unexpected enum literal '" + std::string(v.enum_name()) + "'",
                 {{v.offset(), names.note()}});
    }
    return static_cast<std::size_t>(i);
}

// ---- numbers -----------------------------------------------------------------

float read_f32(ReadContext& ctx, Value v) {
    // Besides numbers, a character is accepted as its code point, so 'a' reads as 97, and so are
    // the infinities and nan.
    if (TextCursor* cursor = ctx.cursor()) return cursor->f32();
    switch (v.form()) {
        case ValueForm::int_literal:
        case ValueForm::float_literal:
            ctx.take_optional_wording();
            return number_literal_to_f32(v.number_text(), v.negative());
        case ValueForm::char_literal:
            ctx.take_optional_wording();
            return static_cast<float>(v.code_point());  // at most 0x10FFFF: exact
        case ValueForm::inf:
            ctx.take_optional_wording();
            return std::numeric_limits<float>::infinity();
        case ValueForm::neg_inf:
            ctx.take_optional_wording();
            return -std::numeric_limits<float>::infinity();
        case ValueForm::nan:
            ctx.take_optional_wording();
            return std::numeric_limits<float>::quiet_NaN();
        default:
            ctx.type_error(v, "f32");
    }
}

bool read_bool(ReadContext& ctx, Value v) {
    if (TextCursor* cursor = ctx.cursor()) return cursor->boolean();
    if (v.form() == ValueForm::true_literal || v.form() == ValueForm::false_literal) {
        ctx.take_optional_wording();
        return v.form() == ValueForm::true_literal;
    }
    ctx.type_error(v, "bool");
}

namespace {

// The exact value of a number literal or character for an integer type with
// the given bounds (as magnitudes), or the "cannot represent" problem.
template <class T>
T read_integer(ReadContext& ctx, Value v, std::string_view type_name) {
    // All sources are brought to a sign and a 64-bit magnitude, so one pair of range checks serves
    // every integer type. In a direct read the `ctx.fail` calls below give the text up before they
    // look at `v`.
    WholeNumber w;
    if (TextCursor* cursor = ctx.cursor()) {
        const TextCursor::Whole whole = cursor->whole();
        w.negative = whole.negative;
        w.magnitude = whole.magnitude;
    } else switch (v.form()) {
        case ValueForm::int_literal:
        case ValueForm::float_literal: {
            ctx.take_optional_wording();
            // Float literals come this way as well; an empty result is reported as a value the
            // type cannot represent.
            const auto whole = number_literal_whole(v.number_text(), v.negative());
            if (!whole) ctx.fail(v, "type '" + std::string(type_name) + "' cannot represent value");
            w = *whole;
            break;
        }
        case ValueForm::char_literal:
            ctx.take_optional_wording();
            w.magnitude = v.code_point();
            break;
        default:
            ctx.type_error(v, type_name);
    }
    using U = std::make_unsigned_t<T>;
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // Magnitude of the most negative value: 0 for unsigned types.
    const std::uint64_t neg_max =
        std::is_signed_v<T> ? static_cast<std::uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + 1 : 0;
    // Minus zero skips this branch and is accepted even by unsigned types. For i8 `neg_max` is
    // 128, so -128 passes and -129 fails; for u8 it is 0, so every other negative number fails.
    if (w.negative && w.magnitude != 0) {
        if (w.magnitude > neg_max) ctx.fail(v, "type '" + std::string(type_name) + "' cannot represent value");
        // Two's complement negation done in the unsigned type: no overflow.
        return static_cast<T>(static_cast<U>(U{0} - static_cast<U>(w.magnitude)));
    }
    // Must come before the cast, which would silently turn 300 into 44 for u8.
    if (w.magnitude > max) ctx.fail(v, "type '" + std::string(type_name) + "' cannot represent value");
    return static_cast<T>(w.magnitude);
}

}  // namespace

std::uint8_t read_u8(ReadContext& ctx, Value v) { return read_integer<std::uint8_t>(ctx, v, "u8"); }
std::int8_t read_i8(ReadContext& ctx, Value v) { return read_integer<std::int8_t>(ctx, v, "i8"); }
std::uint16_t read_u16(ReadContext& ctx, Value v) { return read_integer<std::uint16_t>(ctx, v, "u16"); }
std::int16_t read_i16(ReadContext& ctx, Value v) { return read_integer<std::int16_t>(ctx, v, "i16"); }
std::uint32_t read_u32(ReadContext& ctx, Value v) { return read_integer<std::uint32_t>(ctx, v, "u32"); }
std::int32_t read_i32(ReadContext& ctx, Value v) { return read_integer<std::int32_t>(ctx, v, "i32"); }
std::uint64_t read_u64(ReadContext& ctx, Value v) { return read_integer<std::uint64_t>(ctx, v, "u64"); }
std::int64_t read_i64(ReadContext& ctx, Value v) { return read_integer<std::int64_t>(ctx, v, "i64"); }
// Always 64 bits wide, whatever the platform's size_t; it differs from read_u64 only in the type
// name it reports.
std::uint64_t read_usize(ReadContext& ctx, Value v) { return read_integer<std::uint64_t>(ctx, v, "usize"); }

// ---- strings -----------------------------------------------------------------

namespace {

// The decoded bytes of a string literal. A quoted string has its escapes
// applied; the lines of a multi-line string are taken as written.
std::string decode_string(ReadContext& ctx, Value v) {
    // Expects a string literal; callers check the form first.
    std::string out;
    const auto pieces = v.string_pieces();
    if (v.multiline_string()) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Line feeds go between lines only: the two lines a and b give three bytes, with none
            // after the last.
            if (i > 0) out.push_back('\n');
            out.append(v.tree().text.substr(pieces[i].begin, pieces[i].end - pieces[i].begin));
        }
        return out;
    }
    // A quoted string is taken from its first piece alone, so the tree must hold one even for an
    // empty string.
    const StringPiece& p = pieces[0];
    const auto problem = decode_string_body(v.tree().text.substr(p.begin, p.end - p.begin), out);
    // The decoder counts from the start of the body, so the piece's own offset is added: a fault
    // at 3 in a piece beginning at 10 is reported at 13.
    if (problem) ctx.fail(static_cast<std::uint32_t>(p.begin + problem->at), problem->message);
    return out;
}

}  // namespace

void check_string_escapes(ReadContext& ctx, Value v) {
    if (ctx.cursor() != nullptr) TextCursor::refuse();  // only ever on the way to a problem
    // The decoded text is dropped; what matters is that a malformed escape throws on the way.
    if (v.form() == ValueForm::string_literal) (void)decode_string(ctx, v);
}

std::string read_string(ReadContext& ctx, Value v) {
    if (TextCursor* cursor = ctx.cursor()) {
        std::string out;
        if (cursor->string_literal(out)) return out;
        cursor->open_braces();  // .{} or a list of byte values
        cursor->refuse_struct_start();
        while (cursor->next_element()) {
            // `v` is passed on only as a placeholder: read_u8 takes the next element from the
            // cursor, and a value above 255 gives the text up.
            out.push_back(static_cast<char>(read_u8(ctx, v)));
            cursor->end_item();
        }
        return out;
    }
    switch (v.form()) {
        case ValueForm::string_literal:
            ctx.take_optional_wording();
            return decode_string(ctx, v);
        // An empty literal does not say whether it is a struct or a list; here it stands for the
        // empty string.
        case ValueForm::empty_literal:
            ctx.take_optional_wording();
            return {};
        case ValueForm::list_literal: {
            ctx.take_optional_wording();
            std::string out;
            out.reserve(v.element_count());
            for (std::uint32_t i = 0; i < v.element_count(); ++i) {
                // The elements are bytes, not code points: .{ 72, 105 } gives "Hi", and nothing
                // checks that the result is UTF-8.
                out.push_back(static_cast<char>(read_u8(ctx, v.element(i))));
            }
            return out;
        }
        default:
            ctx.form_error(v, "string");
    }
}

// If the cursor finds no string literal, read_string tries again from the same spot and then
// accepts braces, so a false result must leave the cursor where it was.
void read_string_into(ReadContext& ctx, Value v, std::string& out) {
    if (TextCursor* cursor = ctx.cursor(); cursor != nullptr && cursor->string_literal(out)) return;
    out = read_string(ctx, v);
}

void expect_list_form(ReadContext& ctx, Value v) {
    if (ctx.cursor() != nullptr) TextCursor::refuse();  // direct lists read their own braces
    if (v.form() == ValueForm::string_literal) {
        // The flag is set aside during the escape check and put back for the form error that a
        // well-formed string then runs into, so that it can still say "expected optional array".
        const bool optional = ctx.take_optional_wording();
        check_string_escapes(ctx, v);
        ctx.set_optional_wording(optional);
    }
    if (!v.is_list_like()) ctx.form_error(v, "array");
    ctx.take_optional_wording();
}

void check_array_length(ReadContext& ctx, Value v, std::size_t n) {
    if (ctx.cursor() != nullptr) TextCursor::refuse();  // direct arrays count as they read
    // Unlike a list, a fixed array given a string is refused at once: its
    // escapes are never looked at.
    if (!v.is_list_like()) ctx.form_error(v, "array");
    // Spent before the elements are read, otherwise a bad element of an optional array would be
    // reported as '?f32' instead of 'f32'.
    ctx.take_optional_wording();
    const std::size_t count = v.element_count();
    // With too few elements there is none to point at, so the problem is placed at the list
    // itself.
    if (count < n) {
        ctx.fail(v, "expected " + std::to_string(n) + " array elements; found " + std::to_string(count));
    }
    // Points at the first surplus element: with n = 2 and three elements that is element 2,
    // reported as "index 2 outside of array of length 2".
    if (count > n) {
        ctx.fail(v.element(static_cast<std::uint32_t>(n)),
                 "index " + std::to_string(n) + " outside of array of length " + std::to_string(n));
    }
}

// ---- records -----------------------------------------------------------------

namespace {

// The member of type T at `offset` bytes into the record at `record`.
template <class T>
T& member_at(void* record, std::uint32_t offset) {
    // Nothing is checked here: T must be the member's exact type and `offset` must have been
    // measured on the same record type, or the access is undefined.
    return *std::launder(reinterpret_cast<T*>(static_cast<std::byte*>(record) + offset));
}

// `.{ .x = 1, .y = 2 }` (or y first): what the model record's schema reads,
// without a name lookup for the commonest record of a level.
void read_vector2_direct(TextCursor& cursor, Vector2& out) {
    // A false result falls through to the general loop, which begins at the opening brace again,
    // so it relies on the cursor not having moved.
    if (cursor.plain_vector2(out.x, out.y)) return;
    cursor.open_braces();
    bool x = false;
    bool y = false;
    std::string_view name;
    while (cursor.next_field(name)) {
        if (name.size() != 1) TextCursor::refuse();
        // The `!x` test sends a second x to the refusing branch, so neither coordinate can be
        // written twice.
        if (name[0] == 'x' && !x) {
            out.x = cursor.f32();
            x = true;
        } else if (name[0] == 'y' && !y) {
            out.y = cursor.f32();
            y = true;
        } else {
            TextCursor::refuse();
        }
        cursor.end_item();
    }
    if (!x || !y) TextCursor::refuse();
}

}  // namespace

// Requires a direct context. `schema` and `record` must be of the record type that `shape` was
// built for, as the type has been erased. The returned set lets read_record_into apply defaults to
// the fields left out.
FieldSet read_record_direct(ReadContext& ctx, Value v, const DirectRecord& shape, const void* schema, void* record) {
    TextCursor& cursor = *ctx.cursor();
    FieldSet written;
    cursor.open_braces();
    std::string_view name;
    std::size_t expected = 0;
    bool matched = false;
    while (cursor.next_field(name, expected < shape.names.size() ? shape.names[expected] : std::string_view(),
                             matched)) {
        // The field after the last one read is offered as a guess, so text in declaration order
        // needs no lookup. For a record of x and y written y first, the lookup finds index 1, the
        // next guess lies past the end and is empty, and x is looked up too.
        const int found = matched ? static_cast<int>(expected) : shape.names.find(name);
        if (found < 0) TextCursor::refuse();
        const auto i = static_cast<std::size_t>(found);
        // A repeated name is for the full reader to report.
        if (written[i]) TextCursor::refuse();
        written[i] = true;
        expected = i + 1;
        const DirectRecord::Slot& slot = shape.slots[i];
        // Each store kind implies a member type, so these cases must stay in step with the ones
        // member_field assigns.
        switch (slot.store) {
            case DirectStore::f32: member_at<float>(record, slot.offset) = cursor.f32(); break;
            case DirectStore::flag: member_at<bool>(record, slot.offset) = cursor.boolean(); break;
            case DirectStore::vector2: read_vector2_direct(cursor, member_at<Vector2>(record, slot.offset)); break;
            case DirectStore::text: read_string_into(ctx, v, member_at<std::string>(record, slot.offset)); break;
            case DirectStore::optional_text: {
                auto& text = member_at<std::optional<std::string>>(record, slot.offset);
                if (cursor.take_null()) {
                    text.reset();
                } else {
                    // `emplace` replaces any earlier value with an empty string, which is then
                    // filled in place without a temporary.
                    read_string_into(ctx, v, text.emplace());
                }
                break;
            }
            case DirectStore::other: slot.read(schema, i, ctx, v, record); break;
        }
        cursor.end_item();
    }
    // Leaves the bits that are required but unwritten: with x and y required and only x written, y
    // remains and the text is given up.
    if ((shape.required & ~written).any()) TextCursor::refuse();
    return written;
}

// ---- the model record -----------------------------------------------------------

const RecordSchema<Vector2>& vector2_schema() {
    // Built once, on first use. Its order also decides the guesses of the direct reader and the
    // order of names in the supported note.
    static const RecordSchema<Vector2> schema{
        required("x", &Vector2::x, read_f32),
        required("y", &Vector2::y, read_f32),
    };
    return schema;
}

Vector2 read_vector2(ReadContext& ctx, Value v) {
    // This path goes round the schema, so a change to the schema's fields has to be repeated in
    // read_vector2_direct.
    if (TextCursor* cursor = ctx.cursor()) {
        Vector2 out;
        read_vector2_direct(*cursor, out);
        return out;
    }
    return read_record(ctx, v, vector2_schema());
}

std::optional<Vector2> read_optional_vector2(ReadContext& ctx, Value v) { return read_optional<read_vector2>(ctx, v); }

// ---- the error report -----------------------------------------------------------

std::string format_parse_failure(const ParseDiagnostics& diagnostics, std::string_view label, bool colour) {
    std::string out = colour ? "\x1b[1;31merror\x1b[0m\x1b[1;2m: \x1b[0m" : "error: ";
    bool first = true;
    auto line = [&](std::uint32_t l, std::uint32_t c, std::string_view kind, std::string_view message) {
        // The separator goes before every line but the first, so the first problem follows the
        // prefix on the same line, as in "error: a:3:5: error: ...".
        if (!first) out.push_back('\n');
        first = false;
        out.append(label);
        out += ':' + std::to_string(l) + ':' + std::to_string(c) + ": ";
        out.append(kind);
        out += ": ";
        out.append(message);
    };
    for (const ParseProblem& p : diagnostics.problems) {
        line(p.line, p.column, "error", p.message);
        for (const ParseNote& n : p.notes) line(n.line, n.column, "note", n.message);
    }
    // Added even when there are no problems, in which case the text is just the prefix and a line
    // feed.
    out.push_back('\n');
    return out;
}

void report_parse_failure(const ParseDiagnostics& diagnostics, std::string_view label) {
    const char* term = std::getenv("TERM");
    // Only the presence of NO_COLOR counts, so an empty value turns colour off too. An unset TERM
    // does not.
    const bool colour = isatty(STDERR_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr &&
                        !(term != nullptr && std::string_view(term) == "dumb");
    const std::string text = format_parse_failure(diagnostics, label, colour);
    // Flushing first keeps earlier output ahead of the report should the stream be buffered; the
    // flush after the write pushes the report out at once.
    std::fflush(stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
