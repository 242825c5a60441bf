// Kind records of the enemies and traps: bombers and bombs, chasers, drones,
// explosion traps and the three bosses. Each record is both the payload
// written in a level file and the live state of its entity.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "levelfile/union_access.hpp"
#include "levelfile/kinds_beams.hpp"
#include "core/values.hpp"

struct Bomber {
    Vector2 pos;
    float charge = 0.0f;
    float delay = 0.0f;
    bool target_silica = false;
    friend bool operator==(const Bomber&, const Bomber&) = default;
};

struct Bomb {
    Vector2 pos;
    Vector2 target;
    float delay = 0.0f;
    float explosion_radius = 216.0f;
    float duration = 0.0f;
    bool destroy_anchor = false;
    bool limit_speed = true;
    friend bool operator==(const Bomb&, const Bomb&) = default;
};

struct Chaser {
    Vector2 pos;
    // Replaced by `pos` when the chaser spawns; a written value never survives.
    Vector2 prev_pos;
    std::vector<Vector2> path;
    std::uint64_t path_i = 0;
    bool loop = false;
    float arm_angle = 0.0f;
    friend bool operator==(const Chaser&, const Chaser&) = default;
};

struct MalfunctioningDrone {
    Vector2 pos;
    Rectangle rect;
    std::vector<Vector2> path;
    friend bool operator==(const MalfunctioningDrone&, const MalfunctioningDrone&) = default;
};

struct ExplosionTrap {
    Vector2 pos;
    float explosion_radius = 300.0f;
    float gate_radius = 250.0f;
    float gate_length = 200.0f;
    std::optional<float> time;
    friend bool operator==(const ExplosionTrap&, const ExplosionTrap&) = default;
};

struct BetaArmLaser {
    float time = 0.0f;
    float angle = 0.0f;
    friend bool operator==(const BetaArmLaser&, const BetaArmLaser&) = default;
};

using BetaArmStateVariant = std::variant<Charging, BetaArmLaser>;

// charge: seconds until the arm's next attack; laser: an aimed beam.
struct BetaArmState : BetaArmStateVariant {
    using Base = BetaArmStateVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { charge, laser };
    static constexpr std::array<std::string_view, 2> tag_names{"charge", "laser"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const BetaArmState&, const BetaArmState&) = default;
};

struct BetaArm {
    Vector2 offset;
    BetaArmState state;
    friend bool operator==(const BetaArm&, const BetaArm&) = default;
};

struct Beta {
    Vector2 pos;
    Rectangle rect;
    std::uint8_t health = 3;
    BetaArm left{Vector2{-167.0f, 180.0f}, BetaArmState{}};
    BetaArm right{Vector2{-167.0f, -180.0f}, BetaArmState{}};
    friend bool operator==(const Beta&, const Beta&) = default;
};

struct Gamma {
    Vector2 pos;
    std::uint8_t health = 6;
    float invuln = 0.0f;
    float pulse_time = 0.0f;
    float dash_angle = 0.0f;
    float time_till_dash = 3.0f;
    // Set whole by the gamma's spawn-time set-up; a written value never takes effect.
    Spinner spinner;
    bool enable_spinner = false;
    friend bool operator==(const Gamma&, const Gamma&) = default;
};

struct Alpha {
    Vector2 pos;
    std::array<Rectangle, 4> spawn_rects{};
    std::uint8_t health = 9;
    std::uint8_t action_i = 0;
    float time = 3.0f;
    float invuln = 0.0f;
    friend bool operator==(const Alpha&, const Alpha&) = default;
};

class ReadContext;
class Value;

Bomber read_bomber(ReadContext& ctx, Value v);
Bomb read_bomb(ReadContext& ctx, Value v);
Chaser read_chaser(ReadContext& ctx, Value v);
MalfunctioningDrone read_malfunctioning_drone(ReadContext& ctx, Value v);
ExplosionTrap read_explosion_trap(ReadContext& ctx, Value v);
BetaArmLaser read_beta_arm_laser(ReadContext& ctx, Value v);
BetaArmState read_beta_arm_state(ReadContext& ctx, Value v);
BetaArm read_beta_arm(ReadContext& ctx, Value v);
Beta read_beta(ReadContext& ctx, Value v);
Gamma read_gamma(ReadContext& ctx, Value v);
Alpha read_alpha(ReadContext& ctx, Value v);
