// The craft: free ballistic flight, the tether that swings it around the
// common centre of mass with an entity, distance control, velocity storage,
// resting and jumping, and damage with a short protection.
#pragma once

#include <utility>

#include "levelfile/entity.hpp"

struct World;
struct Player;

inline constexpr float JUMP_SPEED = 180.0f;
inline constexpr float HURT_PROTECTION = 1.0f;
inline constexpr float MIN_ORBIT_RADIUS = 36.0f;

void update_player(World& world);
void take_player_damage(Player& player);
// While a running script holds the craft, nothing the player presses moves it.
bool player_frozen(const World& world);
// The orbitable entity nearest the mouse, or null.
Entity* find_tether_target(World& world);
const Entity* find_tether_target(const World& world);
bool tether_is_clear(const Player& player, const World& world, const Entity& entity);
// This frame's displacement of the craft; turns its velocity along the orbit
// while it swings.
Vector2 player_flight_step(Player& player, const World& world, bool hold);
// (position, velocity) of the centre of mass of craft and entity.
std::pair<Vector2, Vector2> tether_barycentre(const Player& player, const Entity& entity);
Vector2 weighted_average(Vector2 a, float wa, Vector2 b, float wb);
Vector2 orbit_displacement(Vector2 p, Vector2 s, Vector2 c, Vector2 cs);
// The mass the tether works with: a mass that is zero, negative or no number
// counts as immovable, so the orbit and the push never divide by zero.
float tether_mass(const Entity& entity);
Vector2 distance_control_step(const Player& player, const World& world, float direction);

bool player_crossed_segment(const Player& player, Vector2 a, Vector2 b);
bool player_touches_segment(const Player& player, Vector2 a, Vector2 b);
Rectangle player_rect(const Player& player);
Rectangle level_bounds(const World& world);
