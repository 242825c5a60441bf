// One object of a level: the same record in a level file and in the running
// World. An entity owns its name and everything its kind record holds, so a
// copy is a deep, independent copy.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "levelfile/union_access.hpp"
#include "levelfile/kinds_beams.hpp"
#include "levelfile/kinds_bodies.hpp"
#include "levelfile/kinds_enemies.hpp"
#include "levelfile/kinds_logic.hpp"
#include "core/values.hpp"

// The 40 kinds in tag order: per-kind dispatch everywhere relies on index().
using EntityKindVariant = std::variant<
    Group,
    Spawn,
    CameraRoom,
    Anchor,
    Wall,
    Trigger,
    Timer,
    Coin,
    Gate,
    Hazard,
    RepairStation,
    Belt,
    LaunchPad,
    Laser,
    Spinner,
    Bomber,
    Bomb,
    Chaser,
    GraceTool,
    RotatingLaser,
    IntervalLaser,
    Npc,
    MalfunctioningDrone,
    GoalGenerator,
    GravitySwitcher,
    SpaceBorder,
    Beta,
    ElectroOrb,
    TalkZone,
    Speaker,
    UnstableLightning,
    TitanGame,
    Gamma,
    SwitchLaser,
    AccelSpinner,
    ElectroOrbShooter,
    Alpha,
    ExplosionTrap,
    Asteroid,
    VelNormalizer>;

struct EntityKind : EntityKindVariant {
    using Base = EntityKindVariant;
    using Base::Base;

    enum class Tag : std::uint8_t {
        group,
        spawn,
        camera_room,
        anchor,
        wall,
        trigger,
        timer,
        coin,
        gate,
        hazard,
        repair_station,
        belt,
        launch_pad,
        laser,
        spinner,
        bomber,
        bomb,
        chaser,
        grace_tool,
        rotating_laser,
        interval_laser,
        npc,
        malfunctioning_drone,
        goal_generator,
        gravity_switcher,
        space_border,
        beta,
        electro_orb,
        talk_zone,
        speaker,
        unstable_lightning,
        titan_game,
        gamma,
        switch_laser,
        accel_spinner,
        electro_orb_shooter,
        alpha,
        explosion_trap,
        asteroid,
        vel_normalizer,
    };
    static constexpr std::array<std::string_view, 40> tag_names{
        "group",
        "spawn",
        "camera_room",
        "anchor",
        "wall",
        "trigger",
        "timer",
        "coin",
        "gate",
        "hazard",
        "repair_station",
        "belt",
        "launch_pad",
        "laser",
        "spinner",
        "bomber",
        "bomb",
        "chaser",
        "grace_tool",
        "rotating_laser",
        "interval_laser",
        "npc",
        "malfunctioning_drone",
        "goal_generator",
        "gravity_switcher",
        "space_border",
        "beta",
        "electro_orb",
        "talk_zone",
        "speaker",
        "unstable_lightning",
        "titan_game",
        "gamma",
        "switch_laser",
        "accel_spinner",
        "electro_orb_shooter",
        "alpha",
        "explosion_trap",
        "asteroid",
        "vel_normalizer",
    };
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const EntityKind&, const EntityKind&) = default;
};

struct Entity {
    // Overwritten by the World's id counter when the entity spawns.
    std::uint16_t id = 0;
    std::optional<std::uint16_t> parent_id;
    std::optional<std::string> name;
    EntityKind kind;
    Vector2 vel;
    bool invincible = false;
    bool dead = false;
    bool landing = false;
    float angle = 0.0f;
    float angle_vel = 0.0f;
    friend bool operator==(const Entity&, const Entity&) = default;
};

// The tag name of an entity's kind ("coin" for a coin).
inline std::string_view entity_kind_tag_name(const EntityKind& kind) {
    return EntityKind::tag_names[kind.index()];
}

class ReadContext;
class Value;

// One entity of a level file, of a group's contents or of a `spawn` action.
Entity read_entity(ReadContext& ctx, Value v);
// The `kind` of an entity: a one-field struct literal naming the kind's tag,
// read into the entity's own kind.
void read_entity_kind(ReadContext& ctx, Value v, EntityKind& out);
