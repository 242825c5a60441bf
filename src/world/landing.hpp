// Story scenes bring the craft or a character down to stand on the ground at
// a chosen x: landing aims a fall without bouncing, it never teleports.
#pragma once

#include <optional>

#include "levelfile/entity.hpp"

struct World;

void land_player(World& world, std::optional<float> x);
void land_entity(World& world, Entity& entity, std::optional<float> x);
// How far a circle at pos can fall before it stands on a wall spanning x
// (+infinity when none does).
float scan_surface_below(Vector2 pos, float radius, const World& world, float x);
float gravity_strength(const Gravity& gravity);
