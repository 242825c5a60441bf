// The craft and its aids: the tether, the target ring, the stored-velocity
// arrow, the orbit hints and the trajectory preview. All of them read the
// World and a copy of the craft; nothing is changed.
#pragma once

#include <array>

#include "levelfile/entity.hpp"

struct World;
struct Player;

// The craft with its aids, then the trajectory preview.
void draw_player(const Player& player, const World& world);
// The path the craft would fly for 100 frames if the mouse were let go now,
// and the circle it would orbit on if it tethered now.
void draw_trajectory_preview(const Player& player, const World& world);
// On an entity the craft can tether to: which way an orbit would turn.
void draw_orbit_hint(const Entity& e, const World& world);

// The trajectory preview's path: the craft's position now and after each of
// the next 100 frames of free flight under gravity, bouncing off walls, with
// this frame's time step. Moves a copy; the World is only read.
inline constexpr int TRAJECTORY_STEPS = 100;
std::array<Vector2, TRAJECTORY_STEPS + 1> trajectory_points(const Player& player, const World& world);

// The orbit hint of an entity as the arc draw_rotation_arc draws: centred on
// the craft's bearing from the entity, as long as the craft's speed relative
// to the common centre of mass is across that bearing (half a turn when
// square to it, none along it), its arrowhead in the sense an orbit would
// turn (dir -1 or +1).
struct OrbitHintArc {
    Vector2 centre;
    float radius = 0.0f;
    float start = 0.0f;
    float sweep = 0.0f;
    float dir = 1.0f;
};
OrbitHintArc orbit_hint_arc(const Player& player, const Entity& e);
