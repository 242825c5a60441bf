// Kind records of everything that fires a beam or a bolt: lasers, spinners,
// rotating, interval and switch lasers, accel spinners, unstable lightning and
// electro-orb shooters, with their phase unions. Each record is both the
// payload written in a level file and the live state of its entity.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "levelfile/union_access.hpp"
#include "levelfile/geometry_records.hpp"
#include "core/values.hpp"

// Payloads of the `charge` and `shoot` tags of the phase unions; what the
// number means (a clock or a direction) depends on the union.
struct Charging {
    float value = 0.0f;
    friend bool operator==(const Charging&, const Charging&) = default;
};

struct Shooting {
    float value = 0.0f;
    friend bool operator==(const Shooting&, const Shooting&) = default;
};

using ChargeShootVariant = std::variant<Charging, Shooting>;

// charge: seconds charged; shoot: seconds shot.
struct LaserState : ChargeShootVariant {
    using Base = ChargeShootVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { charge, shoot };
    static constexpr std::array<std::string_view, 2> tag_names{"charge", "shoot"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const LaserState&, const LaserState&) = default;
};

// charge: seconds charged; shoot: the beam's current direction.
struct SpinnerState : ChargeShootVariant {
    using Base = ChargeShootVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { charge, shoot };
    static constexpr std::array<std::string_view, 2> tag_names{"charge", "shoot"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const SpinnerState&, const SpinnerState&) = default;
};

// charge: seconds charged; shoot: seconds the bolt has been out.
struct UnstableLightningState : ChargeShootVariant {
    using Base = ChargeShootVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { charge, shoot };
    static constexpr std::array<std::string_view, 2> tag_names{"charge", "shoot"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const UnstableLightningState&, const UnstableLightningState&) = default;
};

struct SwitchOff {
    friend bool operator==(const SwitchOff&, const SwitchOff&) = default;
};

struct SwitchDelay {
    float value = 0.0f;
    friend bool operator==(const SwitchDelay&, const SwitchDelay&) = default;
};

struct SwitchOn {
    float value = 0.0f;
    friend bool operator==(const SwitchOn&, const SwitchOn&) = default;
};

using SwitchLaserStateVariant = std::variant<SwitchOff, SwitchDelay, SwitchOn>;

struct SwitchLaserState : SwitchLaserStateVariant {
    using Base = SwitchLaserStateVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { off, delay, on };
    static constexpr std::array<std::string_view, 3> tag_names{"off", "delay", "on"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const SwitchLaserState&, const SwitchLaserState&) = default;
};

struct Laser {
    Vector2 pos;
    float angle = 0.0f;
    LaserState state;
    bool orbitable = true;
    bool target_silica = false;
    friend bool operator==(const Laser&, const Laser&) = default;
};

// Also the spinner a gamma carries.
struct Spinner {
    Vector2 pos;
    float angle = 0.0f;
    float spin = 0.0f;
    SpinnerState state;
    friend bool operator==(const Spinner&, const Spinner&) = default;
};

// `angle` and `angle_bounds` are written in turns and held in radians after
// spawn; `angle_vel` is radians per second throughout.
struct RotatingLaser {
    Vector2 pos;
    float angle = 0.0f;
    float angle_vel = 0.0f;
    std::optional<FloatPair> angle_bounds;
    friend bool operator==(const RotatingLaser&, const RotatingLaser&) = default;
};

struct IntervalLaser {
    Vector2 a;
    Vector2 b;
    float offset = 0.0f;
    float off_time = 0.0f;
    float on_time = 0.0f;
    friend bool operator==(const IntervalLaser&, const IntervalLaser&) = default;
};

struct SwitchLaser {
    Vector2 switch_pos;
    float switch_radius = 0.0f;
    Vector2 a;
    Vector2 b;
    float delay = 0.0f;
    float duration = 0.0f;
    SwitchLaserState state;
    friend bool operator==(const SwitchLaser&, const SwitchLaser&) = default;
};

// `angle` is written in turns and held in radians after spawn.
struct AccelSpinner {
    Vector2 pos;
    float angle = 0.0f;
    float angle_vel = 0.0f;
    float time = 0.0f;
    bool on = false;
    friend bool operator==(const AccelSpinner&, const AccelSpinner&) = default;
};

struct UnstableLightning {
    Vector2 pos;
    UnstableLightningState state;
    float angle = 0.0f;
    friend bool operator==(const UnstableLightning&, const UnstableLightning&) = default;
};

// `min_angle` and `max_angle` are written in turns and held in radians after spawn.
struct ElectroOrbShooter {
    Vector2 pos;
    float min_angle = 0.0f;
    float max_angle = 0.0f;
    float interval = 0.0f;
    float offset = 0.0f;
    float speed = 0.0f;
    friend bool operator==(const ElectroOrbShooter&, const ElectroOrbShooter&) = default;
};

class ReadContext;
class Value;

LaserState read_laser_state(ReadContext& ctx, Value v);
SpinnerState read_spinner_state(ReadContext& ctx, Value v);
UnstableLightningState read_unstable_lightning_state(ReadContext& ctx, Value v);
SwitchLaserState read_switch_laser_state(ReadContext& ctx, Value v);
Laser read_laser(ReadContext& ctx, Value v);
Spinner read_spinner(ReadContext& ctx, Value v);
RotatingLaser read_rotating_laser(ReadContext& ctx, Value v);
IntervalLaser read_interval_laser(ReadContext& ctx, Value v);
SwitchLaser read_switch_laser(ReadContext& ctx, Value v);
AccelSpinner read_accel_spinner(ReadContext& ctx, Value v);
UnstableLightning read_unstable_lightning(ReadContext& ctx, Value v);
ElectroOrbShooter read_electro_orb_shooter(ReadContext& ctx, Value v);
