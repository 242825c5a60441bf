#include "levelfile/entity.hpp"

#include "levelfile/reader.hpp"

EntityKind read_entity_kind(ReadContext& ctx, Value v) {
    // Every kind carries a record, so a bare `.coin` is "expected union".
    static const UnionSchema<EntityKind> schema{
        tag<0>("group", read_group),
        tag<1>("spawn", read_spawn),
        tag<2>("camera_room", read_camera_room),
        tag<3>("anchor", read_anchor),
        tag<4>("wall", read_wall),
        tag<5>("trigger", read_trigger),
        tag<6>("timer", read_timer),
        tag<7>("coin", read_coin),
        tag<8>("gate", read_gate),
        tag<9>("hazard", read_hazard),
        tag<10>("repair_station", read_repair_station),
        tag<11>("belt", read_belt),
        tag<12>("launch_pad", read_launch_pad),
        tag<13>("laser", read_laser),
        tag<14>("spinner", read_spinner),
        tag<15>("bomber", read_bomber),
        tag<16>("bomb", read_bomb),
        tag<17>("chaser", read_chaser),
        tag<18>("grace_tool", read_grace_tool),
        tag<19>("rotating_laser", read_rotating_laser),
        tag<20>("interval_laser", read_interval_laser),
        tag<21>("npc", read_npc),
        tag<22>("malfunctioning_drone", read_malfunctioning_drone),
        tag<23>("goal_generator", read_goal_generator),
        tag<24>("gravity_switcher", read_gravity_switcher),
        tag<25>("space_border", read_space_border),
        tag<26>("beta", read_beta),
        tag<27>("electro_orb", read_electro_orb),
        tag<28>("talk_zone", read_talk_zone),
        tag<29>("speaker", read_speaker),
        tag<30>("unstable_lightning", read_unstable_lightning),
        tag<31>("titan_game", read_titan_game),
        tag<32>("gamma", read_gamma),
        tag<33>("switch_laser", read_switch_laser),
        tag<34>("accel_spinner", read_accel_spinner),
        tag<35>("electro_orb_shooter", read_electro_orb_shooter),
        tag<36>("alpha", read_alpha),
        tag<37>("explosion_trap", read_explosion_trap),
        tag<38>("asteroid", read_asteroid),
        tag<39>("vel_normalizer", read_vel_normalizer),
    };
    return read_union(ctx, v, schema);
}

Entity read_entity(ReadContext& ctx, Value v) {
    static const RecordSchema<Entity> schema{
        defaulted("id", &Entity::id, read_u16),
        defaulted("parent_id", &Entity::parent_id, read_optional<read_u16>),
        defaulted("name", &Entity::name, read_optional<read_string>),
        required("kind", &Entity::kind, read_entity_kind),
        defaulted("vel", &Entity::vel, read_vector2),
        defaulted("invincible", &Entity::invincible, read_bool),
        defaulted("dead", &Entity::dead, read_bool),
        defaulted("landing", &Entity::landing, read_bool),
        defaulted("angle", &Entity::angle, read_f32),
        defaulted("angle_vel", &Entity::angle_vel, read_f32),
    };
    return read_record(ctx, v, schema);
}
