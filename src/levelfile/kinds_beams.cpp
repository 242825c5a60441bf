/*
 * Reads the records of beam and bolt kinds, and the phase unions nested in some of them. Fields
 * describing placement or timing are mostly required, while live state such as a phase may be
 * omitted and then starts from the record's default. Numbers are stored as written: nothing here
 * converts turns to radians, which happens at spawn.
 */
#include "levelfile/kinds_beams.hpp"

#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

namespace {

Charging read_charging(ReadContext& ctx, Value v) { return Charging{read_f32(ctx, v)}; }
Shooting read_shooting(ReadContext& ctx, Value v) { return Shooting{read_f32(ctx, v)}; }

// The three charge-and-shoot unions are distinct types of one written form.
template <class State>
State read_charge_shoot(ReadContext& ctx, Value v) {
    // Being inside a template, this static exists once for each State type, so the three unions
    // share the code but not a table.
    static const UnionSchema<State> schema{
        named_tag<State, 0>(read_charging),
        named_tag<State, 1>(read_shooting),
    };
    return read_union(ctx, v, schema);
}

}  // namespace

LaserState read_laser_state(ReadContext& ctx, Value v) { return read_charge_shoot<LaserState>(ctx, v); }
// Reads the same form as a laser's state, but the number under `shoot` is a direction here, not a
// time.
SpinnerState read_spinner_state(ReadContext& ctx, Value v) { return read_charge_shoot<SpinnerState>(ctx, v); }
UnstableLightningState read_unstable_lightning_state(ReadContext& ctx, Value v) {
    return read_charge_shoot<UnstableLightningState>(ctx, v);
}

// `off` carries no payload, so it is written as a bare tag; `delay` and `on` each carry one
// number. Positions 0, 1 and 2 follow SwitchLaserStateVariant.
SwitchLaserState read_switch_laser_state(ReadContext& ctx, Value v) {
    static const UnionSchema<SwitchLaserState> schema{
        named_void_tag<SwitchLaserState, 0>(),
        named_tag<SwitchLaserState, 1>([](ReadContext& c, Value p) { return SwitchDelay{read_f32(c, p)}; }),
        named_tag<SwitchLaserState, 2>([](ReadContext& c, Value p) { return SwitchOn{read_f32(c, p)}; }),
    };
    return read_union(ctx, v, schema);
}

// Without `state` the laser begins in LaserState's first alternative, Charging with value 0, so it
// starts uncharged. Leaving out `orbitable` means true, unlike `target_silica`, which falls back
// to false.
Laser read_laser(ReadContext& ctx, Value v) {
    static const RecordSchema<Laser> schema{
        required("pos", &Laser::pos, read_vector2),
        defaulted("angle", &Laser::angle, read_f32),
        defaulted("state", &Laser::state, read_laser_state),
        defaulted("orbitable", &Laser::orbitable, read_bool),
        defaulted("target_silica", &Laser::target_silica, read_bool),
    };
    return read_record(ctx, v, schema);
}

Spinner read_spinner(ReadContext& ctx, Value v) {
    static const RecordSchema<Spinner> schema{
        required("pos", &Spinner::pos, read_vector2),
        defaulted("angle", &Spinner::angle, read_f32),
        defaulted("spin", &Spinner::spin, read_f32),
        defaulted("state", &Spinner::state, read_spinner_state),
    };
    return read_record(ctx, v, schema);
}

// `angle` and `angle_bounds` are still in turns in the result: 0.25 stays 0.25 here and becomes
// about 1.571 radians after spawn. `angle_vel` is in radians per second already, so it must not be
// scaled along with them.
RotatingLaser read_rotating_laser(ReadContext& ctx, Value v) {
    static const RecordSchema<RotatingLaser> schema{
        required("pos", &RotatingLaser::pos, read_vector2),
        defaulted("angle", &RotatingLaser::angle, read_f32),
        defaulted("angle_vel", &RotatingLaser::angle_vel, read_f32),
        defaulted("angle_bounds", &RotatingLaser::angle_bounds, read_optional_float_pair),
    };
    return read_record(ctx, v, schema);
}

// Both durations are required, so an omitted one is not silently taken as the record's 0. `offset`
// may be left out and is then 0.
IntervalLaser read_interval_laser(ReadContext& ctx, Value v) {
    static const RecordSchema<IntervalLaser> schema{
        required("a", &IntervalLaser::a, read_vector2),
        required("b", &IntervalLaser::b, read_vector2),
        defaulted("offset", &IntervalLaser::offset, read_f32),
        required("off_time", &IntervalLaser::off_time, read_f32),
        required("on_time", &IntervalLaser::on_time, read_f32),
    };
    return read_record(ctx, v, schema);
}

// `delay` and `duration` are the fixed settings, while `state` holds the current phase with its
// own number. Without `state` the switch starts as `off`, the first alternative.
SwitchLaser read_switch_laser(ReadContext& ctx, Value v) {
    static const RecordSchema<SwitchLaser> schema{
        required("switch_pos", &SwitchLaser::switch_pos, read_vector2),
        required("switch_radius", &SwitchLaser::switch_radius, read_f32),
        required("a", &SwitchLaser::a, read_vector2),
        required("b", &SwitchLaser::b, read_vector2),
        required("delay", &SwitchLaser::delay, read_f32),
        required("duration", &SwitchLaser::duration, read_f32),
        defaulted("state", &SwitchLaser::state, read_switch_laser_state),
    };
    return read_record(ctx, v, schema);
}

// `time` and `on` are live state that a level may preset; by default the spinner starts off at
// time 0.
AccelSpinner read_accel_spinner(ReadContext& ctx, Value v) {
    static const RecordSchema<AccelSpinner> schema{
        required("pos", &AccelSpinner::pos, read_vector2),
        defaulted("angle", &AccelSpinner::angle, read_f32),
        defaulted("angle_vel", &AccelSpinner::angle_vel, read_f32),
        defaulted("time", &AccelSpinner::time, read_f32),
        defaulted("on", &AccelSpinner::on, read_bool),
    };
    return read_record(ctx, v, schema);
}

// Schema entries name their members, so their order need not match the struct's for values to land
// correctly.
UnstableLightning read_unstable_lightning(ReadContext& ctx, Value v) {
    static const RecordSchema<UnstableLightning> schema{
        required("pos", &UnstableLightning::pos, read_vector2),
        defaulted("state", &UnstableLightning::state, read_unstable_lightning_state),
        defaulted("angle", &UnstableLightning::angle, read_f32),
    };
    return read_record(ctx, v, schema);
}

// Both angle limits are required and stay in turns until spawn.
ElectroOrbShooter read_electro_orb_shooter(ReadContext& ctx, Value v) {
    static const RecordSchema<ElectroOrbShooter> schema{
        required("pos", &ElectroOrbShooter::pos, read_vector2),
        required("min_angle", &ElectroOrbShooter::min_angle, read_f32),
        required("max_angle", &ElectroOrbShooter::max_angle, read_f32),
        required("interval", &ElectroOrbShooter::interval, read_f32),
        defaulted("offset", &ElectroOrbShooter::offset, read_f32),
        required("speed", &ElectroOrbShooter::speed, read_f32),
    };
    return read_record(ctx, v, schema);
}
