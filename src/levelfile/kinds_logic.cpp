/*
 * Reads the parts of a level that steer play: groups, spawns, camera rooms, triggers, timers and
 * zones or lines that act on the player. The readers share one pattern, a static table of keys
 * handed to read_record, and differ in which keys may be left out. Conditions, actions, dialogue
 * and nested entities are passed to readers of their own, so a change to those formats reaches
 * several kinds here at once.
 */
#include "levelfile/kinds_logic.hpp"

#include "levelfile/entity.hpp"
#include "levelfile/reader.hpp"

Group read_group(ReadContext& ctx, Value v) {
    // The table is complete before read_record starts, so reading an entity in "contents" may lead
    // back to this function without entering the static's initialisation twice.
    static const RecordSchema<Group> schema{
        required("pos", &Group::pos, read_vector2),
        required("contents", &Group::contents, read_list<read_entity>),
    };
    return read_record(ctx, v, schema);
}

Spawn read_spawn(ReadContext& ctx, Value v) {
    // A spawn needs a name as well as a position; velocity and the three flags fall back to the
    // struct's initial values.
    static const RecordSchema<Spawn> schema{
        required("name", &Spawn::name, read_string),
        required("pos", &Spawn::pos, read_vector2),
        defaulted("vel", &Spawn::vel, read_vector2),
        defaulted("grounded", &Spawn::grounded, read_bool),
        defaulted("in_space", &Spawn::in_space, read_bool),
        defaulted("flip", &Spawn::flip, read_bool),
    };
    return read_record(ctx, v, schema);
}

CameraRoom read_camera_room(ReadContext& ctx, Value v) {
    // A room without a "trigger" is accepted and keeps the member's initial value, but a room
    // without a "view" is not.
    static const RecordSchema<CameraRoom> schema{
        defaulted("trigger", &CameraRoom::trigger, read_optional_rectangle),
        required("view", &CameraRoom::view, read_rectangle),
    };
    return read_record(ctx, v, schema);
}

Trigger read_trigger(ReadContext& ctx, Value v) {
    // Conditions may be left out but effects may not: a trigger has to say what it does, not when.
    static const RecordSchema<Trigger> schema{
        defaulted("repeatable", &Trigger::repeatable, read_bool),
        defaulted("inited", &Trigger::inited, read_bool),
        defaulted("conditions", &Trigger::conditions, read_condition_list),
        required("effects", &Trigger::effects, read_action_list),
    };
    return read_record(ctx, v, schema);
}

Timer read_timer(ReadContext& ctx, Value v) {
    static const RecordSchema<Timer> schema{
        required("time", &Timer::time, read_f32),
        defaulted("visible", &Timer::visible, read_bool),
        required("effects", &Timer::effects, read_action_list),
    };
    return read_record(ctx, v, schema);
}

LaunchPad read_launch_pad(ReadContext& ctx, Value v) {
    // The effects are required even for a pad that is only meant to push, so the key has to be
    // present.
    static const RecordSchema<LaunchPad> schema{
        required("a", &LaunchPad::a, read_vector2),
        required("b", &LaunchPad::b, read_vector2),
        required("force", &LaunchPad::force, read_f32),
        required("effects", &LaunchPad::effects, read_action_list),
    };
    return read_record(ctx, v, schema);
}

TalkZone read_talk_zone(ReadContext& ctx, Value v) {
    // Nothing is optional here. In contrast to a trigger, a talk zone must write its conditions
    // too, so copying a trigger's shorter form would fail.
    static const RecordSchema<TalkZone> schema{
        required("rect", &TalkZone::rect, read_rectangle),
        required("name", &TalkZone::name, read_string),
        required("landings", &TalkZone::landings, read_float_pair),
        required("script", &TalkZone::script, read_dialogue_script),
        required("conditions", &TalkZone::conditions, read_condition_list),
    };
    return read_record(ctx, v, schema);
}

GravitySwitcher read_gravity_switcher(ReadContext& ctx, Value v) {
    // "inited" is progress rather than placement, and may be left out like the flag of the same
    // name on a trigger.
    static const RecordSchema<GravitySwitcher> schema{
        required("zone", &GravitySwitcher::zone, read_rectangle),
        required("gravity", &GravitySwitcher::gravity, read_gravity),
        defaulted("inited", &GravitySwitcher::inited, read_bool),
    };
    return read_record(ctx, v, schema);
}

SpaceBorder read_space_border(ReadContext& ctx, Value v) {
    static const RecordSchema<SpaceBorder> schema{
        required("a", &SpaceBorder::a, read_vector2),
        required("b", &SpaceBorder::b, read_vector2),
    };
    return read_record(ctx, v, schema);
}

VelNormalizer read_vel_normalizer(ReadContext& ctx, Value v) {
    // The line and speed are required, while "pos" is read as an optional value and may be
    // missing.
    static const RecordSchema<VelNormalizer> schema{
        required("a", &VelNormalizer::a, read_vector2),
        required("b", &VelNormalizer::b, read_vector2),
        required("speed", &VelNormalizer::speed, read_f32),
        defaulted("pos", &VelNormalizer::pos, read_optional_vector2),
    };
    return read_record(ctx, v, schema);
}
