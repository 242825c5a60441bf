// Small geometric records of level files that several kinds share: the
// craft's and the switchers' gravity, pairs of numbers and fixed lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/values.hpp"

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
