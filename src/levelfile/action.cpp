/*
 * Turns parsed level-file values into Action variants. read_action looks up the tag in a union
 * schema, whose entry for that tag either reads a payload or, for tags such as victory, takes
 * none. Payloads with several fields go through record schemas, while those with one value are
 * read directly by a small lambda. The schemas are function-local statics, built on the first call
 * and reused afterwards.
 */
#include "levelfile/action.hpp"

#include "levelfile/entity.hpp"
#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

namespace {

SetSaveFlagAction read_set_save_flag_action(ReadContext& ctx, Value v) {
    static const RecordSchema<SetSaveFlagAction> schema{
        required("name", &SetSaveFlagAction::name, read_save_flag),
        required("value", &SetSaveFlagAction::value, read_bool),
    };
    return read_record(ctx, v, schema);
}

SetLevelAction read_set_level_action(ReadContext& ctx, Value v) {
    static const RecordSchema<SetLevelAction> schema{
        required("level", &SetLevelAction::level, read_string),
        required("spawn", &SetLevelAction::spawn, read_string),
    };
    return read_record(ctx, v, schema);
}

CameraShowAction read_camera_show_action(ReadContext& ctx, Value v) {
    // A file may leave out instant, which then keeps the struct's default of false; names has to
    // be given.
    static const RecordSchema<CameraShowAction> schema{
        required("names", &CameraShowAction::names, read_string_list),
        defaulted("instant", &CameraShowAction::instant, read_bool),
    };
    return read_record(ctx, v, schema);
}

LandEntityAction read_land_entity_action(ReadContext& ctx, Value v) {
    static const RecordSchema<LandEntityAction> schema{
        required("name", &LandEntityAction::name, read_string),
        // No default: a file that wants no position writes `.x = null`.
        required("x", &LandEntityAction::x, read_optional<read_f32>),
    };
    return read_record(ctx, v, schema);
}

ChangeWallAction read_change_wall_action(ReadContext& ctx, Value v) {
    // The switches have three states: true, false, or empty for no change. Leaving one out gives
    // empty, so a file names just the switches it wants to alter.
    static const RecordSchema<ChangeWallAction> schema{
        required("name", &ChangeWallAction::name, read_string),
        defaulted("block_movement", &ChangeWallAction::block_movement, read_optional<read_bool>),
        defaulted("block_orbit", &ChangeWallAction::block_orbit, read_optional<read_bool>),
        defaulted("block_laser", &ChangeWallAction::block_laser, read_optional<read_bool>),
        defaulted("deadly", &ChangeWallAction::deadly, read_optional<read_bool>),
    };
    return read_record(ctx, v, schema);
}

// The member pointer serves only to deduce A; its value is never used. The string goes in by
// aggregate initialisation, so this suits structs whose name is their sole member.
template <class A>
auto named(std::string A::*) {
    return [](ReadContext& c, Value p) { return A{read_string(c, p)}; };
}

}  // namespace

Action read_action(ReadContext& ctx, Value v) {
    // Each number is an alternative's position in ActionVariant, and Action::tag() casts that same
    // index to Tag. The variant, the Tag enum, tag_names and this list must therefore keep one
    // order: set_health is 4 in all of them. Inserting an action in the middle means renumbering
    // every later entry here.
    static const UnionSchema<Action> schema{
        named_tag<Action, 0>(read_set_save_flag_action),
        named_tag<Action, 1>([](ReadContext& c, Value p) { return ScriptAction{read_dialogue_script(c, p)}; }),
        named_void_tag<Action, 2>(),
        named_void_tag<Action, 3>(),
        named_tag<Action, 4>([](ReadContext& c, Value p) { return SetHealthAction{read_u8(c, p)}; }),
        named_tag<Action, 5>(named(&RemoveNameAction::name)),
        named_tag<Action, 6>([](ReadContext& c, Value p) { return SpawnAction{Box<Entity>(read_entity(c, p))}; }),
        named_tag<Action, 7>(named(&SetSpawnAction::name)),
        named_tag<Action, 8>(read_set_level_action),
        named_void_tag<Action, 9>(),
        named_tag<Action, 10>(read_camera_show_action),
        named_tag<Action, 11>([](ReadContext& c, Value p) { return CameraZoomAction{read_optional<read_f32>(c, p)}; }),
        named_tag<Action, 12>([](ReadContext& c, Value p) { return LandAction{read_optional<read_f32>(c, p)}; }),
        named_tag<Action, 13>(named(&FaceEntityAction::name)),
        named_tag<Action, 14>(read_land_entity_action),
        named_tag<Action, 15>(read_change_wall_action),
        named_tag<Action, 16>(named(&ReverseRotatingLaserAction::name)),
        named_void_tag<Action, 17>(),
    };
    return read_union(ctx, v, schema);
}

// Each element goes through read_action, so a list can mix different kinds of action.
std::vector<Action> read_action_list(ReadContext& ctx, Value v) {
    return read_list<read_action>(ctx, v);
}

std::vector<std::string> read_string_list(ReadContext& ctx, Value v) {
    return read_list<read_string>(ctx, v);
}
