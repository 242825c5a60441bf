/*
 * Steps small levels to check the timing and reach of spinners, electro orb shooters and the orbs
 * themselves. Spinners are followed through their cycle of charging and sweeping, shooters through
 * the frames on which the entity list grows, and orbs through the health they take and the
 * entities they remove. A frame lasts 1/30 of a second, which links the frame counts expected here
 * to the seconds written in the levels. Where the craft should play no part it is parked at (5000,
 * 5000), out of reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "level_text.hpp"
#include "sim.hpp"
#include "world/geometry.hpp"

namespace {


// Expects the spinner to be named "s". Looking it up anew on each call avoids holding a reference
// across a step, which may change the entity list.
const SpinnerState& spinner_state(Sim& sim) { return kind_as<Spinner>(sim.named("s")).state; }

// A spinner at the origin sweeps from (0, 10), its centre.
constexpr Vector2 SPINNER_CENTRE{0, 10};

TEST(Spinner, AimsWarmsUpSweepsASixthOfATurnAndStartsAgain) {
    // The craft rests exactly on the bearing the spinner aims at.
    Sim sim(level_of({craft_at({300, 10}), named("s", ".spinner = .{ .pos = .{ .x = 0, .y = 0 } }")}));
    const std::uint8_t health = sim.player().health;

    sim.step();
    const auto& s = kind_as<Spinner>(sim.named("s"));
    EXPECT_EQ(s.angle, 0.0f);
    EXPECT_FLOAT_EQ(s.spin, PI_F / 3.0f);  // a still craft: diff 0, the positive way

    // Starts at 1 for the step already taken above. The limit of 100 makes a spinner that never
    // fires fail the count below instead of looping for ever.
    int charge_frames = 1;
    while (spinner_state(sim).tag() == SpinnerState::Tag::charge && charge_frames < 100) {
        sim.step();
        ++charge_frames;
    }
    // Two seconds are nominally 60 frames of 1/30; the change to shooting is seen after the 61st.
    EXPECT_EQ(charge_frames, 61);  // two seconds of f32 steps
    EXPECT_EQ(union_field<Shooting>(spinner_state(sim)).value, 0.0f);
    EXPECT_EQ(sim.player().health, health);

    // On the start bearing the craft is spared only while nothing has been
    // swept: from the second frame of the sweep the beam has passed it.
    sim.step();
    EXPECT_EQ(sim.player().health, health);
    sim.step();
    EXPECT_EQ(sim.player().health, health - 1);

    // Starts at 2 because the two steps above already belong to the sweep.
    int sweep_frames = 2;
    while (spinner_state(sim).tag() == SpinnerState::Tag::shoot && sweep_frames < 100) {
        sim.step();
        ++sweep_frames;
    }
    EXPECT_EQ(sweep_frames, 32);  // a second of sweep (31 f32 steps reach pi/3), and the frame that ends it
    EXPECT_EQ(union_field<Charging>(spinner_state(sim)).value, 0.0f);
    sim.step();  // aims again
    EXPECT_GT(union_field<Charging>(spinner_state(sim)).value, 0.0f);
}

// Seen from the centre (0, 10) the craft is at bearing 0. As y points down, a velocity of +200
// increases its bearing and gives a positive spin, and -200 a negative one. The spin is settled on
// the first frame, so one step is enough.
TEST(Spinner, SweepTurnsTheWayTheCraftTravels) {
    struct Case {
        const char* what;
        Vector2 craft_vel;
        float spin;
    };
    const Case cases[] = {
        {"clockwise on screen (down at the right)", {0, 200}, PI_F / 3.0f},
        {"anticlockwise on screen (up at the right)", {0, -200}, -PI_F / 3.0f},
        {"still", {0, 0}, PI_F / 3.0f},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({craft_at({300, 10}, c.craft_vel), named("s", ".spinner = .{ .pos = .{ .x = 0, .y = 0 } }")}));
        sim.step();
        EXPECT_FLOAT_EQ(kind_as<Spinner>(sim.named("s")).spin, c.spin) << c.what;
    }
}

TEST(Spinner, HurtsOnlyWhereTheBeamHasAlreadyPassedAtAnyRangeAndThroughWalls) {
    struct Case {
        const char* what;
        float spin;
        float bearing;
        std::optional<float> moved_to;  // the craft's bearing from frame 20 on
        int first_hit;                  // frame of the first hit, 0 for none
    };
    const float sweep = PI_F / 3.0f;
    // The beam turns pi/3 a second, about 0.0349 a frame, and a frame tests what was swept before
    // it. Frame 15 has 14 * 0.0349 = 0.489, short of 0.5; frame 16 has 0.524 and hits. A bearing
    // of 1.2 lies past the sector's end at 1.047, but moving to 0.3 on frame 20 lands in the 0.663
    // already swept and is hit at once.
    const Case cases[] = {
        {"inside the sector, once the beam passes", sweep, 0.5f, std::nullopt, 16},
        {"behind the start", sweep, -0.1f, std::nullopt, 0},
        {"beyond the sector's end", sweep, 1.2f, std::nullopt, 0},
        {"sweeping the other way", -sweep, -0.5f, std::nullopt, 16},
        {"on the far side of a reversed sweep", -sweep, 0.5f, std::nullopt, 0},
        {"moving into the swept part", sweep, 1.2f, 0.3f, 20},
    };
    for (const auto& c : cases) {
        // Places the craft 5000 away from the centre of the sweep, not from the spinner's pos, so
        // that the bearings in the table are exact.
        auto far = [](float bearing) { return vec_add(SPINNER_CENTRE, vec_rotate({5000, 0}, bearing)); };
        Sim sim(level_of({
            craft_at(far(c.bearing)),
            // A wall across the line of fire stops nothing.
            ".{ .kind = .{ .wall = .{ .a = .{ .x = 1000, .y = -3000 }, .b = .{ .x = 1000, .y = 3000 }, .block_laser = true } } }",
            named("s", ".spinner = .{ .pos = .{ .x = 0, .y = 0 }, .spin = " + num(c.spin) + ", .state = .{ .shoot = 0 } }"),
        }));
        const std::uint8_t health = sim.player().health;
        int first_hit = 0;
        // Starting in the shoot state skips the warm-up, so frame 1 is the first of the sweep.
        // Stopping at 31 stays within that one sweep; a later one would aim afresh at the craft
        // and spoil the cases that expect no hit.
        for (int frame = 1; frame <= 31 && first_hit == 0; ++frame) {
            // Both positions are set so that the jump leaves no travel between prev_pos and pos.
            if (c.moved_to && frame == 20) sim.player().pos = sim.player().prev_pos = far(*c.moved_to);
            sim.step();
            if (sim.player().health < health) first_hit = frame;
        }
        EXPECT_EQ(first_hit, c.first_hit) << c.what;
    }
}

TEST(ElectroOrbShooter, OneOrbAnIntervalWithinTheAngleRange) {
    Sim sim(level_of({craft_at({5000, 5000}),
                      named("gun", ".electro_orb_shooter = .{ .pos = .{ .x = 100, .y = 50 }, .min_angle = 0.25, "
                                   ".max_angle = 0.5, .interval = 0.5, .speed = 100 }")}));
    std::vector<int> shot_frames;
    for (int frame = 1; frame <= 90; ++frame) {
        // A shot is recognised by the list growing. This relies on no orb vanishing in the
        // meantime, which would hide a launch; with the craft so far off, none strikes anything.
        std::size_t before = sim.world.entities.size();
        sim.step();
        if (sim.world.entities.size() == before) continue;
        ASSERT_EQ(sim.world.entities.size(), before + 1);
        shot_frames.push_back(frame);
        const Entity& orb = sim.world.entities.back();
        const auto& o = kind_as<ElectroOrb>(orb);
        EXPECT_EQ(o.safe_time, 2.0f);
        // The new orb is still at the muzzle with its full safe time, so it neither moves nor ages
        // in the frame that launches it.
        EXPECT_EQ(o.pos, (Vector2{100, 50}));
        EXPECT_NEAR(vec_length(orb.vel), 100.0f, 1e-3);
        float a = vec_angle(orb.vel);  // a quarter to half a turn: down to left
        // The level's 0.25 to 0.5 turns are pi/2 to pi in radians. The small allowance covers
        // rounding when the angle is recovered from the velocity.
        EXPECT_GE(a, PI_F / 2.0f - 1e-6f);
        EXPECT_LE(a, PI_F);
    }
    // An interval of 0.5 seconds is 15 frames, and the first shot waits for a full one.
    EXPECT_EQ(shot_frames, (std::vector<int>{15, 30, 45, 60, 75, 90}));
}

// An interval that is not positive must not turn into an endless burst within one frame: ten
// frames give ten orbs. With nan there is no moment at which a shot falls due, so nothing is
// launched.
TEST(ElectroOrbShooter, IntervalOfZeroOrLessLaunchesOneOrbAFrameAndNoNumberNone) {
    struct Case {
        const char* interval;
        int orbs;
    };
    for (const Case& c : {Case{"0", 10}, Case{"-3", 10}, Case{"nan", 0}}) {
        Sim sim(level_of({craft_at({5000, 5000}),
                          named("gun", std::string(".electro_orb_shooter = .{ .pos = .{ .x = 0, .y = 0 }, .min_angle = 0, "
                                                   ".max_angle = 1, .interval = ") + c.interval + ", .speed = 10 }")}));
        std::uint16_t first_id = sim.world.next_entity_id;
        sim.steps(10);
        // Counts the ids handed out rather than the entities present, so an orb that had already
        // gone would still be counted.
        EXPECT_EQ(sim.world.next_entity_id - first_id, c.orbs) << c.interval;
    }
}

// The orb sits on the craft and 100 from the bomber, within the 108 + 36 = 144 at which it strikes
// one. Only the safe time can hold it back.
TEST(ElectroOrb, HarmlessForItsSafeTime) {
    Sim sim(level_of({craft_at({0, 0}), named("orb", ".electro_orb = .{ .safe_time = 2, .pos = .{ .x = 0, .y = 0 } }"),
                      named("b", ".bomber = .{ .pos = .{ .x = 100, .y = 0 }, .delay = 100 }")}));
    const std::uint8_t health = sim.player().health;
    // 59 frames are 1.97 seconds, just inside the safe time of 2. The next two steps pass frame
    // 60, where rounding decides on which side of 2 seconds the sum falls.
    sim.steps(59);
    EXPECT_EQ(sim.player().health, health);
    EXPECT_NE(find_entity_by_name(sim.world, "b"), nullptr);
    sim.steps(2);
    // One strike takes a point from the craft and removes the bomber together; the orb is then
    // spent, so the second of the two steps cannot take another point.
    EXPECT_EQ(sim.player().health, health - 1);
    EXPECT_EQ(find_entity_by_name(sim.world, "b"), nullptr);
    EXPECT_EQ(find_entity_by_name(sim.world, "orb"), nullptr);
}

// The orbs have no safe time written and strike on the very first step. Both must find their
// targets before either is removed, since beta's and last's results need two hits in the same
// frame.
TEST(ElectroOrb, TwoOrbsStrikeEveryEnemyInReachByItsOwnRule) {
    Sim sim(level_of({
        craft_at({5000, 5000}),
        named("orb1", ".electro_orb = .{ .pos = .{ .x = 0, .y = 0 } }"),
        named("orb2", ".electro_orb = .{ .pos = .{ .x = 0, .y = 5 } }"),
        // The betas' squares end 84 from the orbs' line: within 108 of both.
        named("beta", ".beta = .{ .pos = .{ .x = 0, .y = 300 }, .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, "
                      ".left = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 100 } }, "
                      ".right = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 100 } } }"),
        named("last", ".beta = .{ .pos = .{ .x = 0, .y = -300 }, .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .health = 1, "
                      ".left = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 100 } }, "
                      ".right = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 100 } } }"),
        named("gamma", ".gamma = .{ .pos = .{ .x = 200, .y = 0 } }"),
        named("alpha", ".alpha = .{ .pos = .{ .x = -300, .y = 0 }, .spawn_rects = .{ "
                       ".{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 }, "
                       ".{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 } } }"),
        named("bomber", ".bomber = .{ .pos = .{ .x = 0, .y = -100 }, .delay = 100 }"),
        named("bomb", ".bomb = .{ .pos = .{ .x = 50, .y = 0 }, .target = .{ .x = 50, .y = 10000 }, .delay = 1000, .duration = 1 }"),
        named("far", ".bomber = .{ .pos = .{ .x = 0, .y = 300 }, .delay = 100 }"),
    }));
    sim.step();
    EXPECT_EQ(kind_as<Beta>(sim.named("beta")).health, 1);  // no protection: both orbs count
    EXPECT_EQ(find_entity_by_name(sim.world, "last"), nullptr);  // 1 point, two hits: 0 and gone
    EXPECT_EQ(kind_as<Gamma>(sim.named("gamma")).health, 5);  // the first hit protects it
    EXPECT_EQ(kind_as<Alpha>(sim.named("alpha")).health, 7);  // no protection of its own
    EXPECT_EQ(find_entity_by_name(sim.world, "bomber"), nullptr);
    // The bomb is only 50 from the first orb, nearer than the bomber that was destroyed, and still
    // remains: orbs do not strike bombs.
    EXPECT_NE(find_entity_by_name(sim.world, "bomb"), nullptr);
    EXPECT_NE(find_entity_by_name(sim.world, "far"), nullptr);  // 300 is beyond 108 + 36
    EXPECT_EQ(find_entity_by_name(sim.world, "orb1"), nullptr);
    EXPECT_EQ(find_entity_by_name(sim.world, "orb2"), nullptr);
}

TEST(ElectroOrb, ReachesBetaByTheCornerOfItsSquare) {
    // Beta's square runs to (216, 216); the orbs lie out along its diagonal,
    // some 405 and 410 from its centre, far beyond centre distance.
    for (float out : {100.0f, 110.0f}) {
        // Going out / sqrt(2) beyond the corner on each axis puts the orb exactly out away from
        // it: for 100 that is 70.7 each way, and sqrt(70.7^2 + 70.7^2) = 100.
        const float d = 216.0f + out / std::sqrt(2.0f);
        Sim sim(level_of({craft_at({5000, 5000}), named("orb", ".electro_orb = .{ .pos = " + vec({d, d}) + " }"),
                          named("beta", ".beta = .{ .pos = .{ .x = 0, .y = 0 }, .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, "
                                        ".left = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 100 } }, "
                                        ".right = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 100 } } }")}));
        sim.step();
        // The reach of 108 lies between the two distances: 100 takes one of beta's 3 points and
        // 110 takes none. Measuring to the centre would miss both, and treating each axis
        // separately would hit both, as 77.8 is also below 108.
        EXPECT_EQ(kind_as<Beta>(sim.named("beta")).health, out <= 108.0f ? 2 : 3) << out;
    }
}

}  // namespace
