/*
 * Reads one entity from a level value. read_entity fills the fields common to all kinds and hands
 * `kind` to read_entity_kind, which chooses one of 40 payload readers by tag. Groups and spawn
 * actions hold entities of their own, so these functions can be entered again during a read; the
 * static schemas hold only readers and member pointers, and the entity being filled is passed
 * along.
 */
#include "levelfile/entity.hpp"

#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

// The numbers are positions in EntityKindVariant and must agree with Tag and tag_names: 7 is Coin,
// Tag::coin and "coin", read by read_coin. A new kind added at the end leaves the existing numbers
// valid, while one inserted earlier shifts those after it.
void read_entity_kind(ReadContext& ctx, Value v, EntityKind& out) {
    // Every kind carries a record, so a bare `.coin` is "expected union".
    static const UnionSchema<EntityKind> schema{
        named_tag<EntityKind, 0>(read_group),
        named_tag<EntityKind, 1>(read_spawn),
        named_tag<EntityKind, 2>(read_camera_room),
        named_tag<EntityKind, 3>(read_anchor),
        named_tag<EntityKind, 4>(read_wall),
        named_tag<EntityKind, 5>(read_trigger),
        named_tag<EntityKind, 6>(read_timer),
        named_tag<EntityKind, 7>(read_coin),
        named_tag<EntityKind, 8>(read_gate),
        named_tag<EntityKind, 9>(read_hazard),
        named_tag<EntityKind, 10>(read_repair_station),
        named_tag<EntityKind, 11>(read_belt),
        named_tag<EntityKind, 12>(read_launch_pad),
        named_tag<EntityKind, 13>(read_laser),
        named_tag<EntityKind, 14>(read_spinner),
        named_tag<EntityKind, 15>(read_bomber),
        named_tag<EntityKind, 16>(read_bomb),
        named_tag<EntityKind, 17>(read_chaser),
        named_tag<EntityKind, 18>(read_grace_tool),
        named_tag<EntityKind, 19>(read_rotating_laser),
        named_tag<EntityKind, 20>(read_interval_laser),
        named_tag<EntityKind, 21>(read_npc),
        named_tag<EntityKind, 22>(read_malfunctioning_drone),
        named_tag<EntityKind, 23>(read_goal_generator),
        named_tag<EntityKind, 24>(read_gravity_switcher),
        named_tag<EntityKind, 25>(read_space_border),
        named_tag<EntityKind, 26>(read_beta),
        named_tag<EntityKind, 27>(read_electro_orb),
        named_tag<EntityKind, 28>(read_talk_zone),
        named_tag<EntityKind, 29>(read_speaker),
        named_tag<EntityKind, 30>(read_unstable_lightning),
        named_tag<EntityKind, 31>(read_titan_game),
        named_tag<EntityKind, 32>(read_gamma),
        named_tag<EntityKind, 33>(read_switch_laser),
        named_tag<EntityKind, 34>(read_accel_spinner),
        named_tag<EntityKind, 35>(read_electro_orb_shooter),
        named_tag<EntityKind, 36>(read_alpha),
        named_tag<EntityKind, 37>(read_explosion_trap),
        named_tag<EntityKind, 38>(read_asteroid),
        named_tag<EntityKind, 39>(read_vel_normalizer),
    };
    read_union_into(ctx, v, schema, out);
}

// `kind` is the one required field. A default EntityKind holds its first alternative, Group, so an
// omitted kind would otherwise look like an empty group. Its reader writes straight into the
// entity's member, unlike the other readers, which return a value. `parent_id` is optional so that
// "no parent" stays distinct from id 0.
Entity read_entity(ReadContext& ctx, Value v) {
    static const RecordSchema<Entity> schema{
        defaulted("id", &Entity::id, read_u16),
        defaulted("parent_id", &Entity::parent_id, read_optional<read_u16>),
        defaulted("name", &Entity::name, read_optional<read_string>),
        field<Entity>("kind", required_field,
                      [](ReadContext& c, Value kind, Entity& e) { read_entity_kind(c, kind, e.kind); }),
        defaulted("vel", &Entity::vel, read_vector2),
        defaulted("invincible", &Entity::invincible, read_bool),
        defaulted("dead", &Entity::dead, read_bool),
        defaulted("landing", &Entity::landing, read_bool),
        defaulted("angle", &Entity::angle, read_f32),
        defaulted("angle_vel", &Entity::angle_vel, read_f32),
    };
    return read_record(ctx, v, schema);
}
