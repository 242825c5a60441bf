// Trigger and talk-zone conditions: tests of the running world. A condition
// owns everything it holds (the operand of `not`, the list of `any`, names),
// so copies are independent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "levelfile/union_access.hpp"
#include "levelfile/box.hpp"
#include "levelfile/save_flag.hpp"
#include "core/values.hpp"

// Declared ahead because conditions contain conditions. Box and std::vector keep their elements on
// the heap, so both can be members while Condition is still incomplete.
struct Condition;

// Default construction leaves the box empty: two such values compare equal, but dereferencing
// `inner` panics. read_condition fills the box as it builds the value.
struct NotCondition {
    Box<Condition> inner;
    friend bool operator==(const NotCondition&, const NotCondition&) = default;
};

struct AnyCondition {
    std::vector<Condition> conditions;
    friend bool operator==(const AnyCondition&, const AnyCondition&) = default;
};

// The reader requires both fields, so these defaults serve conditions built in code.
struct SaveFlagCondition {
    SaveFlag name = SaveFlag::show_anchors;
    bool value = false;
    friend bool operator==(const SaveFlagCondition&, const SaveFlagCondition&) = default;
};

struct PlayerInRectCondition {
    Rectangle rect;
    friend bool operator==(const PlayerInRectCondition&, const PlayerInRectCondition&) = default;
};

// Same layout as PlayerInRectCondition but a separate type, so that the variant can tell the two
// apart when constructed from a payload.
struct PlayerEnterRectCondition {
    Rectangle rect;
    friend bool operator==(const PlayerEnterRectCondition&, const PlayerEnterRectCondition&) = default;
};

struct NameExistsCondition {
    std::string name;
    // nullopt means no rectangle was given, which differs from a rectangle of zero size.
    std::optional<Rectangle> rect;
    friend bool operator==(const NameExistsCondition&, const NameExistsCondition&) = default;
};

struct NoGoalsCondition {
    std::optional<Rectangle> rect;
    friend bool operator==(const NoGoalsCondition&, const NoGoalsCondition&) = default;
};

struct NoEnemiesCondition {
    friend bool operator==(const NoEnemiesCondition&, const NoEnemiesCondition&) = default;
};

struct WallCondition {
    std::string name;
    bool deadly = false;
    friend bool operator==(const WallCondition&, const WallCondition&) = default;
};

using ConditionVariant =
    std::variant<NotCondition, AnyCondition, SaveFlagCondition, PlayerInRectCondition,
                 PlayerEnterRectCondition, NameExistsCondition, NoGoalsCondition,
                 NoEnemiesCondition, WallCondition>;

// A struct derived from the variant, not an alias, because the recursive payloads need a name that
// can be declared before the variant's list of alternatives exists.
struct Condition : ConditionVariant {
    using Base = ConditionVariant;
    using Base::Base;
    // A default condition is `no_enemies`: `not` would need an operand.
    Condition() : Base(NoEnemiesCondition{}) {}

    // Must follow the order of ConditionVariant, since tag() casts index() directly: a
    // NameExistsCondition has index 5, which is Tag::name_exists and tag_names[5]. `not_` has an
    // underscore because `not` is a reserved word in C++.
    enum class Tag : std::uint8_t {
        not_,
        any,
        save_flag,
        player_in_rect,
        player_enter_rect,
        name_exists,
        no_goals,
        no_enemies,
        wall,
    };
    // Too many names fail to compile, but too few leave empty strings at the end.
    static constexpr std::array<std::string_view, 9> tag_names{
        "not",         "any",      "save_flag", "player_in_rect", "player_enter_rect",
        "name_exists", "no_goals", "no_enemies", "wall"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const Condition&, const Condition&) = default;
};

class ReadContext;
class Value;

Condition read_condition(ReadContext& ctx, Value v);
// A list literal of conditions, or .{} for none.
std::vector<Condition> read_condition_list(ReadContext& ctx, Value v);
