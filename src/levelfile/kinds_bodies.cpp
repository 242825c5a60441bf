/*
 * Turns the values of a level file into body records, one reader per kind. A record reader keeps a
 * table that ties a key to a member and to the function that reads its value, and hands it to
 * read_record; choices between alternatives go through read_union, and character names through a
 * name table. Readers nest: the belt's table names the belt spawn reader, which in turn names the
 * belt wall reader. The tables are function-local statics, built on the first call and reused
 * later, so they must not depend on the arguments of one call.
 */
#include "levelfile/kinds_bodies.hpp"

#include "levelfile/geometry_records.hpp"
#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

// Scans the list from the front and compares whole strings, case included. "silica" gives the
// character with value 1, while its display name "Silica" matches nothing and gives nullopt.
std::optional<Character> lookup_character_name(std::string_view literal) {
    for (std::size_t i = 0; i < character_names.size(); ++i) {
        // The index is a valid Character because names and enumerators expand from the same list
        // in the same order.
        if (character_names[i] == literal) return static_cast<Character>(i);
    }
    return std::nullopt;
}

Anchor read_anchor(ReadContext& ctx, Value v) {
    // Only the position has to be written. A key left out keeps the member's initial value from
    // the struct, so an anchor without "mass" stays at infinity.
    static const RecordSchema<Anchor> schema{
        required("pos", &Anchor::pos, read_vector2),
        defaulted("mass", &Anchor::mass, read_f32),
        defaulted("path", &Anchor::path, read_vector2_list),
        defaulted("path_i", &Anchor::path_i, read_usize),
        defaulted("enable_gravity", &Anchor::enable_gravity, read_bool),
        defaulted("grounded", &Anchor::grounded, read_bool),
        defaulted("electron_tuner", &Anchor::electron_tuner, read_bool),
        defaulted("color", &Anchor::color, read_color),
        defaulted("asteroid", &Anchor::asteroid, read_bool),
        defaulted("deceleration", &Anchor::deceleration, read_f32),
    };
    return read_record(ctx, v, schema);
}

Wall read_wall(ReadContext& ctx, Value v) {
    // A wall written with just its two points blocks movement and lasers but not orbits, since the
    // flags then keep their initial values.
    static const RecordSchema<Wall> schema{
        required("a", &Wall::a, read_vector2),
        required("b", &Wall::b, read_vector2),
        defaulted("block_movement", &Wall::block_movement, read_bool),
        defaulted("block_laser", &Wall::block_laser, read_bool),
        defaulted("block_orbit", &Wall::block_orbit, read_bool),
        defaulted("deadly", &Wall::deadly, read_bool),
        defaulted("titan_game_value", &Wall::titan_game_value, read_i8),
        defaulted("hits", &Wall::hits, read_u8),
    };
    return read_record(ctx, v, schema);
}

Coin read_coin(ReadContext& ctx, Value v) {
    static const RecordSchema<Coin> schema{
        required("pos", &Coin::pos, read_vector2),
        defaulted("radius", &Coin::radius, read_f32),
    };
    return read_record(ctx, v, schema);
}

Gate read_gate(ReadContext& ctx, Value v) {
    static const RecordSchema<Gate> schema{
        required("a", &Gate::a, read_vector2),
        required("b", &Gate::b, read_vector2),
        defaulted("one_way", &Gate::one_way, read_bool),
    };
    return read_record(ctx, v, schema);
}

namespace {

// The kinds that are nothing but a position share one schema shape.
template <class R>
R read_position_record(ReadContext& ctx, Value v) {
    // Being a static inside a template, the table exists once per record type. R needs a member
    // named pos that read_vector2 can fill.
    static const RecordSchema<R> schema{required("pos", &R::pos, read_vector2)};
    return read_record(ctx, v, schema);
}

}  // namespace

Hazard read_hazard(ReadContext& ctx, Value v) { return read_position_record<Hazard>(ctx, v); }
RepairStation read_repair_station(ReadContext& ctx, Value v) { return read_position_record<RepairStation>(ctx, v); }
GraceTool read_grace_tool(ReadContext& ctx, Value v) { return read_position_record<GraceTool>(ctx, v); }
Asteroid read_asteroid(ReadContext& ctx, Value v) { return read_position_record<Asteroid>(ctx, v); }
Speaker read_speaker(ReadContext& ctx, Value v) { return read_position_record<Speaker>(ctx, v); }

ElectroOrb read_electro_orb(ReadContext& ctx, Value v) {
    static const RecordSchema<ElectroOrb> schema{
        defaulted("safe_time", &ElectroOrb::safe_time, read_f32),
        required("pos", &ElectroOrb::pos, read_vector2),
    };
    return read_record(ctx, v, schema);
}

BeltWall read_belt_wall(ReadContext& ctx, Value v) {
    // Unlike the same flags of a Wall, these must be written out: a missing "deadly" is not taken
    // as false.
    static const RecordSchema<BeltWall> schema{
        required("width", &BeltWall::width, read_f32),
        required("deadly", &BeltWall::deadly, read_bool),
        required("block_movement", &BeltWall::block_movement, read_bool),
    };
    return read_record(ctx, v, schema);
}

BeltSpawn read_belt_spawn(ReadContext& ctx, Value v) {
    // The number is the position in the variant and in tag_names, so both must keep the same
    // order. Tags 0 and 1 carry no payload; tag 2, "wall", has its payload read by read_belt_wall.
    static const UnionSchema<BeltSpawn> schema{
        named_void_tag<BeltSpawn, 0>(),
        named_void_tag<BeltSpawn, 1>(),
        named_tag<BeltSpawn, 2>(read_belt_wall),
    };
    return read_union(ctx, v, schema);
}

Belt read_belt(ReadContext& ctx, Value v) {
    static const RecordSchema<Belt> schema{
        required("a", &Belt::a, read_vector2),
        required("b", &Belt::b, read_vector2),
        required("speed", &Belt::speed, read_f32),
        required("spacing", &Belt::spacing, read_f32),
        defaulted("offset", &Belt::offset, read_f32),
        defaulted("spawns", &Belt::spawns, read_belt_spawn),
    };
    return read_record(ctx, v, schema);
}

Character read_character(ReadContext& ctx, Value v) {
    // Copies the names in enum order, which is what lets the index found be cast straight back:
    // "ferro" is entry 3 and Character::ferro is 3.
    static const NameTable names(std::vector<std::string_view>(character_names.begin(), character_names.end()));
    return static_cast<Character>(read_enum_index(ctx, v, names));
}

Npc read_npc(ReadContext& ctx, Value v) {
    // "who" is required, so the struct's initial ark does not stand in for a missing character.
    static const RecordSchema<Npc> schema{
        required("pos", &Npc::pos, read_vector2),
        required("who", &Npc::who, read_character),
        defaulted("hologram", &Npc::hologram, read_bool),
        defaulted("orbitable", &Npc::orbitable, read_bool),
        defaulted("grounded", &Npc::grounded, read_bool),
        defaulted("health", &Npc::health, read_u8),
        defaulted("invuln", &Npc::invuln, read_f32),
        defaulted("flip", &Npc::flip, read_bool),
        defaulted("flippable", &Npc::flippable, read_bool),
    };
    return read_record(ctx, v, schema);
}

GoalKind read_goal_kind(ReadContext& ctx, Value v) {
    // The payload is a bare number, not a record: 40 under "gate" becomes a GoalGate of length 40.
    static const UnionSchema<GoalKind> schema{
        named_tag<GoalKind, 0>([](ReadContext& c, Value p) { return GoalCoin{read_f32(c, p)}; }),
        named_tag<GoalKind, 1>([](ReadContext& c, Value p) { return GoalGate{read_f32(c, p)}; }),
    };
    return read_union(ctx, v, schema);
}

GoalGenerator read_goal_generator(ReadContext& ctx, Value v) {
    // The two optional members stay empty when their keys are left out, which keeps "not given"
    // apart from a rectangle or point at zero.
    static const RecordSchema<GoalGenerator> schema{
        required("rect", &GoalGenerator::rect, read_rectangle),
        required("count", &GoalGenerator::count, read_u8),
        defaulted("orig_count", &GoalGenerator::orig_count, read_u8),
        required("generates", &GoalGenerator::generates, read_goal_kind),
        defaulted("spawn_orbs", &GoalGenerator::spawn_orbs, read_optional_rectangle),
        defaulted("text_pos", &GoalGenerator::text_pos, read_optional_vector2),
    };
    return read_record(ctx, v, schema);
}

TitanGame read_titan_game(ReadContext& ctx, Value v) {
    static const RecordSchema<TitanGame> schema{
        required("rect", &TitanGame::rect, read_rectangle),
        required("goal_names", &TitanGame::goal_names, read_list<read_string>),
        defaulted("time_left", &TitanGame::time_left, read_f32),
        defaulted("score", &TitanGame::score, read_i8),
    };
    return read_record(ctx, v, schema);
}
