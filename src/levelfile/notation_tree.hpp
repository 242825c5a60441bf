// The tree of plain values that lowering makes out of a TON text. Typed
// readers walk it through the `Value` handle; nodes live in flat arrays so that
// a deep or wide tree is freed without recursion.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "levelfile/diagnostics.hpp"
#include "core/error.hpp"

enum class ValueForm : std::uint8_t {
    struct_literal,  // .{ .a = 1 }  (at least one field)
    list_literal,    // .{ 1, 2 }    (at least one element)
    empty_literal,   // .{}
    enum_literal,    // .name
    string_literal,  // "..." or a run of \\ lines
    char_literal,    // 'a'
    int_literal,     // 12, -3, 0x1F
    float_literal,   // 1.5, -2e3, 0x1.8p1
    inf,
    neg_inf,
    nan,
    true_literal,
    false_literal,
    null_literal,
};

// One piece of a string literal's source: the bytes between the quotes of a
// quoted string (escapes still encoded), or one line of a multi-line string.
struct StringPiece {
    std::uint32_t begin = 0;  // byte offset of the first content byte
    std::uint32_t end = 0;
};

struct ValueNode {
    ValueForm form{};
    bool multiline = false;      // string_literal written as \\ lines
    std::uint32_t offset = 0;    // main token: brace, name after the dot, minus sign, literal
    std::uint32_t first = 0;     // struct: index into fields; list: into elements; string: into pieces
    std::uint32_t count = 0;     // number of fields / elements / pieces
    std::uint32_t text_begin = 0;  // number literal without its minus sign; enum name: index into names
    std::uint32_t text_end = 0;
    std::uint32_t code_point = 0;  // char_literal
};

struct ValueField {
    std::string name;            // decoded (a quoted @"name" has its escapes applied)
    std::uint32_t name_offset = 0;  // first byte of the written name, just after its dot
    std::uint32_t value = 0;     // node index
};

struct ValueTree {
    std::string_view text;  // the source; must outlive the tree
    std::vector<ValueNode> nodes;
    std::vector<ValueField> fields;
    std::vector<std::uint32_t> elements;
    std::vector<StringPiece> pieces;
    std::vector<std::string> names;  // enum literal names
    std::uint32_t root = 0;
};

// A light handle on one node of a ValueTree.
class Value {
public:
    Value(const ValueTree& tree, std::uint32_t index) : tree_(&tree), index_(index) {}

    ValueForm form() const { return node().form; }
    // Byte offset of the node's main token: where its problems point.
    std::uint32_t offset() const { return node().offset; }

    bool is_struct_like() const {  // a struct literal or .{}
        return form() == ValueForm::struct_literal || form() == ValueForm::empty_literal;
    }
    bool is_list_like() const {  // a list literal or .{}
        return form() == ValueForm::list_literal || form() == ValueForm::empty_literal;
    }

    // Fields of a struct literal in written order (empty for any other form).
    std::span<const ValueField> fields() const {
        if (form() != ValueForm::struct_literal) return {};
        return {tree_->fields.data() + node().first, node().count};
    }
    Value field_value(const ValueField& f) const { return {*tree_, f.value}; }

    // Elements of a list literal (zero for any other form).
    std::uint32_t element_count() const { return form() == ValueForm::list_literal ? node().count : 0; }
    Value element(std::uint32_t i) const { return {*tree_, tree_->elements[node().first + i]}; }

    // The name of an enum literal, without its dot.
    std::string_view enum_name() const { return tree_->names[node().text_begin]; }

    // Number literal text as written, without a leading minus sign.
    std::string_view number_text() const {
        return tree_->text.substr(node().text_begin, node().text_end - node().text_begin);
    }
    bool negative() const;  // a number literal written with a leading minus
    std::uint32_t code_point() const { return node().code_point; }

    std::span<const StringPiece> string_pieces() const {
        return {tree_->pieces.data() + node().first, node().count};
    }
    bool multiline_string() const { return node().multiline; }

    const ValueTree& tree() const { return *tree_; }
    std::uint32_t index() const { return index_; }

private:
    const ValueNode& node() const {
        if (index_ >= tree_->nodes.size()) panic("value read outside of its tree");
        return tree_->nodes[index_];
    }
    const ValueTree* tree_;
    std::uint32_t index_;
};

inline bool Value::negative() const {
    return (form() == ValueForm::int_literal || form() == ValueForm::float_literal) &&
           node().offset < node().text_begin;
}
