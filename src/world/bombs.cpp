// Bombers, bombs and explosion traps.
#include "world/behaviours.hpp"

#include "world/entity_queries.hpp"
#include "world/entity_update.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

using K = EntityKind::Tag;

static constexpr float BOMBER_THROW_TIME = 2.0f;
// The bomber aims where its target will be when the bomb arrives.
static constexpr float BOMBER_FLIGHT_TIME = 1.5f;
// update_bomb uses this both to search the index and in its exact test; a smaller value in the
// search alone would miss anchors the test would hit.
static constexpr float ANCHOR_RADIUS = 12.0f;
static constexpr float TRAP_ARMING_TIME = 4.0f;
static constexpr float TRAP_BLAST_END = 8.0f;

// The delay runs out first, then the charge builds. The frame that uses up the delay still
// returns, so charging starts on the next one. Each throw resets the charge to zero and drops any
// overshoot.
void update_bomber(Entity& e, World& world) {
    auto& b = kind_as<Bomber>(e);
    const float dt = compute_time_step(world);
    if (b.delay > 0.0f) {
        b.delay -= dt;
        return;
    }
    b.charge += dt;
    if (b.charge < BOMBER_THROW_TIME) return;
    b.charge = 0.0f;
    Vector2 target;
    // Without the flag, or with no entity of that name, the bomber falls back to aiming at the
    // craft.
    const Entity* silica = b.target_silica ? find_entity_by_name(world, "Silica") : nullptr;
    if (silica) {
        target = predict_entity_position(*silica, world, BOMBER_FLIGHT_TIME);
    } else {
        target = predict_player_position(world.player, world, BOMBER_FLIGHT_TIME);
    }
    Bomb bomb;
    bomb.pos = vec_add(b.pos, vec_rotate({0.0f, 6.0f}, e.angle));
    bomb.target = target;
    // The fuse equals the time used for the prediction above; change one alone and the bomb goes
    // off too early or too late for its aim.
    bomb.delay = BOMBER_FLIGHT_TIME;
    bomb.explosion_radius = 216.0f;
    bomb.duration = 0.5f;
    bomb.destroy_anchor = false;
    bomb.limit_speed = true;
    Entity thrown;
    thrown.kind = bomb;
    // Queued, because appending to world.entities here could move its storage and leave e and b
    // dangling.
    world.spawn_queue.push_back(std::move(thrown));
}

// Once the delay is used up, the blast is applied again in every frame until duration runs out.
// Duration is checked last, so even a zero duration gives one frame of blast.
void update_bomb(Entity& e, World& world) {
    auto& b = kind_as<Bomb>(e);
    const float dt = compute_time_step(world);
    b.delay -= dt;
    if (b.delay > 0.0f) return;
    // The blast is centred where the bomb is now, which need not be its
    // target: a bomb that bounced off a wall goes off where it lies.
    if (distance(b.pos, world.player.pos) <= b.explosion_radius + PLAYER_RADIUS) {
        take_player_damage(world.player);
    }
    auto blast = [&](Entity& other) {
        const bool is_silica = other.name && *other.name == "Silica";
        const bool is_anchor = b.destroy_anchor && kind_tag(other) == K::anchor;
        if (!is_silica && !is_anchor) return;
        auto pos = entity_position(other);
        if (!pos) return;
        const float d = distance(b.pos, *pos);
        if (is_silica && d < b.explosion_radius + entity_radius(other).value_or(0.0f)) hurt_entity(other);
        if (is_anchor && d < b.explosion_radius + ANCHOR_RADIUS) other.dead = true;
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        // Only those named Silica and, for an anchor-breaking bomb, the
        // anchors in reach can be touched.
        std::span<const std::uint32_t> silica = index.named(world, "Silica");
        std::span<const std::uint32_t> anchors;
        if (b.destroy_anchor) anchors = index.anchors_near(b.pos, b.explosion_radius + ANCHOR_RADIUS);
        // Both in list order, merged; one entity can be in both.
        std::size_t s = 0, a = 0;
        // Silica {2, 7} and anchors {5, 7} give 2, 5, 7: the shared 7 advances both lists, so
        // blast runs on it once and hurts it once.
        while (s < silica.size() || a < anchors.size()) {
            std::uint32_t next;
            if (a == anchors.size() || (s < silica.size() && silica[s] <= anchors[a])) {
                next = silica[s++];
                if (a < anchors.size() && anchors[a] == next) ++a;
            } else {
                next = anchors[a++];
            }
            blast(world.entities[next]);
        }
    } else {
        for (Entity& other : world.entities) blast(other);
    }
    b.duration -= dt;
    if (b.duration <= 0.0f) e.dead = true;
}

// Each gate is centred gate_radius from the trap and lies across that radius. With radius 100 and
// length 40, gate 0 is centred at (100, 0) from the trap, with ends at (100, 20) and (100, -20).
void spawn_explosion_trap_gates(const ExplosionTrap& trap, const Entity& trap_entity, World& world) {
    for (int k = 0; k < 4; ++k) {
        const float theta = static_cast<float>(k) * PI_F / 2.0f;
        const Vector2 c = vec_add(trap.pos, vec_rotate({trap.gate_radius, 0.0f}, theta));
        const Vector2 half{trap.gate_length / 2.0f, 0.0f};
        Gate g;
        g.a = vec_add(c, vec_rotate(half, theta + PI_F / 2.0f));
        g.b = vec_add(c, vec_rotate(half, theta - PI_F / 2.0f));
        g.one_way = false;
        Entity gate;
        gate.kind = g;
        // has_child finds gates by this link; without it the trap would start its clock while they
        // still stand.
        gate.parent_id = trap_entity.id;
        world.spawn_queue.push_back(std::move(gate));
    }
}

static bool has_child(const World& world, std::uint16_t parent) {
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) return !index.children(world, parent).empty();
    for (const Entity& e : world.entities) {
        if (e.parent_id == parent) return true;
    }
    return false;
}

// One frame of the trap's blast: the craft and every enemy in reach.
static void explosion_blast(Vector2 centre, float radius, World& world) {
    if (distance(centre, world.player.pos) < radius + PLAYER_RADIUS) take_player_damage(world.player);
    auto hurt = [&](Entity& other) {
        if (!is_enemy_kind(other)) return;
        auto pos = entity_position(other);
        if (!pos) return;
        if (distance(centre, *pos) < radius + entity_radius(other).value_or(0.0f)) hurt_entity(other);
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        // The search is widened because hurt adds each enemy's own radius to the blast's.
        for (std::uint32_t i : index.enemies_near(centre, radius + MAX_ENEMY_REACH)) hurt(world.entities[i]);
        return;
    }
    for (Entity& other : world.entities) hurt(other);
}

// The trap waits while it has gates, then arms, blasts, and queues new gates, which begins the
// cycle again.
void update_explosion_trap(Entity& e, World& world) {
    auto& trap = kind_as<ExplosionTrap>(e);
    // Collected gates leave the list, so a gate still standing is a child
    // still in it.
    if (has_child(world, e.id)) return;
    if (!trap.time) {
        trap.time = 0.0f;
        return;
    }
    // The tests use the time before this frame's step. With half-second frames, t = 4.0 does
    // nothing, 4.5 is the first blast, and 8.5 is the last, which also brings back the gates.
    const float t = *trap.time;
    trap.time = t + compute_time_step(world);
    if (t <= TRAP_ARMING_TIME) return;
    explosion_blast(trap.pos, trap.explosion_radius, world);
    if (t <= TRAP_BLAST_END) return;
    spawn_explosion_trap_gates(trap, e, world);
    // An empty time makes the next gateless frame start again from zero.
    trap.time.reset();
}
