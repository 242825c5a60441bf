// Kind records of level structure and level logic: groups, spawn points,
// camera rooms, triggers, timers, launch pads, talk zones and the zones and
// lines that change how the craft flies. Each record is both the payload
// written in a level file and the live state of its entity. Groups and the
// actions of triggers hold whole entities: include levelfile/entity.hpp to
// copy or compare these records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levelfile/action.hpp"
#include "levelfile/condition.hpp"
#include "levelfile/dialogue_script.hpp"
#include "levelfile/geometry_records.hpp"
#include "core/values.hpp"

struct Entity;

// Positions inside `contents` are relative to `pos` until the group spawns.
struct Group {
    Vector2 pos;
    std::vector<Entity> contents;
    friend bool operator==(const Group&, const Group&) = default;
};

struct Spawn {
    std::string name;
    Vector2 pos;
    Vector2 vel;
    bool grounded = false;
    bool in_space = false;
    bool flip = false;
    friend bool operator==(const Spawn&, const Spawn&) = default;
};

// A null trigger becomes a copy of `view` when the room spawns.
struct CameraRoom {
    std::optional<Rectangle> trigger;
    Rectangle view;
    friend bool operator==(const CameraRoom&, const CameraRoom&) = default;
};

struct Trigger {
    bool repeatable = false;
    bool inited = false;
    std::vector<Condition> conditions;
    std::vector<Action> effects;
    friend bool operator==(const Trigger&, const Trigger&) = default;
};

struct Timer {
    float time = 0.0f;
    bool visible = true;
    std::vector<Action> effects;
    friend bool operator==(const Timer&, const Timer&) = default;
};

struct LaunchPad {
    Vector2 a;
    Vector2 b;
    float force = 0.0f;
    std::vector<Action> effects;
    friend bool operator==(const LaunchPad&, const LaunchPad&) = default;
};

struct TalkZone {
    Rectangle rect;
    std::string name;
    FloatPair landings{};
    DialogueScript script = DialogueScript::new_game;
    std::vector<Condition> conditions;
    friend bool operator==(const TalkZone&, const TalkZone&) = default;
};

struct GravitySwitcher {
    Rectangle zone;
    Gravity gravity;
    bool inited = false;
    friend bool operator==(const GravitySwitcher&, const GravitySwitcher&) = default;
};

struct SpaceBorder {
    Vector2 a;
    Vector2 b;
    friend bool operator==(const SpaceBorder&, const SpaceBorder&) = default;
};

struct VelNormalizer {
    Vector2 a;
    Vector2 b;
    float speed = 0.0f;
    std::optional<Vector2> pos;
    friend bool operator==(const VelNormalizer&, const VelNormalizer&) = default;
};

class ReadContext;
class Value;

Group read_group(ReadContext& ctx, Value v);
Spawn read_spawn(ReadContext& ctx, Value v);
CameraRoom read_camera_room(ReadContext& ctx, Value v);
Trigger read_trigger(ReadContext& ctx, Value v);
Timer read_timer(ReadContext& ctx, Value v);
LaunchPad read_launch_pad(ReadContext& ctx, Value v);
TalkZone read_talk_zone(ReadContext& ctx, Value v);
GravitySwitcher read_gravity_switcher(ReadContext& ctx, Value v);
SpaceBorder read_space_border(ReadContext& ctx, Value v);
VelNormalizer read_vel_normalizer(ReadContext& ctx, Value v);
