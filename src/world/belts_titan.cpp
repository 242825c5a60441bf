// Belts and the titan game.
#include "world/behaviours.hpp"

#include <algorithm>
#include <cmath>

#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/spawn_setup.hpp"
#include "world/world.hpp"

float belt_phase(float offset, float spacing) {
    float r = std::fmod(offset, spacing);
    if (r < 0.0f) r = std::fmod(r + spacing, spacing);
    // An offset that is no number (or a remainder rounded up to the spacing)
    // starts the row at the belt's start.
    if (!(r >= 0.0f && r < spacing)) r = 0.0f;
    return r;
}

// Where a belt item stands along the belt: a wall by its midpoint.
static std::optional<Vector2> belt_item_point(const Entity& item) {
    if (kind_tag(item) == EntityKind::Tag::wall) {
        const auto& w = kind_as<Wall>(item);
        return vec_scale(vec_add(w.a, w.b), 0.5f);
    }
    return entity_position(item);
}

void update_belt(Entity& e, World& world) {
    auto& belt = kind_as<Belt>(e);
    // A spacing that is not a positive number never advances the row; like
    // its set-up, such a belt carries nothing.
    if (!(belt.spacing > 0.0f)) return;
    float length = distance(belt.a, belt.b);
    int carried = 0;
    auto carry = [&](Entity& item) {
        if (item.parent_id != e.id) return;
        auto point = belt_item_point(item);
        if (!point) return;
        if (length <= distance(*point, belt.a)) {
            item.dead = true;
        } else if (!item.dead) {
            ++carried;
        }
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.children(world, e.id)) carry(world.entities[i]);
    } else {
        for (auto& item : world.entities) carry(item);
    }
    belt.offset = belt_phase(belt.offset, belt.spacing) + belt.speed * compute_time_step(world);
    if (belt.offset >= belt.spacing) {
        belt.offset -= belt.spacing;
        // Items that never reach the end (a belt that does not move them off)
        // would otherwise pile up for ever.
        if (carried < MAX_BELT_ITEMS) spawn_belt_item(belt, e, world, belt.offset);
    }
}

// The score is a signed byte: it holds at its ends instead of wrapping.
static std::int8_t add_to_score(std::int8_t score, int points) {
    return static_cast<std::int8_t>(std::clamp(score + points, -128, 127));
}

static void count_goal_hits(TitanGame& game, const Entity& game_entity, World& world) {
    for (const auto& name : game.goal_names) {
        Entity* found = find_wall_named(world, name);
        if (!found) continue;
        auto& wall = kind_as<Wall>(*found);
        if (wall.hits == 0) continue;
        game.score = add_to_score(game.score, wall.titan_game_value * wall.hits);
        for (int i = 0; i < wall.hits; ++i) spawn_titan_game_anchor(game, game_entity, world);
        wall.hits = 0;
        // A goal that was hit moves to another wall. With fewer than four
        // game walls there may be none left to take it; it then stays put,
        // so the game keeps its goals.
        if (wall.titan_game_value >= 0 && pick_random_goal_wall(game, world)) {
            wall.titan_game_value = -1;
        }
    }
}

void update_titan_game(Entity& e, World& world) {
    auto& game = kind_as<TitanGame>(e);
    if (game.time_left <= 0.0f) return;
    count_goal_hits(game, e, world);
    game.time_left -= compute_time_step(world);
    if (!(game.time_left <= 0.0f)) return;
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.children(world, e.id)) world.entities[i].dead = true;
    } else {
        for (auto& other : world.entities) {
            if (other.parent_id == e.id) other.dead = true;
        }
    }
    set_walls_goal_value(game, world, 0);
    if (game.score > 15) {
        world.save.titan_beaten = true;
        // Written at the end of this frame, so quitting right after the game
        // does not lose the win.
        world.save_dirty = true;
    }
}
