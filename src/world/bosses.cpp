// The three overseers.
#include "world/behaviours.hpp"

#include <cmath>
#include <limits>

#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

using K = EntityKind::Tag;

// Beta's arms: a laser warns for 1.5 seconds, then burns until 3.
static constexpr float ARM_LASER_WARNING = 1.5f;
static constexpr float ARM_LASER_END = 3.0f;
static constexpr float ARM_REST_AFTER_LASER = 1.0f;
static constexpr float ARM_REST_AFTER_BOMB = 3.0f;

static constexpr float GAMMA_RADIUS = 108.0f;
static constexpr float GAMMA_PULSE_REACH = 324.0f;
static constexpr float GAMMA_BRAKING = 500.0f;
static constexpr float GAMMA_DASH_SPEED = 1500.0f;
static constexpr float GAMMA_DASH_PERIOD = 3.0f;
static constexpr float GAMMA_AIM_LEAD = 1.0f;
static constexpr float GAMMA_PULSE_TIME = 1.5f;

static constexpr float ALPHA_ACTION_PERIOD = 6.0f;
static constexpr std::uint8_t ALPHA_ACTIONS = 6;
// Alpha's bombs take this long to fly, so it aims where the anchor will be.
static constexpr float ALPHA_BOMB_FLIGHT = 2.0f;

static void queue(World& world, EntityKind kind) {
    Entity e;
    e.kind = std::move(kind);
    world.spawn_queue.push_back(std::move(e));
}

static void beta_arm_throw_bomb(const Beta& beta, BetaArm& arm, World& world) {
    Bomb bomb;
    bomb.pos = vec_add(beta.pos, arm.offset);
    bomb.target = random_point_in_rect(world.rng, beta.rect);
    bomb.delay = 1.5f;
    bomb.explosion_radius = 216.0f;
    bomb.duration = 0.5f;
    bomb.destroy_anchor = false;
    bomb.limit_speed = true;
    queue(world, bomb);
    arm.state = BetaArmState{Charging{ARM_REST_AFTER_BOMB}};
}

static void beta_arm_start_laser(const Beta& beta, BetaArm& arm, World& world) {
    const Vector2 m = vec_add(beta.pos, arm.offset);
    // Bearings in [0, 2pi) keep the spread on the arena's side when beta
    // stands right of it, where the corners' raw bearings straddle +-pi.
    const float a1 = wrap_angle(angle_to(m, {beta.rect.x, beta.rect.y}));
    const float a2 = wrap_angle(angle_to(m, {beta.rect.x, beta.rect.y + beta.rect.height}));
    const float r = world.rng.next_float();
    arm.state = BetaArmState{BetaArmLaser{0.0f, a1 + r * (a2 - a1)}};
}

static void update_beta_arm(const Beta& beta, BetaArm& arm, World& world) {
    const float dt = compute_time_step(world);
    if (arm.state.tag() == BetaArmState::Tag::laser) {
        auto& laser = union_field<BetaArmLaser>(arm.state);
        laser.time += dt;
        if (laser.time >= ARM_LASER_WARNING) {
            const Vector2 m = vec_add(beta.pos, arm.offset);
            const Vector2 end = vec_add(m, vec_rotate({BEAM_REACH, 0.0f}, laser.angle));
            // The craft's own path this frame against the beam where it burns
            // now: beta's motion does not sweep the beam over the craft.
            Player& craft = world.player;
            if (player_touches_segment(craft, m, end)) take_player_damage(craft);
        }
        if (laser.time >= ARM_LASER_END) arm.state = BetaArmState{Charging{ARM_REST_AFTER_LASER}};
        return;
    }
    float& t = union_field<Charging>(arm.state).value;
    t -= dt;
    if (t > 0.0f) return;
    if (world.rng.next_below(2) == 1) {
        beta_arm_throw_bomb(beta, arm, world);
    } else {
        beta_arm_start_laser(beta, arm, world);
    }
}

void update_beta(Entity& e, World& world) {
    auto& beta = kind_as<Beta>(e);
    update_beta_arm(beta, beta.left, world);
    update_beta_arm(beta, beta.right, world);
}

void update_gamma(Entity& e, World& world) {
    auto& g = kind_as<Gamma>(e);
    const float dt = compute_time_step(world);
    Player& craft = world.player;
    g.invuln -= dt;
    const float speed = vec_length(e.vel);
    e.vel = vec_scale(vec_normalize(e.vel), std::fmax(speed - GAMMA_BRAKING * dt, 0.0f));
    const float before = g.time_till_dash;
    g.time_till_dash -= dt;
    // Gamma turns to face the dash a second before it comes.
    if (g.time_till_dash < GAMMA_AIM_LEAD && before >= GAMMA_AIM_LEAD) {
        g.dash_angle = vec_angle(vec_sub(craft.pos, g.pos));
        e.angle = g.dash_angle;
    }
    if (g.time_till_dash <= 0.0f) {
        g.time_till_dash = GAMMA_DASH_PERIOD;
        e.vel = vec_add(e.vel, vec_rotate({GAMMA_DASH_SPEED, 0.0f}, g.dash_angle));
        g.pulse_time = GAMMA_PULSE_TIME;
    }
    const float d = distance(g.pos, craft.pos);
    if (d < GAMMA_RADIUS) take_player_damage(craft);
    if (g.pulse_time > 0.0f && d < GAMMA_PULSE_REACH) take_player_damage(craft);
    g.pulse_time -= dt;
    if (g.enable_spinner) {
        g.spinner.pos = g.pos;
        update_spinner(g.spinner, e, world);
    }
}

// The anchor nearest alpha; the first of equally near ones in list order.
static const Entity* nearest_anchor(const Alpha& alpha, const World& world) {
    const Entity* best = nullptr;
    float best_d = std::numeric_limits<float>::infinity();
    auto consider = [&](const Entity& e) {
        if (kind_tag(e) != K::anchor) return;
        const float d = distance_sq(kind_as<Anchor>(e).pos, alpha.pos);
        if (d < best_d) {
            best_d = d;
            best = &e;
        }
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.anchors()) consider(world.entities[i]);
    } else {
        for (const Entity& e : world.entities) consider(e);
    }
    return best;
}

static Vector2 alpha_bomb_target(const Alpha& alpha, World& world) {
    const Entity* anchor = nearest_anchor(alpha, world);
    if (!anchor) return {0.0f, 0.0f};
    return predict_entity_position(*anchor, world, ALPHA_BOMB_FLIGHT);
}

static Vector2 random_alpha_spawn_point(const Alpha& alpha, World& world) {
    const Rectangle& rect = alpha.spawn_rects[world.rng.next_below(alpha.spawn_rects.size())];
    return random_point_in_rect(world.rng, rect);
}

void update_alpha(Entity& e, World& world) {
    auto& alpha = kind_as<Alpha>(e);
    const float dt = compute_time_step(world);
    alpha.invuln -= dt;
    alpha.time += dt;
    // Written so that a clock that is no number never acts, rather than
    // acting in every frame.
    if (!(alpha.time >= ALPHA_ACTION_PERIOD)) return;
    alpha.time -= ALPHA_ACTION_PERIOD;
    if (alpha.action_i % 2 == 0) {
        Bomb bomb;
        bomb.pos = vec_add(alpha.pos, vec_rotate({0.0f, 48.0f}, e.angle));
        bomb.target = alpha_bomb_target(alpha, world);
        bomb.delay = ALPHA_BOMB_FLIGHT;
        bomb.explosion_radius = 72.0f;
        bomb.duration = 0.5f;
        bomb.destroy_anchor = true;
        bomb.limit_speed = false;
        queue(world, bomb);
    } else if (alpha.action_i == 1) {
        Laser laser;
        laser.pos = random_alpha_spawn_point(alpha, world);
        laser.angle = 0.0f;
        laser.state = LaserState{Charging{0.0f}};
        laser.orbitable = true;
        laser.target_silica = false;
        queue(world, laser);
    } else if (alpha.action_i == 3) {
        Bomber bomber;
        bomber.pos = random_alpha_spawn_point(alpha, world);
        bomber.charge = 0.0f;
        bomber.delay = 0.0f;
        bomber.target_silica = false;
        queue(world, bomber);
    } else {
        // 5, and any other odd step a level gives.
        Spinner spinner;
        spinner.pos = random_alpha_spawn_point(alpha, world);
        queue(world, spinner);
    }
    // Reduced in a wider type: a level may give any step up to 255, and the
    // cycle must come back into 0..5 rather than wrap at 256.
    alpha.action_i = static_cast<std::uint8_t>((static_cast<unsigned>(alpha.action_i) + 1u) % ALPHA_ACTIONS);
}
