// The one pass every entity makes when it enters the World: the craft is put
// at its spawn point, groups unpack, angles written in turns become radians,
// generated entities are queued and triggers are tested for the first time.
#pragma once

#include "levelfile/entity.hpp"

struct World;

// Belts place at most this many items at once: a spacing far below the
// belt's length would otherwise queue without end.
inline constexpr int MAX_BELT_ITEMS = 4096;

void spawn_init_entity(Entity& e, World& world);
// Moves an entity's position-like fields, and those of everything it
// carries, by an offset.
void translate_entity(Entity& e, Vector2 offset);
void translate_condition(Condition& c, Vector2 offset);
void translate_action(Action& a, Vector2 offset);
// Places one belt item `d` units along the belt.
void spawn_belt_item(const Belt& belt, const Entity& belt_entity, World& world, float d);
void set_walls_goal_value(const TitanGame& game, World& world, std::int8_t value);
// The first entity of that name when it is a wall, else null.
Entity* find_wall_named(World& world, const std::string& name);
// Makes one game wall that is not a goal yet the goal; false (and nothing
// picked) when every game wall already is one.
bool pick_random_goal_wall(const TitanGame& game, World& world);
void spawn_titan_game_anchor(const TitanGame& game, const Entity& game_entity, World& world);
