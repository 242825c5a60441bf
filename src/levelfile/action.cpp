#include "levelfile/action.hpp"

#include "levelfile/entity.hpp"
#include "levelfile/reader.hpp"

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
    static const RecordSchema<ChangeWallAction> schema{
        required("name", &ChangeWallAction::name, read_string),
        defaulted("block_movement", &ChangeWallAction::block_movement, read_optional<read_bool>),
        defaulted("block_orbit", &ChangeWallAction::block_orbit, read_optional<read_bool>),
        defaulted("block_laser", &ChangeWallAction::block_laser, read_optional<read_bool>),
        defaulted("deadly", &ChangeWallAction::deadly, read_optional<read_bool>),
    };
    return read_record(ctx, v, schema);
}

template <class A>
auto named(std::string A::*) {
    return [](ReadContext& c, Value p) { return A{read_string(c, p)}; };
}

}  // namespace

Action read_action(ReadContext& ctx, Value v) {
    static const UnionSchema<Action> schema{
        tag<0>("set_save_flag", read_set_save_flag_action),
        tag<1>("script", [](ReadContext& c, Value p) { return ScriptAction{read_dialogue_script(c, p)}; }),
        void_tag<2>("victory"),
        void_tag<3>("defeat"),
        tag<4>("set_health", [](ReadContext& c, Value p) { return SetHealthAction{read_u8(c, p)}; }),
        tag<5>("remove_name", named(&RemoveNameAction::name)),
        tag<6>("spawn", [](ReadContext& c, Value p) { return SpawnAction{Box<Entity>(read_entity(c, p))}; }),
        tag<7>("set_spawn", named(&SetSpawnAction::name)),
        tag<8>("set_level", read_set_level_action),
        void_tag<9>("increase_max_health"),
        tag<10>("camera_show", read_camera_show_action),
        tag<11>("camera_zoom", [](ReadContext& c, Value p) { return CameraZoomAction{read_optional<read_f32>(c, p)}; }),
        tag<12>("land", [](ReadContext& c, Value p) { return LandAction{read_optional<read_f32>(c, p)}; }),
        tag<13>("face_entity", named(&FaceEntityAction::name)),
        tag<14>("land_entity", read_land_entity_action),
        tag<15>("change_wall", read_change_wall_action),
        tag<16>("reverse_rotating_laser", named(&ReverseRotatingLaserAction::name)),
        void_tag<17>("remove_enemies"),
    };
    return read_union(ctx, v, schema);
}

std::vector<Action> read_action_list(ReadContext& ctx, Value v) {
    return read_list<read_action>(ctx, v);
}

std::vector<std::string> read_string_list(ReadContext& ctx, Value v) {
    return read_list<read_string>(ctx, v);
}
