// Level effects: what triggers, timers and launch pads do when they fire (and
// the effect steps of the built-in dialogue scripts). An action owns its
// strings, lists and the entity of a `spawn`, so copies are independent.
// Copying or comparing an action needs the complete Entity: include
// levelfile/entity.hpp, which includes this header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "levelfile/union_access.hpp"
#include "levelfile/box.hpp"
#include "levelfile/dialogue_script.hpp"
#include "levelfile/save_flag.hpp"

struct Entity;

struct SetSaveFlagAction {
    SaveFlag name = SaveFlag::show_anchors;
    bool value = false;
    friend bool operator==(const SetSaveFlagAction&, const SetSaveFlagAction&) = default;
};

struct ScriptAction {
    DialogueScript script = DialogueScript::new_game;
    friend bool operator==(const ScriptAction&, const ScriptAction&) = default;
};

struct VictoryAction {
    friend bool operator==(const VictoryAction&, const VictoryAction&) = default;
};

struct DefeatAction {
    friend bool operator==(const DefeatAction&, const DefeatAction&) = default;
};

struct SetHealthAction {
    std::uint8_t health = 0;
    friend bool operator==(const SetHealthAction&, const SetHealthAction&) = default;
};

struct RemoveNameAction {
    std::string name;
    friend bool operator==(const RemoveNameAction&, const RemoveNameAction&) = default;
};

// The entity is always present once read; it is copied, never handed out,
// when the action runs.
struct SpawnAction {
    Box<Entity> entity;
    friend bool operator==(const SpawnAction&, const SpawnAction&) = default;
};

struct SetSpawnAction {
    std::string name;
    friend bool operator==(const SetSpawnAction&, const SetSpawnAction&) = default;
};

// Also the World's pending level change.
struct SetLevelAction {
    std::string level;
    std::string spawn;
    friend bool operator==(const SetLevelAction&, const SetLevelAction&) = default;
};

struct IncreaseMaxHealthAction {
    friend bool operator==(const IncreaseMaxHealthAction&, const IncreaseMaxHealthAction&) = default;
};

struct CameraShowAction {
    std::vector<std::string> names;
    bool instant = false;
    friend bool operator==(const CameraShowAction&, const CameraShowAction&) = default;
};

struct CameraZoomAction {
    std::optional<float> zoom;
    friend bool operator==(const CameraZoomAction&, const CameraZoomAction&) = default;
};

struct LandAction {
    std::optional<float> x;
    friend bool operator==(const LandAction&, const LandAction&) = default;
};

struct FaceEntityAction {
    std::string name;
    friend bool operator==(const FaceEntityAction&, const FaceEntityAction&) = default;
};

struct LandEntityAction {
    std::string name;
    std::optional<float> x;
    friend bool operator==(const LandEntityAction&, const LandEntityAction&) = default;
};

// A null switch leaves the wall's field as it is.
struct ChangeWallAction {
    std::string name;
    std::optional<bool> block_movement;
    std::optional<bool> block_orbit;
    std::optional<bool> block_laser;
    std::optional<bool> deadly;
    friend bool operator==(const ChangeWallAction&, const ChangeWallAction&) = default;
};

struct ReverseRotatingLaserAction {
    std::string name;
    friend bool operator==(const ReverseRotatingLaserAction&, const ReverseRotatingLaserAction&) = default;
};

struct RemoveEnemiesAction {
    friend bool operator==(const RemoveEnemiesAction&, const RemoveEnemiesAction&) = default;
};

using ActionVariant =
    std::variant<SetSaveFlagAction, ScriptAction, VictoryAction, DefeatAction, SetHealthAction,
                 RemoveNameAction, SpawnAction, SetSpawnAction, SetLevelAction,
                 IncreaseMaxHealthAction, CameraShowAction, CameraZoomAction, LandAction,
                 FaceEntityAction, LandEntityAction, ChangeWallAction,
                 ReverseRotatingLaserAction, RemoveEnemiesAction>;

struct Action : ActionVariant {
    using Base = ActionVariant;
    using Base::Base;

    enum class Tag : std::uint8_t {
        set_save_flag,
        script,
        victory,
        defeat,
        set_health,
        remove_name,
        spawn,
        set_spawn,
        set_level,
        increase_max_health,
        camera_show,
        camera_zoom,
        land,
        face_entity,
        land_entity,
        change_wall,
        reverse_rotating_laser,
        remove_enemies,
    };
    static constexpr std::array<std::string_view, 18> tag_names{
        "set_save_flag", "script",      "victory",     "defeat",
        "set_health",    "remove_name", "spawn",       "set_spawn",
        "set_level",     "increase_max_health", "camera_show", "camera_zoom",
        "land",          "face_entity", "land_entity", "change_wall",
        "reverse_rotating_laser", "remove_enemies"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const Action&, const Action&) = default;
};

class ReadContext;
class Value;

Action read_action(ReadContext& ctx, Value v);
// A list literal of actions, or .{} for none.
std::vector<Action> read_action_list(ReadContext& ctx, Value v);
// A list literal of strings, or .{} for none.
std::vector<std::string> read_string_list(ReadContext& ctx, Value v);
