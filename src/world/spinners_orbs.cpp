// Spinners, electro orbs and the shooters that launch them.
#include "world/behaviours.hpp"

#include <cmath>

#include "world/entity_queries.hpp"
#include "world/entity_update.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

using K = EntityKind::Tag;

// A sweep covers a sixth of a turn in one second.
static constexpr float SWEEP_ARC = 1.0471976f;
static constexpr float SWEEP_SPEED = 1.0471976f;
static constexpr float SPINNER_CHARGE_TIME = 2.0f;
static constexpr float ORB_REACH = 108.0f;
static constexpr float SHOT_ORB_SAFE_TIME = 2.0f;

static float sign(float x) {
    if (x > 0.0f) return 1.0f;
    if (x < 0.0f) return -1.0f;
    return 0.0f;
}

void update_spinner(Spinner& s, const Entity& carrier, World& world) {
    const float dt = compute_time_step(world);
    Player& craft = world.player;
    const Vector2 centre = vec_add(s.pos, vec_rotate({0.0f, 10.0f}, carrier.angle));
    if (s.state.tag() == SpinnerState::Tag::charge) {
        float& t = union_field<Charging>(s.state).value;
        if (t <= 0.0f) {
            s.angle = angle_to(centre, craft.pos);
            // Sweep the way the craft is travelling around the spinner: toward
            // where it will be a second from now.
            const float lead = wrap_angle(angle_to(centre, vec_add(craft.pos, craft.vel)));
            const float diff = wrap_angle(lead - wrap_angle(s.angle));
            s.spin = diff < PI_F ? SWEEP_SPEED : -SWEEP_SPEED;
        }
        t += dt;
        if (t >= SPINNER_CHARGE_TIME) s.state = SpinnerState{Shooting{s.angle}};
        return;
    }
    float& d = union_field<Shooting>(s.state).value;
    const float turn = sign(s.spin);
    const float swept = wrap_angle(turn * (wrap_angle(d) - wrap_angle(s.angle)));
    // Written as "not below" so that a beam direction that is no number ends
    // the sweep and the next charge aims afresh instead of sweeping for ever.
    if (!(swept < SWEEP_ARC)) {
        s.state = SpinnerState{Charging{0.0f}};
        return;
    }
    const float craft_at = wrap_angle(turn * (wrap_angle(angle_to(centre, craft.pos)) - wrap_angle(s.angle)));
    // Range and walls do not matter: only the craft's bearing.
    if (swept > craft_at) take_player_damage(craft);
    d += s.spin * dt;
}

void update_spinner(Entity& e, World& world) { update_spinner(kind_as<Spinner>(e), e, world); }

// Beta is large and square: its reach is measured to the nearest point of its
// bounding square rather than to its centre.
static bool orb_reaches(Vector2 orb, const Entity& target) {
    if (kind_tag(target) == K::beta) {
        auto rect = entity_rect(target);
        if (!rect) return false;
        const float dx = std::fmax(std::fmax(rect->x - orb.x, orb.x - (rect->x + rect->width)), 0.0f);
        const float dy = std::fmax(std::fmax(rect->y - orb.y, orb.y - (rect->y + rect->height)), 0.0f);
        return vec_length({dx, dy}) <= ORB_REACH;
    }
    auto pos = entity_position(target);
    if (!pos) return false;
    return distance(*pos, orb) < ORB_REACH + entity_radius(target).value_or(0.0f);
}

void update_electro_orb(Entity& e, World& world) {
    auto& orb = kind_as<ElectroOrb>(e);
    orb.safe_time -= compute_time_step(world);
    if (orb.safe_time > 0.0f) return;
    if (distance(world.player.pos, orb.pos) < ORB_REACH + PLAYER_RADIUS) take_player_damage(world.player);
    // Every enemy in reach is struck in the same frame; bombs shrug orbs off.
    auto strike = [&](Entity& other) {
        if (!is_enemy_kind(other) || kind_tag(other) == K::bomb) return;
        if (!orb_reaches(orb.pos, other)) return;
        hurt_entity(other);
        e.dead = true;
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        // No enemy reaches farther from its position than beta's square.
        for (std::uint32_t i : index.enemies_near(orb.pos, ORB_REACH + MAX_ENEMY_REACH)) strike(world.entities[i]);
        return;
    }
    for (Entity& other : world.entities) strike(other);
}

void update_electro_orb_shooter(Entity& e, World& world) {
    auto& s = kind_as<ElectroOrbShooter>(e);
    s.offset += compute_time_step(world);
    // One orb a frame at most, however short the interval: every orb takes an
    // entity id for good. An interval that is no number never comes round.
    if (!(s.offset >= s.interval)) return;
    s.offset -= s.interval;
    const float theta = s.min_angle + world.rng.next_float() * (s.max_angle - s.min_angle);
    Entity orb;
    orb.kind = ElectroOrb{SHOT_ORB_SAFE_TIME, s.pos};
    orb.vel = vec_rotate({s.speed, 0.0f}, theta);
    world.spawn_queue.push_back(std::move(orb));
}
