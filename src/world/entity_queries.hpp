// Where an entity is, how large and heavy it is, whether the craft may tether
// to it, how fast it slows down and which rectangle it covers: one switch per
// question over the 40 kinds, so motion, the tether, conditions and drawing
// treat every kind alike.
#pragma once

#include <optional>

#include "levelfile/entity.hpp"
#include "levelfile/union_access.hpp"

// The record of the kind the caller needs, or a stop with the fixed message.
template <class T>
T& kind_as(Entity& e) { return union_field<T>(e.kind); }
template <class T>
const T& kind_as(const Entity& e) { return union_field<T>(e.kind); }

inline EntityKind::Tag kind_tag(const Entity& e) { return e.kind.tag(); }

std::optional<Vector2> entity_position(const Entity& e);
// The movable position field that motion writes through, or null.
Vector2* entity_pos_ptr(Entity& e);
// The chaser's previous position, or null for every other kind.
Vector2* entity_prev_pos_ptr(Entity& e);
std::optional<float> entity_radius(const Entity& e);
// No enemy kind's radius, nor half the side of its square, is larger: what
// reaches an enemy reaches it within this much of its position.
inline constexpr float MAX_ENEMY_REACH = 216.0f;
float entity_mass(const Entity& e);
bool is_orbitable(const Entity& e);
float entity_deceleration(const Entity& e);
std::optional<Rectangle> entity_rect(const Entity& e);
