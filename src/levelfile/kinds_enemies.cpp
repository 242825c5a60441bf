/*
 * Reads the enemies, traps and bosses of a level into their records. Simple kinds are one table of
 * keys passed to read_record, while the beta is read in layers: its table uses the arm reader, the
 * arm uses the arm state reader, and that one picks between a charge and a laser. A required key
 * must be written; a defaulted one left out keeps the value the struct starts with. Live values
 * such as health and timers are read along with the placement, so a level can start an enemy
 * partway through its behaviour.
 */
#include "levelfile/kinds_enemies.hpp"

#include "levelfile/geometry_records.hpp"
#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

Bomber read_bomber(ReadContext& ctx, Value v) {
    // A bomber given just a position starts with charge and delay at 0 and does not target silica.
    static const RecordSchema<Bomber> schema{
        required("pos", &Bomber::pos, read_vector2),
        defaulted("charge", &Bomber::charge, read_f32),
        defaulted("delay", &Bomber::delay, read_f32),
        defaulted("target_silica", &Bomber::target_silica, read_bool),
    };
    return read_record(ctx, v, schema);
}

Bomb read_bomb(ReadContext& ctx, Value v) {
    // The delay and duration must be written although the struct starts them at 0; the blast
    // radius may be left out and is then 216.
    static const RecordSchema<Bomb> schema{
        required("pos", &Bomb::pos, read_vector2),
        required("target", &Bomb::target, read_vector2),
        required("delay", &Bomb::delay, read_f32),
        defaulted("explosion_radius", &Bomb::explosion_radius, read_f32),
        required("duration", &Bomb::duration, read_f32),
        defaulted("destroy_anchor", &Bomb::destroy_anchor, read_bool),
        defaulted("limit_speed", &Bomb::limit_speed, read_bool),
    };
    return read_record(ctx, v, schema);
}

Chaser read_chaser(ReadContext& ctx, Value v) {
    // Leaving out "path" gives an empty list, with path_i at 0 and loop off.
    static const RecordSchema<Chaser> schema{
        required("pos", &Chaser::pos, read_vector2),
        defaulted("prev_pos", &Chaser::prev_pos, read_vector2),
        defaulted("path", &Chaser::path, read_vector2_list),
        defaulted("path_i", &Chaser::path_i, read_usize),
        defaulted("loop", &Chaser::loop, read_bool),
        defaulted("arm_angle", &Chaser::arm_angle, read_f32),
    };
    return read_record(ctx, v, schema);
}

MalfunctioningDrone read_malfunctioning_drone(ReadContext& ctx, Value v) {
    static const RecordSchema<MalfunctioningDrone> schema{
        required("pos", &MalfunctioningDrone::pos, read_vector2),
        required("rect", &MalfunctioningDrone::rect, read_rectangle),
        defaulted("path", &MalfunctioningDrone::path, read_vector2_list),
    };
    return read_record(ctx, v, schema);
}

ExplosionTrap read_explosion_trap(ReadContext& ctx, Value v) {
    // "time" differs from the other defaulted keys: left out, it stays an empty optional and not a
    // number, so code using it must check for a value first.
    static const RecordSchema<ExplosionTrap> schema{
        required("pos", &ExplosionTrap::pos, read_vector2),
        defaulted("explosion_radius", &ExplosionTrap::explosion_radius, read_f32),
        defaulted("gate_radius", &ExplosionTrap::gate_radius, read_f32),
        defaulted("gate_length", &ExplosionTrap::gate_length, read_f32),
        defaulted("time", &ExplosionTrap::time, read_optional<read_f32>),
    };
    return read_record(ctx, v, schema);
}

BetaArmLaser read_beta_arm_laser(ReadContext& ctx, Value v) {
    static const RecordSchema<BetaArmLaser> schema{
        required("time", &BetaArmLaser::time, read_f32),
        required("angle", &BetaArmLaser::angle, read_f32),
    };
    return read_record(ctx, v, schema);
}

BetaArmState read_beta_arm_state(ReadContext& ctx, Value v) {
    // The two payloads differ in shape. Tag 0, "charge", takes a bare number, so 1.5 becomes
    // Charging with 1.5; tag 1, "laser", takes a record holding both time and angle.
    static const UnionSchema<BetaArmState> schema{
        named_tag<BetaArmState, 0>([](ReadContext& c, Value p) { return Charging{read_f32(c, p)}; }),
        named_tag<BetaArmState, 1>(read_beta_arm_laser),
    };
    return read_union(ctx, v, schema);
}

// Within a written arm both fields must be given: only a whole arm left out
// takes the beta's default.
BetaArm read_beta_arm(ReadContext& ctx, Value v) {
    // The state has no fallback here, even though a default-constructed BetaArmState would be a
    // charge.
    static const RecordSchema<BetaArm> schema{
        required("offset", &BetaArm::offset, read_vector2),
        required("state", &BetaArm::state, read_beta_arm_state),
    };
    return read_record(ctx, v, schema);
}

Beta read_beta(ReadContext& ctx, Value v) {
    // The arms default separately: writing only "left" leaves the right arm at offset (-167,
    // -180), the mirror of the left arm's default (-167, 180).
    static const RecordSchema<Beta> schema{
        required("pos", &Beta::pos, read_vector2),
        required("rect", &Beta::rect, read_rectangle),
        defaulted("health", &Beta::health, read_u8),
        defaulted("left", &Beta::left, read_beta_arm),
        defaulted("right", &Beta::right, read_beta_arm),
    };
    return read_record(ctx, v, schema);
}

Gamma read_gamma(ReadContext& ctx, Value v) {
    // A gamma with only a position has 6 health and 3 on its dash timer, with its spinner
    // disabled.
    static const RecordSchema<Gamma> schema{
        required("pos", &Gamma::pos, read_vector2),
        defaulted("health", &Gamma::health, read_u8),
        defaulted("invuln", &Gamma::invuln, read_f32),
        defaulted("pulse_time", &Gamma::pulse_time, read_f32),
        defaulted("dash_angle", &Gamma::dash_angle, read_f32),
        defaulted("time_till_dash", &Gamma::time_till_dash, read_f32),
        // May be left out although it has no default of its own: the spawn-time
        // set-up replaces it whole.
        defaulted("spinner", &Gamma::spinner, read_spinner),
        defaulted("enable_spinner", &Gamma::enable_spinner, read_bool),
    };
    return read_record(ctx, v, schema);
}

Alpha read_alpha(ReadContext& ctx, Value v) {
    // The rectangles have no usable default, since the struct starts them zeroed, so they must be
    // written. Their member is an array of exactly four.
    static const RecordSchema<Alpha> schema{
        required("pos", &Alpha::pos, read_vector2),
        required("spawn_rects", &Alpha::spawn_rects, read_spawn_rects),
        defaulted("health", &Alpha::health, read_u8),
        defaulted("action_i", &Alpha::action_i, read_u8),
        defaulted("time", &Alpha::time, read_f32),
        defaulted("invuln", &Alpha::invuln, read_f32),
    };
    return read_record(ctx, v, schema);
}
