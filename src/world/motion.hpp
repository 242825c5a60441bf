// Everything that moves, the craft and the entities, moves as a swept circle
// against the walls of the level: it advances until it would touch a wall,
// then stops there or mirrors the rest of its step and goes on.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "levelfile/entity.hpp"

struct World;
struct Player;

// A move gives up after this many bounces in one frame and leaves the mover
// where the last bounce put it, so a craft wedged between walls cannot hang
// the game.
inline constexpr int MAX_BOUNCES_PER_MOVE = 32;

struct Mover {
    Entity* entity = nullptr;  // null for the craft
    Vector2 pos{};
    Vector2 vel{};
    Vector2 step{};
    float radius = 0.0f;
    bool bounce = false;
};

struct MoveResult {
    const Entity* hazard = nullptr;  // the last deadly wall touched
    Vector2 pos{};
    Vector2 vel{};
    bool collided = false;
};

struct WallHit {
    const Entity* hazard = nullptr;
    Vector2 wall_a{};
    Vector2 wall_b{};
    Vector2 contact{};
    bool hit = false;
    // The search touched a wall of the titan game and counted the mover on it.
    bool counted_goal = false;
};

MoveResult move_with_collisions(World& world, Mover mover);
MoveResult move_player_step(Player& player, World& world, Vector2 step, bool bounce);
// The same move for a copy of the craft, as forecasts make: the craft counts
// no goal hits, so the World is only read; a deadly wall hurts the copy.
// True when the copy touched a wall.
bool move_player_copy_step(Player& copy, const World& world, Vector2 step, bool bounce);
// The entities such a move can touch (walls that block movement or are
// deadly), in list order, gathered into `out`: a forecast of many steps
// gathers them once while the entity list stands still.
void gather_copy_step_walls(const World& world, std::vector<const Entity*>& out);
// move_player_copy_step searching only `walls` (from gather_copy_step_walls
// on the same World, unchanged since): the same result.
bool move_player_copy_step(Player& copy, const World& world, Vector2 step, bool bounce,
                           std::span<const Entity* const> walls);
// Where a circle moving from p to q first comes within radius + margin of the
// segment a-b (the margin grows as the path grazes the wall).
std::optional<Vector2> sweep_circle_against_segment(Vector2 p, Vector2 q, float radius, Vector2 a,
                                                    Vector2 b, float margin);
// The direction of the segment a-b reduced into [0, 2 pi), as the contact
// test uses it; a search that meets the same segment or path again reuses it.
float segment_angle(Vector2 a, Vector2 b);
// The contact test of the walls' contact search: sweep_circle_against_segment,
// and where its crossing test misses the segment, an exact test along the
// same path that also counts the segment's ends. The point where two walls
// meet belongs to both, so no path slips through a joint of walls.
std::optional<Vector2> sweep_circle_against_wall(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b,
                                                 float margin);
// False only when the sweep cannot touch the segment a-b: the contact tests
// report only segments that overlap the swept segment in x or in y, and the
// swept segment ends at most radius + margin / 0.1 beyond q. Where it says
// false, sweep_circle_against_segment and sweep_circle_against_wall find
// nothing.
bool sweep_may_reach(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b, float margin);
// The nearest blocking wall (and the last deadly one) that a circle moving
// from p to q touches (sweep_circle_against_wall).
WallHit first_wall_hit(World& world, Vector2 p, Vector2 q, float radius, Entity* mover_entity);
// How far a wall moves this frame: its velocity times dt, or nothing when that
// is no number.
Vector2 wall_step(const Entity& wall, float dt);
// The ends of a wall after its move by `off`; a move past the largest float
// leaves them where they are.
void moved_wall_ends(const Wall& wall, Vector2 off, Vector2& a, Vector2& b);
Mover reflect_off_wall(const Mover& mover, const WallHit& hit);
void count_wall_goal_hit(Entity& wall, Entity& mover_entity);
void apply_gravity(const Gravity& gravity, Vector2 pos, Vector2& vel, float dt);
std::optional<Gravity> entity_gravity(const Entity& e);
void land_npc_on_contact(Entity& e);
void update_entity_spin(Entity& e, World& world);
void update_entity_motion(Entity& e, World& world);

// Forward simulations used for aiming: t seconds at 30 frames a second with
// the current time step, the entities standing still.
Vector2 predict_player_position(Player copy, World& world, float t);
Vector2 predict_entity_position(Entity copy, World& world, float t);
