// Typed reading of TON values into the game's records, written once for every
// record, union, enum and list of the level and save files.
//
// A reader is a function `T read_x(ReadContext& ctx, Value v)`. It returns the
// value or enters exactly one problem into the diagnostics and throws
// Error("InvalidNotation") (ReadContext::fail does both), so the first problem
// ends the whole read.
//
// A record reader is a field table in declaration order and one call:
//
//     Vector2 read_vector2(ReadContext& ctx, Value v) {
//         static const RecordSchema<Vector2> schema{
//             required("x", &Vector2::x, read_f32),
//             required("y", &Vector2::y, read_f32),
//         };
//         return read_record(ctx, v, schema);
//     }
//
// `defaulted("radius", &Coin::radius, read_f32)` may be left out and then keeps
// the member's initializer (write the schema default there), or takes an
// explicit value: `defaulted("mass", &Anchor::mass, read_f32, INFINITY)`.
// `field("x", required_field, [](ReadContext&, Value, R&) {...})` reads a field
// in a way of its own.
//
// A tagged union is a std::variant whose alternative index is the tag value:
//
//     static const UnionSchema<SwitchLaserState> schema{
//         void_tag<0>("off"),              // empty-struct alternative, written .off
//         tag<1>("delay", read_f32),       // written .{ .delay = 2 }
//         tag<2>("on", read_f32),
//     };
//     return read_union(ctx, v, schema);
//
// An enum (value = position): `static const EnumSchema<Character> s{"ark", ...};
// return read_enum(ctx, v, s);`
// Lists, fixed arrays and optionals wrap another reader given as a template
// argument, which makes them plain functions usable in field tables:
// `read_list<read_vector2>`, `read_array<read_f32, 2>`, `read_optional<read_u16>`,
// `read_optional<read_array<read_f32, 2>>`.
//
// A hand-written reader must check its value's form before it reads anything
// nested, through ctx.form_error / ctx.type_error, so that an optional around
// it gets the "expected optional ..." wording.
#pragma once

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "levelfile/diagnostics.hpp"
#include "levelfile/notation.hpp"
#include "levelfile/notation_tree.hpp"
#include "levelfile/text_cursor.hpp"
#include "core/error.hpp"
#include "core/values.hpp"

class ReadContext {
public:
    ReadContext(const ValueTree& tree, ParseDiagnostics& diagnostics);
    // Direct reading: values come straight from the text at the cursor, in
    // text order, and the `Value` handed to a reader only stands for "the
    // value at the cursor". Any problem gives the text up (DirectReadRefused)
    // instead of reporting it.
    explicit ReadContext(TextCursor& cursor);

    Value root() const;
    const ValueTree& tree() const { return *tree_; }
    // The cursor when reading directly, else null.
    TextCursor* cursor() const { return cursor_; }

    struct Note {
        std::uint32_t offset;  // byte offset in the text
        std::string message;
    };
    // Enters one problem at a byte offset and ends the read.
    [[noreturn]] void fail(std::uint32_t offset, std::string message, std::vector<Note> notes = {});
    [[noreturn]] void fail(Value at, std::string message) {
        if (cursor_ != nullptr) TextCursor::refuse();  // `at` is no node then
        fail(at.offset(), std::move(message));
    }

    // "expected struct" / "expected optional struct" (what = "struct", "array",
    // "string", "enum literal", "union") at the value.
    [[noreturn]] void form_error(Value at, std::string_view what);
    // "expected type 'f32'" / "expected type '?f32'" at the value.
    [[noreturn]] void type_error(Value at, std::string_view type_name);

    // The optional wording applies to the first form check after read_optional
    // hands its value on; it never reaches nested values.
    void set_optional_wording(bool on) { optional_wording_ = on; }
    bool take_optional_wording() { return std::exchange(optional_wording_, false); }

private:
    const ValueTree* tree_;
    ParseDiagnostics* diagnostics_ = nullptr;
    TextCursor* cursor_ = nullptr;
    // Built at the first problem: a valid text never needs it.
    std::optional<SourcePlaces> places_;
    bool optional_wording_ = false;
};

// ---- primitive readers ----------------------------------------------------

float read_f32(ReadContext& ctx, Value v);
bool read_bool(ReadContext& ctx, Value v);
std::uint8_t read_u8(ReadContext& ctx, Value v);
std::int8_t read_i8(ReadContext& ctx, Value v);
std::uint16_t read_u16(ReadContext& ctx, Value v);
std::int16_t read_i16(ReadContext& ctx, Value v);
std::uint32_t read_u32(ReadContext& ctx, Value v);
std::int32_t read_i32(ReadContext& ctx, Value v);
std::uint64_t read_u64(ReadContext& ctx, Value v);
std::int64_t read_i64(ReadContext& ctx, Value v);
std::uint64_t read_usize(ReadContext& ctx, Value v);  // named "usize" in messages
// A string literal, .{} (the empty string) or a list of byte values.
std::string read_string(ReadContext& ctx, Value v);
// Decodes a string literal only to report a malformed escape; used where a
// list is expected and a string was written.
void check_string_escapes(ReadContext& ctx, Value v);
// Refuses any value that is not a list literal or .{} with "expected array"
// (a string's escapes are checked first, so a bad escape is what gets reported).
void expect_list_form(ReadContext& ctx, Value v);

// ---- names: fields, tags, enum values -------------------------------------

// Names in declaration order with the "supported: ..." note built once.
class NameTable {
public:
    NameTable() = default;
    explicit NameTable(std::vector<std::string_view> names);
    // Declaration index of a name (exact, case-sensitive), or -1.
    int find(std::string_view name) const;
    std::size_t size() const { return names_.size(); }
    std::string_view operator[](std::size_t i) const { return names_[i]; }
    const std::string& note() const { return note_; }

private:
    static std::size_t hash(std::string_view name) {
        return name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
               static_cast<unsigned char>(name.back()) + static_cast<unsigned char>(name[name.size() / 2]) * 3;
    }
    static bool same_name(std::string_view a, std::string_view b) {
        return a.size() == b.size() && same_name_bytes(a.data(), b.data(), a.size());
    }
    std::vector<std::string_view> names_;
    std::string note_;
    // Open addressing over the names: every record's, tag's and enum value's
    // lookup is one hash and about one comparison, however many names.
    std::vector<std::int16_t> slots_;  // declaration index, or -1
    std::size_t mask_ = 0;
};

// "unexpected field '{name}'" with the supported note, both at `offset`.
[[noreturn]] void fail_unexpected_field(ReadContext& ctx, std::uint32_t offset, std::string_view name,
                                        const NameTable& names);

// ---- records ---------------------------------------------------------------

inline constexpr bool required_field = true;
inline constexpr bool optional_field = false;

Vector2 read_vector2(ReadContext& ctx, Value v);
template <auto Reader>
std::optional<std::remove_cvref_t<decltype(Reader(std::declval<ReadContext&>(), std::declval<Value>()))>> read_optional(
    ReadContext& ctx, Value v);

inline constexpr std::size_t max_record_fields = 128;
using FieldSet = std::bitset<max_record_fields>;

// How the direct reader stores a field's value. The commonest fields (a
// number, a flag, a position, a name) go straight into their member; the
// rest through the field's own reader.
enum class DirectStore : std::uint8_t { f32, flag, vector2, text, optional_text, other };

template <class R>
struct Field {
    std::string_view name;
    bool required = true;
    std::function<void(ReadContext&, Value, R&)> read;
    std::function<void(R&)> set_default;  // empty: keep the member's initializer
    // Set to a store of its own when the field is a member read by read_f32,
    // read_bool, read_vector2, read_string or read_optional<read_string>;
    // `offset` is then where the member lies in the record.
    DirectStore store = DirectStore::other;
    std::uint32_t offset = 0;
};

// Where `member` lies in a record of type R, in bytes, measured on a record.
template <class R, class M>
std::uint32_t member_offset(M R::*member) {
    const R probe{};
    return static_cast<std::uint32_t>(reinterpret_cast<const char*>(std::addressof(probe.*member)) -
                                      reinterpret_cast<const char*>(std::addressof(probe)));
}

template <class R, class M, class F>
Field<R> member_field(std::string_view name, bool is_required, M R::*member, F reader) {
    Field<R> f{name, is_required, [member, reader](ReadContext& c, Value v, R& r) { r.*member = reader(c, v); }, {}};
    using Plain = M (*)(ReadContext&, Value);
    if constexpr (std::is_same_v<F, Plain>) {
        auto store = DirectStore::other;
        if constexpr (std::is_same_v<M, float>) {
            if (reader == &read_f32) store = DirectStore::f32;
        } else if constexpr (std::is_same_v<M, bool>) {
            if (reader == &read_bool) store = DirectStore::flag;
        } else if constexpr (std::is_same_v<M, Vector2>) {
            if (reader == &read_vector2) store = DirectStore::vector2;
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (reader == &read_string) store = DirectStore::text;
        } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            if (reader == &read_optional<read_string>) store = DirectStore::optional_text;
        }
        if (store != DirectStore::other) {
            f.store = store;
            f.offset = member_offset(member);
        }
    }
    return f;
}

template <class R, class M, class F>
Field<R> required(std::string_view name, M R::*member, F reader) {
    return member_field(name, true, member, reader);
}

template <class R, class M, class F>
Field<R> defaulted(std::string_view name, M R::*member, F reader) {
    return member_field(name, false, member, reader);
}

template <class R, class M, class F, class D>
Field<R> defaulted(std::string_view name, M R::*member, F reader, D default_value) {
    Field<R> f = member_field(name, false, member, reader);
    f.set_default = [member, default_value](R& r) { r.*member = default_value; };
    return f;
}

template <class R, class F>
Field<R> field(std::string_view name, bool is_required, F read_into) {
    return {name, is_required, std::function<void(ReadContext&, Value, R&)>(read_into), {}};
}

// What the direct reader needs of a record schema, in the same shape for
// every record type: one loop, compiled once, reads every record of a level,
// so that a level of many kinds runs through a small body of code.
struct DirectRecord {
    struct Slot {
        DirectStore store = DirectStore::other;
        std::uint32_t offset = 0;
        // For DirectStore::other: reads field `index` of the schema at
        // `schema` into the record at `record`.
        void (*read)(const void* schema, std::size_t index, ReadContext&, Value, void* record) = nullptr;
    };
    NameTable names;
    std::vector<Slot> slots;  // in declaration order
    FieldSet required;
};

// Reads the struct literal at the cursor into the record at `record`, whose
// schema is `schema` and has the shape `shape`: the written fields in text
// order, which it returns. A missing required field gives the text up.
FieldSet read_record_direct(ReadContext& ctx, Value v, const DirectRecord& shape, const void* schema, void* record);

template <class R>
class RecordSchema {
public:
    RecordSchema(std::initializer_list<Field<R>> fields) : fields_(fields) {
        if (fields_.size() > max_record_fields) panic("record schema has too many fields");
        std::vector<std::string_view> names;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const Field<R>& f = fields_[i];
            names.push_back(f.name);
            all_.set(i);
            if (f.required) direct_.required.set(i);
            if (f.set_default) with_default_.set(i);
            direct_.slots.push_back({f.store, f.offset, f.store == DirectStore::other ? &read_field : nullptr});
        }
        direct_.names = NameTable(std::move(names));
    }
    const std::vector<Field<R>>& fields() const { return fields_; }
    const NameTable& names() const { return direct_.names; }
    // Every field; the required ones; those whose default is set by a call.
    const FieldSet& all() const { return all_; }
    const FieldSet& required() const { return direct_.required; }
    const FieldSet& with_default() const { return with_default_; }
    const DirectRecord& direct() const { return direct_; }

private:
    static void read_field(const void* schema, std::size_t index, ReadContext& ctx, Value v, void* record) {
        static_cast<const RecordSchema*>(schema)->fields_[index].read(ctx, v, *static_cast<R*>(record));
    }

    std::vector<Field<R>> fields_;
    DirectRecord direct_;
    FieldSet all_;
    FieldSet with_default_;
};

// The model record's schema: x and y, both required.
const RecordSchema<Vector2>& vector2_schema();

// read_string into an existing string, which a direct read fills in place.
void read_string_into(ReadContext& ctx, Value v, std::string& out);

// Reads a struct literal into `out`: written fields in text order, then the
// missing ones in declaration order (default, or "missing required field").
template <class R>
void read_record_into(ReadContext& ctx, Value v, const RecordSchema<R>& schema, R& out) {
    FieldSet written;
    const auto& fields = schema.fields();
    if (ctx.cursor() != nullptr) {
        written = read_record_direct(ctx, v, schema.direct(), &schema, &out);
    } else {
        if (!v.is_struct_like()) ctx.form_error(v, "struct");
        ctx.take_optional_wording();
        for (const ValueField& f : v.fields()) {
            const int i = schema.names().find(f.name);
            if (i < 0) fail_unexpected_field(ctx, f.name_offset, f.name, schema.names());
            written.set(static_cast<std::size_t>(i));
            fields[static_cast<std::size_t>(i)].read(ctx, v.field_value(f), out);
        }
        const auto missing = schema.required() & ~written;
        if (missing.any()) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (missing.test(i)) ctx.fail(v.offset(), "missing required field " + std::string(fields[i].name));
            }
        }
    }
    const auto defaults = schema.with_default() & ~written;
    if (defaults.any()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (defaults.test(i)) fields[i].set_default(out);
        }
    }
}

template <class R>
R read_record(ReadContext& ctx, Value v, const RecordSchema<R>& schema) {
    R out{};
    read_record_into(ctx, v, schema, out);
    return out;
}

// ---- tagged unions ---------------------------------------------------------

template <class V>
struct UnionTag {
    std::string_view name;
    std::size_t index = 0;
    bool has_payload = true;
    std::function<V(ReadContext&, Value)> read;  // the payload reader, or the void maker
    // The same into an existing union, whose alternative is built in place.
    std::function<void(ReadContext&, Value, V&)> read_into;
};

template <std::size_t I, class F>
struct PayloadTagSpec {
    std::string_view name;
    F reader;
};
template <std::size_t I>
struct VoidTagSpec {
    std::string_view name;
};

// A tag whose payload is read by `reader`; I is its position in the union.
template <std::size_t I, class F>
PayloadTagSpec<I, F> tag(std::string_view name, F reader) {
    return {name, reader};
}
// A tag without payload (its alternative is an empty struct), written `.name`.
template <std::size_t I>
VoidTagSpec<I> void_tag(std::string_view name) {
    return {name};
}

template <class V>
class UnionSchema {
public:
    template <class... Specs>
    UnionSchema(Specs... specs) {  // NOLINT: braced lists of tags read naturally
        (add(specs), ...);
        std::vector<std::string_view> names;
        for (const auto& t : tags_) names.push_back(t.name);
        names_ = NameTable(std::move(names));
    }
    const std::vector<UnionTag<V>>& tags() const { return tags_; }
    const NameTable& names() const { return names_; }

private:
    template <std::size_t I, class F>
    void add(PayloadTagSpec<I, F> spec) {
        check_index(I);
        F reader = spec.reader;
        tags_.push_back({spec.name, I, true,
                         [reader](ReadContext& c, Value v) {
                             return V(std::in_place_index<I>, Payload<F>{reader, c, v});
                         },
                         [reader](ReadContext& c, Value v, V& out) {
                             out.template emplace<I>(Payload<F>{reader, c, v});
                         }});
    }
    template <std::size_t I>
    void add(VoidTagSpec<I> spec) {
        check_index(I);
        tags_.push_back({spec.name, I, false, [](ReadContext&, Value) { return V(std::in_place_index<I>); },
                         [](ReadContext&, Value, V& out) { out.template emplace<I>(); }});
    }
    void check_index(std::size_t i) const {
        if (i != tags_.size()) panic("union tags must be listed in tag order");
    }
    // Converts to the payload where the union constructs it, so the payload
    // is read into its place rather than moved there.
    template <class F>
    struct Payload {
        const F& reader;
        ReadContext& ctx;
        Value v;
        operator std::remove_cvref_t<decltype(reader(ctx, v))>() const { return reader(ctx, v); }
    };
    std::vector<UnionTag<V>> tags_;
    NameTable names_;
};

// A direct read's union tag at the cursor; `braces` says it opened a struct
// whose one field is the payload.
template <class V>
const UnionTag<V>& direct_union_tag(TextCursor& cursor, const UnionSchema<V>& schema, bool& braces) {
    const int i = schema.names().find(cursor.union_tag(braces));
    if (i < 0) TextCursor::refuse();
    const auto& t = schema.tags()[static_cast<std::size_t>(i)];
    // A payload tag needs its payload, a void tag stands alone.
    if (t.has_payload != braces) TextCursor::refuse();
    return t;
}

template <class V>
V read_union(ReadContext& ctx, Value v, const UnionSchema<V>& schema) {
    if (TextCursor* cursor = ctx.cursor()) {
        bool braces = false;
        V out = direct_union_tag(*cursor, schema, braces).read(ctx, v);
        if (braces) cursor->close_single();
        return out;
    }
    if (v.form() == ValueForm::enum_literal) {
        const int i = schema.names().find(v.enum_name());
        if (i < 0) fail_unexpected_field(ctx, v.offset(), v.enum_name(), schema.names());
        const auto& t = schema.tags()[static_cast<std::size_t>(i)];
        if (t.has_payload) ctx.form_error(v, "union");
        ctx.take_optional_wording();
        return t.read(ctx, v);
    }
    if (v.form() == ValueForm::struct_literal && v.fields().size() == 1) {
        ctx.take_optional_wording();
        const ValueField& f = v.fields()[0];
        const int i = schema.names().find(f.name);
        if (i < 0) fail_unexpected_field(ctx, f.name_offset, f.name, schema.names());
        const auto& t = schema.tags()[static_cast<std::size_t>(i)];
        const Value payload = v.field_value(f);
        if (!t.has_payload) ctx.fail(payload, "expected type 'void'");
        return t.read(ctx, payload);
    }
    ctx.form_error(v, "union");
}

// read_union into an existing union. A direct read builds the payload where
// the union holds it: a large union is then neither moved nor assigned.
template <class V>
void read_union_into(ReadContext& ctx, Value v, const UnionSchema<V>& schema, V& out) {
    TextCursor* cursor = ctx.cursor();
    if (cursor == nullptr) {
        out = read_union(ctx, v, schema);
        return;
    }
    bool braces = false;
    direct_union_tag(*cursor, schema, braces).read_into(ctx, v, out);
    if (braces) cursor->close_single();
}

// ---- enums -----------------------------------------------------------------

template <class E>
class EnumSchema {
public:
    EnumSchema(std::initializer_list<std::string_view> names) : names_(std::vector<std::string_view>(names)) {}
    const NameTable& names() const { return names_; }

private:
    NameTable names_;
};

// The declaration index of an enum literal's name.
std::size_t read_enum_index(ReadContext& ctx, Value v, const NameTable& names);

template <class E>
E read_enum(ReadContext& ctx, Value v, const EnumSchema<E>& schema) {
    return static_cast<E>(read_enum_index(ctx, v, schema.names()));
}

// ---- lists, fixed arrays, optionals ---------------------------------------

template <auto Reader>
using reader_result_t = std::remove_cvref_t<decltype(Reader(std::declval<ReadContext&>(), std::declval<Value>()))>;

// A list literal or .{}; a string is decoded first so a malformed escape is
// reported as such, and is then refused like any other form.
template <class F>
auto read_list_with(ReadContext& ctx, Value v, F reader)
    -> std::vector<std::remove_cvref_t<decltype(reader(ctx, v))>> {
    std::vector<std::remove_cvref_t<decltype(reader(ctx, v))>> out;
    if (TextCursor* cursor = ctx.cursor()) {
        cursor->open_braces();
        cursor->refuse_struct_start();
        const char* const start = cursor->position();
        // A list that is a field of the root (a level's entities) runs to
        // about the end of the text, so the text still ahead tells how long
        // it gets: it is allocated once near its size instead of doubling.
        const bool outermost = cursor->depth() <= 2;
        // Converts to the element where the vector constructs it, so a
        // record is read straight into its place rather than moved there.
        struct Element {
            ReadContext& ctx;
            Value v;
            F& reader;
            operator std::remove_cvref_t<decltype(reader(ctx, v))>() const { return reader(ctx, v); }
        };
        using Element_type = std::remove_cvref_t<decltype(reader(ctx, v))>;
        if constexpr (std::is_trivially_copyable_v<Element_type> && sizeof(Element_type) <= 16) {
            // A nested list of plain values (a path, a pair of landings) is
            // short: gathered on the stack and then allocated once, at its
            // size, instead of growing one element at a time.
            if (!outermost) {
                std::array<Element_type, 16> gathered;
                std::size_t count = 0;
                while (cursor->next_element()) {
                    if (count == gathered.size()) {
                        out.insert(out.end(), gathered.begin(), gathered.end());
                        count = 0;
                    }
                    gathered[count++] = reader(ctx, v);
                    cursor->end_item();
                }
                out.insert(out.end(), gathered.begin(), gathered.begin() + static_cast<std::ptrdiff_t>(count));
                return out;
            }
        }
        while (cursor->next_element()) {
            if (outermost && out.size() == out.capacity() && out.size() >= 16) {
                out.reserve(cursor->expected_length(start, out.size(), sizeof(out[0])));
            }
            out.emplace_back(Element{ctx, v, reader});
            cursor->end_item();
        }
        return out;
    }
    expect_list_form(ctx, v);
    out.reserve(v.element_count());
    for (std::uint32_t i = 0; i < v.element_count(); ++i) out.push_back(reader(ctx, v.element(i)));
    return out;
}

template <auto Reader>
std::vector<reader_result_t<Reader>> read_list(ReadContext& ctx, Value v) {
    return read_list_with(ctx, v, Reader);
}

// The element count of a list that must hold exactly n elements; checked
// before any element is read. A string is refused with "expected array"
// without decoding it.
void check_array_length(ReadContext& ctx, Value v, std::size_t n);

template <auto Reader, std::size_t N>
std::array<reader_result_t<Reader>, N> read_array(ReadContext& ctx, Value v) {
    std::array<reader_result_t<Reader>, N> out{};
    if (TextCursor* cursor = ctx.cursor()) {
        cursor->open_braces();
        cursor->refuse_struct_start();
        for (std::size_t i = 0; i < N; ++i) {
            if (!cursor->next_element()) TextCursor::refuse();
            out[i] = Reader(ctx, v);
            cursor->end_item();
        }
        if (cursor->next_element()) TextCursor::refuse();
        return out;
    }
    check_array_length(ctx, v, N);
    for (std::size_t i = 0; i < N; ++i) out[i] = Reader(ctx, v.element(static_cast<std::uint32_t>(i)));
    return out;
}

template <auto Reader>
std::optional<std::remove_cvref_t<decltype(Reader(std::declval<ReadContext&>(), std::declval<Value>()))>> read_optional(
    ReadContext& ctx, Value v) {
    if (TextCursor* cursor = ctx.cursor()) {
        if (cursor->take_null()) return std::nullopt;
        return Reader(ctx, v);
    }
    if (v.form() == ValueForm::null_literal) return std::nullopt;
    ctx.set_optional_wording(true);
    auto value = Reader(ctx, v);
    ctx.set_optional_wording(false);
    return value;
}

// ---- the model record and whole texts ---------------------------------------

std::optional<Vector2> read_optional_vector2(ReadContext& ctx, Value v);

// Parses, lowers and reads one whole text with `read_root`. Throws
// Error("InvalidNotation") with the problems in `diagnostics` when the text is
// not valid; std::bad_alloc passes through.
template <class F>
auto read_notation(std::string_view text, ParseDiagnostics& diagnostics, F read_root) {
    const ValueTree tree = parse_notation(text, diagnostics);
    ReadContext ctx(tree, diagnostics);
    return read_root(ctx, ctx.root());
}

// Reads one whole text with `read_root` in a single pass straight from its
// bytes, with the same readers and so the same records as read_notation. It
// takes only valid texts, and not every one of them: nothing means the text
// is to be read by read_notation, which also says what is wrong with it.
// std::bad_alloc passes through.
template <class F>
auto read_notation_direct(std::string_view text, F read_root)
    -> std::optional<std::remove_cvref_t<decltype(read_root(std::declval<ReadContext&>(), std::declval<Value>()))>> {
    TextCursor cursor(text);
    ReadContext ctx(cursor);
    try {
        auto value = read_root(ctx, ctx.root());
        cursor.expect_end();
        return value;
    } catch (const DirectReadRefused&) {
        return std::nullopt;
    }
}

// ---- the error report --------------------------------------------------------

// The report text: "error: " prefix (coloured when asked), then per problem
// "{label}:{line}:{col}: error: {message}" and per note
// "{label}:{line}:{col}: note: {message}", lines joined by line feeds, and a
// final line feed.
std::string format_parse_failure(const ParseDiagnostics& diagnostics, std::string_view label, bool colour);
// Writes the report to standard error in one write, coloured when standard
// error is a terminal.
void report_parse_failure(const ParseDiagnostics& diagnostics, std::string_view label);
