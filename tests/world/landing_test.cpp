/*
 * Starts landings in small simulated levels and checks the velocity, spin and facing they set at
 * once; some tests then step the simulation until the body stands. The fall time follows from
 * height and gravity, and the sideways speed is whatever covers the distance to the target x in
 * that time. y grows downward and a frame lasts 1/30 second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim.hpp"
#include "world/actions.hpp"
#include "world/landing.hpp"

namespace {

// The line lies at y = 330, but a body of radius 24 stops a margin of 6 short of it, so its centre
// comes to rest at 330 - 30 = 300.
const std::string FLOOR = ".{ .kind = .{ .wall = .{ .a = .{ .x = -1000, .y = 330 }, .b = .{ .x = 1000, .y = 330 } } } }";

TEST(Landing, AimsTheFallAtX) {
    Sim sim(level_of({FLOOR}));
    Player& p = sim.player();
    p.spin_angle = 1.0f;
    land_player(sim.world, 90.0f);
    EXPECT_TRUE(p.landing);
    // Speed grows before position in each frame, so t frames fall t * (t + 1) / 6 units; 300 units
    // give t = 41.9, and 90 / 41.9 * 30 = 64.4.
    EXPECT_NEAR(p.vel.x, 64.4f, 0.05f);
    // f = 300, g = 1/3: about 41.9 frames to turn upright.
    EXPECT_NEAR(p.spin_vel, -1.0f / 41.9f * 30.0f, 0.01f);
    for (int i = 0; i < 60 && p.landing; ++i) sim.step();
    EXPECT_FALSE(p.landing);
    EXPECT_NEAR(p.pos.x, 90.0f, 2.0f);
    EXPECT_NEAR(p.pos.y, 300.0f, 0.5f);  // a slanted arrival stands a little higher
    EXPECT_GT(p.rest_time, 0.0f);
}

TEST(Landing, Cases) {
    struct Case {
        const char* what;
        std::vector<std::string> level;
        Vector2 pos, vel;
        float rest_time;
        bool landing;
        Vector2 vel_after;
    };
    // In the last case the floor is 20 below the centre, less than the 30 a standing craft needs,
    // so no fall is left to aim and the sideways 40 stays.
    const Case cases[] = {
        {"resting: nothing happens", {FLOOR}, {0, 300}, {5, 5}, 0.1f, false, {5, 5}},
        {"no wall below: straight down", {}, {0, 0}, {40, -50}, 0, true, {0, 0}},
        {"surface at the craft's feet: only the upward speed goes", {FLOOR}, {0, 310}, {40, -50}, 0, true, {40, 0}},
    };
    for (const auto& c : cases) {
        Sim sim(level_of(c.level));
        Player& p = sim.player();
        p.pos = c.pos;
        p.vel = c.vel;
        p.spin_vel = 0.0f;
        p.rest_time = c.rest_time;
        run_action(Action(LandAction{30.0f}), sim.world);
        EXPECT_EQ(p.landing, c.landing) << c.what;
        EXPECT_EQ(p.vel, c.vel_after) << c.what;
        EXPECT_EQ(p.spin_vel, 0.0f) << c.what;
    }
}

TEST(Landing, FacesTheNearestCharacterButNotTheSpeaker) {
    Sim sim(level_of({FLOOR,
                      ".{ .kind = .{ .npc = .{ .pos = .{ .x = 100, .y = 300 }, .who = .speaker } } }",
                      ".{ .kind = .{ .npc = .{ .pos = .{ .x = -200, .y = 300 }, .who = .ark } } }"}));
    // The speaker at 100 is nearer than the ark at -200 but is passed over; starting with the flip
    // set makes the turn left visible.
    sim.player().flip = true;
    land_player(sim.world, 90.0f);
    EXPECT_FALSE(sim.player().flip);
}

// Without gravity there is no fall time to aim with; a craft that already
// falls arrives at its own speed, one at rest keeps its course. Either way
// nothing turns into NaN or infinity.
TEST(Landing, ZeroGravityKeepsNumbersFinite) {
    for (float vy : {0.0f, 30.0f}) {
        Sim sim(level_of({FLOOR}));
        Player& p = sim.player();
        p.gravity = Gravity{Vector2{0, 0}};
        p.vel = {7, vy};
        land_player(sim.world, 90.0f);
        EXPECT_TRUE(std::isfinite(p.vel.x) && std::isfinite(p.vel.y)) << vy;
        EXPECT_TRUE(std::isfinite(p.spin_vel)) << vy;
        if (vy > 0) {
            // 30 units per second is 1 unit a frame, so the fall takes 300 frames and 90 units
            // across need 9 units per second.
            EXPECT_NEAR(p.vel.x, 90.0f / (300.0f / 1.0f) * 30.0f, 1e-3);
        }
        sim.steps(20);
        EXPECT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y)) << vy;
    }
}

TEST(Landing, EntitiesThatCanFall) {
    Sim sim(level_of({FLOOR,
                      ".{ .name = \"n\", .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark, .grounded = false } } }",
                      ".{ .name = \"g\", .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark } } }"}));
    sim.player().pos = {-900, -900};
    run_action(Action(LandEntityAction{"n", 50.0f}), sim.world);
    run_action(Action(LandEntityAction{"g", 50.0f}), sim.world);
    EXPECT_TRUE(sim.named("n").landing);
    EXPECT_GT(sim.named("n").vel.x, 0.0f);
    EXPECT_FALSE(sim.named("g").landing);  // a grounded npc does not fall
    for (int i = 0; i < 90 && sim.named("n").landing; ++i) sim.step();
    EXPECT_FALSE(sim.named("n").landing);
    EXPECT_NEAR(entity_position(sim.named("n"))->x, 50.0f, 3.0f);
}

}  // namespace
