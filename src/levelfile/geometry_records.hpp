// Small geometric records of level files that several kinds share: the
// craft's and the switchers' gravity, pairs of numbers and fixed lists.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "levelfile/union_access.hpp"
#include "core/values.hpp"

// An acceleration of `strength` toward `source`, whatever the distance.
struct GravityPoint {
    Vector2 source;
    float strength = 0.0f;
    friend bool operator==(const GravityPoint&, const GravityPoint&) = default;
};

using GravityVariant = std::variant<Vector2, GravityPoint>;

// `dir`: a constant acceleration; `point`: an acceleration toward a point.
struct Gravity : GravityVariant {
    using Base = GravityVariant;
    using Base::Base;
    // Down the screen at 300 units/s^2, the gravity every level starts with.
    Gravity() : Base(Vector2{0.0f, 300.0f}) {}

    enum class Tag : std::uint8_t { dir, point };
    static constexpr std::array<std::string_view, 2> tag_names{"dir", "point"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const Gravity&, const Gravity&) = default;
};

// Two numbers written as a list of exactly two (talk-zone landings, bounds of
// a rotating laser).
using FloatPair = std::array<float, 2>;

// ---- readers ---------------------------------------------------------------

class ReadContext;
class Value;

Rectangle read_rectangle(ReadContext& ctx, Value v);
std::optional<Rectangle> read_optional_rectangle(ReadContext& ctx, Value v);
GravityPoint read_gravity_point(ReadContext& ctx, Value v);
Gravity read_gravity(ReadContext& ctx, Value v);
Color read_color(ReadContext& ctx, Value v);
// A path: a list of points, or .{} for none.
std::vector<Vector2> read_vector2_list(ReadContext& ctx, Value v);
// Exactly two numbers.
FloatPair read_float_pair(ReadContext& ctx, Value v);
std::optional<FloatPair> read_optional_float_pair(ReadContext& ctx, Value v);
// Exactly four rectangles.
std::array<Rectangle, 4> read_spawn_rects(ReadContext& ctx, Value v);
