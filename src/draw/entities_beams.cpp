// Everything that fires a beam or a bolt. Beams that wait show as thin
// lines fading in or out, beams that hurt as thick ones; both keep their
// width on screen at any zoom.
#include "core/error.hpp"
#include "draw/beam_ends.hpp"
#include "draw/entity_kinds.hpp"
#include "draw/entity_layout.hpp"
#include "draw/shapes_shared.hpp"
#include "draw/textures.hpp"
#include "platform/platform.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

namespace {

// A laser or a bolt in its charge or shoot phase: the warning while it
// charges (none once the charge clock is not above 0), the beam that hurts
// while it shoots.
template <class State>
void draw_charge_shoot_beam(const State& state, Vector2 from, Vector2 to, const World& world) {
    // The tag is read before union_field picks a member, so the clock is touched only in the
    // charge phase. A State type needs these two tags and a Charging field to be usable here.
    switch (state.tag()) {
        case State::Tag::shoot:
            platform::draw_line_ex(from, to, screen_px(world, 3.0f), RED);
            return;
        case State::Tag::charge: {
            const float c = union_field<Charging>(state).value;
            if (c > 0.0f) {
                // The warning fades as the clock runs: at c = 0.75 the alpha is 255 * 0.75 / 1.5,
                // cut to 127, and from c = 1.5 on it is 0.
                platform::draw_line_ex(from, to, screen_px(world, 1.0f), red_with_alpha(charge_alpha(c, 1.5f)));
            }
            return;
        }
    }
    panic("switch on corrupt value");
}

}  // namespace

// Two angles are at work: e.angle turns the sprite and with it the lens, while laser.angle alone
// aims the beam.
void draw_laser(const Laser& laser, const Entity& e, const World& world) {
    draw_sprite(textures().laser, laser.pos, e.angle, false, WHITE);
    // The beam leaves the lens, 10 below the sprite's centre as it turns.
    const Vector2 s = vec_add(laser.pos, vec_rotate({0.0f, 10.0f}, e.angle));
    // The beam runs the full BEAM_REACH from the lens; it does not ask beam_end_point for its end
    // as the rotating laser does.
    draw_charge_shoot_beam(laser.state, s, vec_add(s, vec_rotate({BEAM_REACH, 0.0f}, laser.angle)), world);
}

void draw_spinner(const Spinner& spinner, const Entity& e, const World& world) {
    draw_sprite(textures().spinner, spinner.pos, e.angle, false, WHITE);
    // Drawn ahead of the state switch, so the arc shows in both phases. It is centred on the
    // spinner itself, while the beam starts at the lens.
    draw_rotation_arc(world, spinner.pos, 72.0f, spinner.angle, PI_F / 3.0f, spinner.spin, ORANGE);
    const Vector2 s = vec_add(spinner.pos, vec_rotate({0.0f, 10.0f}, e.angle));
    switch (spinner.state.tag()) {
        case SpinnerState::Tag::charge: {
            const float c = union_field<Charging>(spinner.state).value;
            const Vector2 far = vec_add(s, vec_rotate({10000.0f, 0.0f}, spinner.angle));
            // At c = 1 the alpha is 255 * (2 - 1) / 2, cut to 127. There is no test for a clock
            // above 0 as in draw_charge_shoot_beam: at 0 or below the line is simply at full
            // alpha.
            platform::draw_line_ex(s, far, screen_px(world, 1.0f), {255, 255, 0, charge_alpha(c, 2.0f)});
            return;
        }
        case SpinnerState::Tag::shoot: {
            // The swept slice between where the beam started and where it is.
            const float v = union_field<Shooting>(spinner.state).value;
            // The ends swap with the sign of the spin, so the sector runs from the smaller angle
            // to the larger as long as v moves the way the spin points. With angle 1.0, a positive
            // spin and v = 1.5 give 1.0 to 1.5; a negative spin and v = 0.5 give 0.5 to 1.0.
            const float from = spinner.spin > 0.0f ? spinner.angle : v;
            const float to = spinner.spin > 0.0f ? v : spinner.angle;
            platform::draw_circle_sector(s, 10000.0f, from * DEGREES_PER_RADIAN_F, to * DEGREES_PER_RADIAN_F, 0,
                                         {255, 127, 0, 127});
            return;
        }
    }
    panic("switch on corrupt value");
}

void draw_rotating_laser(const RotatingLaser& laser, const World& world) {
    platform::draw_circle_v(laser.pos, 12.0f, RED);
    // With no phases to tell apart, this beam always has the thick width of one that hurts.
    platform::draw_line_ex(laser.pos, beam_end_point(world, laser.pos, laser.angle), screen_px(world, 3.0f), RED);
}

void draw_interval_laser(const IntervalLaser& laser, const World& world) {
    // The strict comparison turns the beam on at offset == off_time. With off_time 4 and offset 1
    // the warning has alpha 255 * 0.75, cut to 191. An off_time of 0 with an offset of 0 or more
    // goes straight to the thick beam, so fade_alpha never divides by that zero.
    if (laser.offset < laser.off_time) {
        platform::draw_line_ex(laser.a, laser.b, screen_px(world, 1.0f),
                               red_with_alpha(fade_alpha(laser.offset, laser.off_time)));
    } else {
        platform::draw_line_ex(laser.a, laser.b, screen_px(world, 3.0f), red_with_alpha(255));
    }
}

void draw_electro_orb(const ElectroOrb& orb, const Entity& e) {
    // While safe_time is left the disc has about half its usual alpha. It is drawn before the
    // sprite, so the orb stays on top.
    platform::draw_circle_v(orb.pos, 108.0f, red_with_alpha(orb.safe_time > 0.0f ? 63 : 127));
    draw_sprite(textures().electro_orb, orb.pos, e.angle, false, WHITE);
}

void draw_unstable_lightning(const UnstableLightning& lightning, const World& world) {
    platform::draw_circle_v(lightning.pos, 18.0f, RED);
    // A bolt has a fixed length of 600 from its centre, whatever stands in its way.
    const Vector2 end = vec_add(lightning.pos, vec_rotate({600.0f, 0.0f}, lightning.angle));
    draw_charge_shoot_beam(lightning.state, lightning.pos, end, world);
}

void draw_switch_laser(const SwitchLaser& laser, const World& world) {
    switch (laser.state.tag()) {
        case SwitchLaserState::Tag::off:
            // The switch disc is shown only in this phase; once the delay starts, the line from a
            // to b takes its place.
            platform::draw_circle_v(laser.switch_pos, laser.switch_radius, GREEN);
            return;
        case SwitchLaserState::Tag::delay: {
            const float t = union_field<SwitchDelay>(laser.state).value;
            // Halfway through the delay the alpha is 127. A delay of 0 makes the division give
            // infinity or NaN, which alpha_byte turns into 0, so the line is invisible for that
            // frame.
            platform::draw_line_ex(laser.a, laser.b, screen_px(world, 1.0f),
                                   red_with_alpha(fade_alpha(t, laser.delay)));
            return;
        }
        case SwitchLaserState::Tag::on:
            platform::draw_line_ex(laser.a, laser.b, screen_px(world, 3.0f), red_with_alpha(255));
            return;
    }
    panic("switch on corrupt value");
}

void draw_accel_spinner(const AccelSpinner& spinner, const World& world) {
    platform::draw_circle_v(spinner.pos, 18.0f, ORANGE);
    const Vector2 end = beam_end_point(world, spinner.pos, spinner.angle);
    if (!spinner.on) {
        // The idle line dims but never vanishes: alpha 255 at time 0, 128 + 63 = 191 at time 1,
        // and 128 from time 2 on.
        platform::draw_line_ex(spinner.pos, end, screen_px(world, 1.0f),
                               red_with_alpha(accel_spinner_idle_alpha(spinner.time)));
        return;
    }
    platform::draw_line_ex(spinner.pos, end, screen_px(world, 3.0f), red_with_alpha(255));
    // Where the beam will point when its two seconds are up.
    const float ahead = spinner.angle + spinner.angle_vel * (2.0f - spinner.time);
    // The preview takes the present angle_vel as constant for the time left: angle 1.0, angle_vel
    // 0.5 and time 0.5 give 1.0 + 0.5 * 1.5 = 1.75. It closes in on the red beam and meets it at
    // time 2.
    platform::draw_line_ex(spinner.pos, beam_end_point(world, spinner.pos, ahead), screen_px(world, 1.0f),
                           {255, 255, 0, 127});
}

void draw_electro_orb_shooter(const ElectroOrbShooter& shooter) {
    platform::draw_circle_v(shooter.pos, 18.0f, PURPLE);
}
