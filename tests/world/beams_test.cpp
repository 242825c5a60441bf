/*
 * Checks how laser beams are cast, how they hit circles, and how turning beams act in a running
 * level. Each test builds a level as text, loads it into a Sim and either calls the geometry
 * functions on its world or steps the frames and reads the entities back. The random test compares
 * laser_hits_circle with a plainer version written here on top of laser_end_point. The frame tests
 * rely on 30 steps to a second, so an angular velocity of 3 turns a beam 0.1 rad per step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level_text.hpp"
#include "sim.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"

namespace {

// The wall has an empty name, since these tests never look it up. `extra` goes inside the wall's
// own fields and so has to start with a comma, as in ", .block_laser = false".
std::string wall(float ax, float ay, float bx, float by, const std::string& extra = "") {
    return wall_text("", {ax, ay}, {bx, by}, extra);
}

// The two numbers use different units: the start angle is in turns, while the velocity is in
// radians a second. `extra` lands inside the rotating_laser fields and starts with a comma.
std::string rotating_laser(float angle_turns, float angle_vel, const std::string& extra = "") {
    return ".{ .name = \"rl\", .kind = .{ .rotating_laser = .{ .pos = " + xy(0, 0) +
           ", .angle = " + num(angle_turns) + ", .angle_vel = " + num(angle_vel) + extra + " } } }";
}

TEST(BeamEnd, StopsAtTheFirstWallThatBlocksLasers) {
    struct Case {
        const char* what;
        std::vector<std::string> walls;
        // 1000000 is where the beam ends when nothing stops it, so that value means no wall was
        // found.
        float expected_x;
    };
    const Case cases[] = {
        {"no wall ahead", {}, 1000000.0f},
        {"a laser-blocking wall 100 ahead", {wall(100, -50, 100, 50)}, 100.0f},
        {"a wall that lets lasers through", {wall(100, -50, 100, 50, ", .block_laser = false")}, 1000000.0f},
        {"the nearer of two walls, listed far first",
         {wall(300, -50, 300, 50), wall(100, -50, 100, 50)},
         100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> level = c.walls;
        // The craft stands 500 to the side of a beam running along y = 0, so only the walls can
        // matter.
        level.push_back(craft_at({0, 500}));
        Sim sim(level_of(level));
        Vector2 end = laser_end_point(sim.world, {0, 0}, 0.0f);
        EXPECT_FLOAT_EQ(end.x, c.expected_x);
        EXPECT_NEAR(end.y, 0.0f, 1e-3f);
    }
}

// The beam test as plainly stated: the circle moving into the beam cast at the
// angle before, or the beam turning over its centre with no wall in front.
bool plain_laser_hits_circle(const World& world, Vector2 origin, float after, float before, Vector2 now,
                             Vector2 prev, float radius) {
    Vector2 end = laser_end_point(world, origin, before);
    // This sweep uses the beam at its old angle, so it catches circles that move into it or
    // already touch it. A hit found here needs no look at the turning.
    if (sweep_circle_against_segment(prev, now, radius, origin, end, 0.0f)) return true;
    float b = angle_to(origin, now);
    float d_before = angle_delta(before, b), d_after = angle_delta(after, b);
    // The centre was passed when its bearing lies on opposite sides of the beam before and after:
    // turning from 0.3 to 0.4 past 0.35 leaves offsets of 0.05 with opposite signs, and a negative
    // product. The quarter-turn limits reject bearings behind the origin, where the offset also
    // changes sign as it wraps. The last condition casts a beam along the bearing itself, so a
    // wall nearer than the centre shields it.
    return d_after * d_before < 0.0f && std::fabs(d_after) < PI_F / 2.0f && std::fabs(d_before) < PI_F / 2.0f &&
           distance(origin, now) <= distance(origin, laser_end_point(world, origin, b));
}

TEST(BeamTest, AgreesWithThePlainTestsOnRandomBeamsAndCircles) {
    // The slanted wall near x = 200 to 260 cuts off part of the circles, while the second lets
    // lasers through and must change nothing.
    Sim sim(level_of({wall(200, -300, 260, 300), wall(-400, 150, 400, 170, ", .block_laser = false"),
                      craft_at({0, 900})}));
    // The fixed seed repeats the same cases on each run, so the index printed on a failure leads
    // back to its case.
    Rng rng(5);
    auto in = [&](float lo, float hi) { return lo + rng.next_float() * (hi - lo); };
    int hits = 0;
    for (int i = 0; i < 200000; ++i) {
        Vector2 origin{in(-100, 100), in(-100, 100)};
        // Angles far from zero, as a beam that has turned for hours has.
        float before = in(0, 1) < 0.3f ? in(-20000, 20000) : in(-7, 7);
        // About half of the turns stay within 0.08 rad, like a single frame's turn. The others
        // reach 1.6, just over a quarter turn, which exercises the angle limits too.
        float after = before + in(-1.6f, 1.6f) * (in(0, 1) < 0.5f ? 0.05f : 1.0f);
        float r = in(0, 500);
        double bearing = before + in(-0.3f, 0.3f);
        // Or close to where the beam stood, as the exact test reduces its
        // angle: fmod by the single-precision full turn.
        if (in(0, 1) < 0.4f) bearing = std::fmod(double(before), double(TAU_F)) + in(-2e-3f, 2e-3f);
        Vector2 now{float(origin.x + r * std::cos(bearing)), float(origin.y + r * std::sin(bearing))};
        // Three in ten circles stand still, so that they can be hit only by touching the old beam
        // or being turned over.
        Vector2 prev = in(0, 1) < 0.3f ? now : Vector2{now.x + in(-60, 60), now.y + in(-60, 60)};
        float radius = in(0, 1) < 0.2f ? 0.0f : in(1, 40);
        bool expected = plain_laser_hits_circle(sim.world, origin, after, before, now, prev, radius);
        hits += expected;
        ASSERT_EQ(laser_hits_circle(sim.world, origin, after, before, now, prev, radius), expected) << i;
    }
    // Guards the comparison itself: two tests that returned false throughout would agree as well,
    // so over a tenth of the cases have to be hits.
    EXPECT_GT(hits, 20000);
}

TEST(RotatingLaser, HurtsAStillCraftInTheFrameItsBeamPassesUnlessAWallShieldsIt) {
    // At 3 rad/s the beam turns 0.1 rad a frame: it lies at 0.3 after frame 3
    // and 0.4 after frame 4, never on the craft's bearing of 0.35.
    const float bearing = 0.35f;
    Vector2 craft{300.0f * std::cos(bearing), 300.0f * std::sin(bearing)};
    struct Case {
        const char* what;
        std::string shield;
        bool hurt;
    };
    const Case cases[] = {
        {"in the open", "", true},
        {"behind a laser-blocking wall", wall(150, -100, 150, 300), false},
        {"behind a wall that lets lasers through", wall(150, -100, 150, 300, ", .block_laser = false"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> level{rotating_laser(0, 3), craft_at({craft.x, craft.y})};
        if (!c.shield.empty()) level.push_back(c.shield);
        Sim sim(level_of(level));
        sim.steps(3);
        // At 0.3 the beam passes 300 * sin(0.05), about 15 units, from the craft's centre, and
        // that must not hurt yet.
        EXPECT_EQ(sim.player().health, 3);
        sim.step();
        EXPECT_EQ(sim.player().health, c.hurt ? 2 : 3);
        EXPECT_EQ(sim.player().pos, craft);
    }
}

TEST(RotatingLaser, RemovesEnemiesItsBeamCrossesButNotNpcs) {
    const float bearing = 0.35f;
    // Puts both targets on the bearing 0.35, so the same fourth frame takes the beam over each of
    // them.
    auto at = [&](float r) { return xy(r * std::cos(bearing), r * std::sin(bearing)); };
    Sim sim(level_of({rotating_laser(0, 3), craft_at({0, 900}),
                      ".{ .name = \"laser\", .kind = .{ .laser = .{ .pos = " + at(200) + " } } }",
                      ".{ .name = \"npc\", .kind = .{ .npc = .{ .pos = " + at(400) + ", .who = .ark } } }"}));
    sim.steps(3);
    EXPECT_NO_THROW(sim.named("laser"));
    sim.step();
    // A lookup by name throws once the entity is gone, which is how the removal shows.
    EXPECT_THROW(sim.named("laser"), std::runtime_error);
    EXPECT_NO_THROW(sim.named("npc"));
}

TEST(RotatingLaser, SwingsBetweenItsBoundsTurningBackJustBeyondThem) {
    // Bounds [0, 0.25] turns are [0, pi/2] after spawn; at 1 rad/s the angle
    // first exceeds pi/2 in frame 48.
    Sim sim(level_of({rotating_laser(0, 1, ", .angle_bounds = .{ 0, 0.25 }"), craft_at({0, 900})}));
    auto& r = kind_as<RotatingLaser>(sim.named("rl"));
    EXPECT_FLOAT_EQ((*r.angle_bounds)[1], PI_F / 2.0f);
    sim.steps(47);
    EXPECT_LT(r.angle, PI_F / 2.0f);
    EXPECT_EQ(r.angle_vel, 1.0f);
    sim.step();
    EXPECT_GT(r.angle, PI_F / 2.0f);
    // The velocity flips in the very frame that overshoots, so the next step already heads back.
    EXPECT_EQ(r.angle_vel, -1.0f);
    float low = r.angle, high = r.angle;
    // 400 frames at 1/30 rad cover about 13.3 rad, some eight sweeps of the range, so both ends
    // are reached repeatedly.
    for (int i = 0; i < 400; ++i) {
        sim.step();
        low = std::min(low, r.angle);
        high = std::max(high, r.angle);
    }
    const float step = 1.0f / 30.0f;
    EXPECT_LT(low, 0.0f);
    EXPECT_GT(low, -step);
    EXPECT_GT(high, PI_F / 2.0f);
    EXPECT_LT(high, PI_F / 2.0f + step);
}

TEST(RotatingLaser, FoundOutsideItsBoundsHeadsBackAndStaysWithinAStepOfThem) {
    struct Case {
        const char* what;
        float angle_turns;
        float angle_vel;
        float lower_turns, upper_turns;
    };
    const Case cases[] = {
        // Reversing at every frame outside would hold these beyond the bounds
        // for ever.
        {"starts above, heading up", 0.5f, 1.0f, 0.0f, 0.25f},
        {"starts above, already heading back", 0.5f, -1.0f, 0.0f, 0.25f},
        {"starts below, heading down", -0.25f, -2.0f, 0.0f, 0.25f},
        {"a step wider than the range", 0.0f, 9.0f, 0.0f, 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim(level_of({rotating_laser(c.angle_turns, c.angle_vel, ", .angle_bounds = .{ " + num(c.lower_turns) +
                                                                         ", " + num(c.upper_turns) + " }"),
                          craft_at({0, 900})}));
        auto& r = kind_as<RotatingLaser>(sim.named("rl"));
        float lower = c.lower_turns * TAU_F, upper = c.upper_turns * TAU_F;
        float step = std::fabs(c.angle_vel) / 30.0f;
        // Gives the beam time to come in first: from half a turn down to a quarter is pi/2, about
        // 47 frames at 1 rad/s.
        sim.steps(300);
        for (int i = 0; i < 100; ++i) {
            sim.step();
            // The hundredth on top of a step allows for float rounding. In the widest case a step
            // is 0.3 rad against a range of about 0.063.
            ASSERT_GE(r.angle, lower - step * 1.01f);
            ASSERT_LE(r.angle, upper + step * 1.01f);
        }
        EXPECT_EQ(std::fabs(r.angle_vel), std::fabs(c.angle_vel));
    }
}

TEST(AccelSpinner, IsHarmlessWhileOffThenSwingsOverTheCraft) {
    Sim sim(level_of({".{ .kind = .{ .accel_spinner = .{ .pos = " + xy(0, 0) + ", .angle = 0.05 } } }",
                      craft_at({200, 0})}));
    // Its beam swings over the craft's bearing after about 1.8 s, while it is
    // still off; it crosses again every 3.5 s or so, and one of those
    // crossings falls in an on phase.
    sim.steps(59);
    EXPECT_EQ(sim.player().health, 3);
    // Together with the first 59 frames this makes nearly 20 seconds, enough for several more
    // crossings.
    sim.steps(540);
    EXPECT_LT(sim.player().health, 3);
}

}  // namespace
