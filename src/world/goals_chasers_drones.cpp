// Goal generators, chasers and malfunctioning drones.
#include "world/behaviours.hpp"

#include "core/error.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

static constexpr float ORB_SAFE_TIME = 2.0f;
static constexpr float GOAL_COIN_RADIUS = 24.0f;
static constexpr float CHASER_SPEED = 200.0f;
static constexpr float CHASER_REACH = 500.0f;
static constexpr float DRONE_SPEED = 450.0f;
static constexpr float DRONE_REACH = 250.0f;

// The dead flag plays no part in the match: a goal already marked dead still passes.
static bool is_goal_of(const Entity& e, const Entity& generator) {
    auto k = kind_tag(e);
    return (k == EntityKind::Tag::coin || k == EntityKind::Tag::gate) && e.parent_id == generator.id;
}

// Both ways look in world.entities, not in the spawn queue, and apply the same test; the index
// only narrows the candidates to the generator's children.
static bool has_goal_out(const Entity& generator, const World& world) {
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.children(world, generator.id)) {
            if (is_goal_of(world.entities[i], generator)) return true;
        }
        return false;
    }
    for (const auto& e : world.entities) {
        if (is_goal_of(e, generator)) return true;
    }
    return false;
}

// New entities go to the spawn queue because the callers hold references into world.entities,
// which growing that list could leave dangling.
static void queue_entity(World& world, EntityKind kind, std::optional<std::uint16_t> parent) {
    Entity e;
    e.kind = std::move(kind);
    e.parent_id = parent;
    world.spawn_queue.push_back(std::move(e));
}

static void queue_goal(const GoalGenerator& g, const Entity& generator, World& world) {
    switch (g.generates.tag()) {
        case GoalKind::Tag::coin: {
            float margin = union_field<GoalCoin>(g.generates).margin;
            Coin coin;
            // The negated margin shrinks the area, keeping the coin's centre that far from the
            // edges of g.rect.
            coin.pos = random_point_in_rect(world.rng, rect_grow(g.rect, -margin));
            coin.radius = GOAL_COIN_RADIUS;
            queue_entity(world, coin, generator.id);
            return;
        }
        case GoalKind::Tag::gate: {
            float length = union_field<GoalGate>(g.generates).length;
            Gate gate;
            gate.a = random_point_in_rect(world.rng, g.rect);
            // The second end lies `length` away from the first, toward the middle of the area. In
            // a 100 by 100 area at the origin, a = (10, 50) with length 30 gives b = (40, 50).
            gate.b = vec_add(gate.a, vec_rotate({length, 0.0f}, angle_to(gate.a, rect_center(g.rect))));
            queue_entity(world, gate, generator.id);
            return;
        }
    }
    panic("switch on corrupt value");
}

// Hands out one goal at a time; count holds how many the batch still owes. With orig_count 3, the
// call that finds count 0 and no goal out refills it to 3, queues an orb and the next batch's
// first goal together, and leaves count at 2.
void update_goal_generator(Entity& e, World& world) {
    auto& g = kind_as<GoalGenerator>(e);
    if (has_goal_out(e, world)) return;
    if (g.count == 0) {
        // Without orbs the batch was the last. A batch of no goals would
        // release an orb in every frame and never hand out a goal: it ends too.
        if (!g.spawn_orbs || g.orig_count == 0) {
            e.dead = true;
            return;
        }
        g.count = g.orig_count;
        ElectroOrb orb;
        orb.safe_time = ORB_SAFE_TIME;
        orb.pos = random_point_in_rect(world.rng, *g.spawn_orbs);
        // The orb gets the generator's own parent, not the generator, so it is a sibling and not a
        // child.
        queue_entity(world, orb, e.parent_id);
    }
    --g.count;
    queue_goal(g, e, world);
}

void update_chaser(Entity& e, World& world) {
    auto& c = kind_as<Chaser>(e);
    float dt = compute_time_step(world);
    c.arm_angle += dt;
    // Without a route the chaser holds its place (it still harms what is
    // near). An index past the end counts on round a looping route; on an
    // open route it means the chaser has arrived and holds its place too.
    if (!c.path.empty() && c.path_i >= c.path.size() && c.loop) c.path_i %= c.path.size();
    bool heading = c.path_i < c.path.size();
    Vector2 target = heading ? c.path[c.path_i] : c.pos;
    if (heading) c.pos = vec_move_towards(c.pos, target, CHASER_SPEED * dt);
    if (distance(c.pos, world.player.pos) < CHASER_REACH + PLAYER_RADIUS) take_player_damage(world.player);
    auto crush = [&](Entity& other) {
        if (!is_enemy_kind(other)) return;
        auto pos = entity_position(other);
        if (pos && distance(c.pos, *pos) < CHASER_REACH + entity_radius(other).value_or(0.0f)) {
            other.dead = true;
        }
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        // The search is wider than the chaser's reach because crush adds each enemy's radius: one
        // of radius 40 whose centre is 530 away is still hit, as 530 < 540. crush repeats the
        // exact test, so extra candidates do no harm.
        for (std::uint32_t i : index.enemies_near(c.pos, CHASER_REACH + MAX_ENEMY_REACH)) crush(world.entities[i]);
    } else {
        for (auto& other : world.entities) crush(other);
    }
    // Exact equality works because vec_move_towards returns the target itself on arrival. On an
    // open route the index stays at the last point; on a loop of three, 2 is followed by 0.
    // `heading` also guarantees a route that is not empty, so the remainder never divides by zero.
    if (heading && c.pos == target && (c.path_i + 1 < c.path.size() || c.loop)) {
        c.path_i = (c.path_i + 1) % c.path.size();
    }
}

void update_malfunctioning_drone(Entity& e, World& world) {
    auto& d = kind_as<MalfunctioningDrone>(e);
    // Harm is judged from where the drone stands before this frame's move, whereas the chaser
    // moves first.
    if (distance(world.player.pos, d.pos) <= DRONE_REACH + PLAYER_RADIUS) take_player_damage(world.player);
    // front() needs a point to return, so a drone without a route stops here, after it has had its
    // chance to harm.
    if (d.path.empty()) return;
    d.pos = vec_move_towards(d.pos, d.path.front(), DRONE_SPEED * compute_time_step(world));
    if (d.pos != d.path.front()) return;
    // The route keeps its length, so this shifts within the list's storage.
    d.path.erase(d.path.begin());
    // A fresh random point replaces the one just reached, so the drone keeps roaming: A, B, C
    // becomes B, C and a new point.
    d.path.push_back(random_point_in_rect(world.rng, d.rect));
}
