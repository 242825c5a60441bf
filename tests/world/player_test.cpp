#include <gtest/gtest.h>

#include <cmath>

#include "sim.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"

namespace {

std::string anchor(const std::string& name, float x, float y, const std::string& extra = "") {
    return ".{ .name = \"" + name + "\", .kind = .{ .anchor = .{ .pos = .{ .x = " + std::to_string(x) +
           ", .y = " + std::to_string(y) + " }" + extra + " } } }";
}

// A craft in space at `pos` with velocity `vel`, no gravity in play.
void place(Sim& sim, Vector2 pos, Vector2 vel) {
    Player& p = sim.player();
    p.pos = pos;
    p.vel = vel;
    p.in_space = true;
}

void tether_at(Sim& sim, Vector2 mouse) {
    sim.mouse.world_position = mouse;
    sim.mouse.press_left();
}

TEST(Tether, ChoiceOfTarget) {
    struct Case {
        const char* what;
        std::vector<std::string> level;
        bool show_anchors;
        std::optional<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"nothing orbitable", {".{ .kind = .{ .coin = .{ .pos = .{ .x = 0, .y = 0 } } } }"}, true, std::nullopt},
        {"the first of two equally near", {anchor("a", 10, 0), anchor("b", -10, 0)}, true, 0},
        {"the nearest, however far", {anchor("a", 1000, 0), anchor("b", 900, 0)}, true, 1},
        {"a laser that is not orbitable is skipped",
         {".{ .kind = .{ .laser = .{ .pos = .{ .x = 0, .y = 0 }, .orbitable = false } } }", anchor("b", 500, 0)}, true, 1},
        {"anchors hidden", {anchor("a", 10, 0)}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        Save save = test_save();
        save.show_anchors = c.show_anchors;
        Sim sim(level_of(c.level), save);
        place(sim, {0, 300}, {0, 0});
        tether_at(sim, {0, 0});
        sim.step();
        EXPECT_EQ(sim.player().anchor_id, c.expected) << c.what;
    }
}

// A press that finds nothing to tether ends the tether update for that frame:
// the release and the clearance tests are not made, so a tether to an entity
// that can no longer be chosen survives a press-and-release in one frame and a
// wall that now blocks it.
TEST(Tether, PressWithoutTargetSkipsReleaseAndClearance) {
    Sim sim(level_of({".{ .name = \"n\", .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark, .orbitable = true } } }",
                      ".{ .name = \"w\", .kind = .{ .wall = .{ .a = .{ .x = 50, .y = -500 }, .b = .{ .x = 50, .y = 500 }, .block_movement = false } } }"}));
    place(sim, {100, 0}, {0, 0});
    tether_at(sim, {0, 0});
    sim.step();
    ASSERT_EQ(sim.player().anchor_id, std::optional<std::uint16_t>(sim.named("n").id));
    kind_as<Npc>(sim.named("n")).orbitable = false;
    kind_as<Wall>(sim.named("w")).block_orbit = true;
    sim.mouse.pressed_left = true;
    sim.mouse.released_left = true;
    sim.step();
    EXPECT_EQ(sim.player().anchor_id, std::optional<std::uint16_t>(sim.named("n").id));
    // The next frame without a press makes the clearance test again.
    sim.step();
    EXPECT_FALSE(sim.player().anchor_id);
}

TEST(Tether, OrbitKeepsSpeedAndDistance) {
    Sim sim(level_of({anchor("a", 0, 0)}));
    place(sim, {100, 0}, {0, 300});
    tether_at(sim, {0, 0});
    for (int i = 0; i < 45; ++i) {
        sim.step();
        ASSERT_NEAR(distance(sim.player().pos, {0, 0}), 100.0f, 0.05f) << "frame " << i;
        ASSERT_NEAR(vec_length(sim.player().vel), 300.0f, 0.05f) << "frame " << i;
    }
    // An anchor of infinite mass is its own barycentre and is never pushed.
    EXPECT_EQ(sim.named("a").vel, (Vector2{0, 0}));
    EXPECT_EQ(*entity_position(sim.named("a")), (Vector2{0, 0}));
    // Letting go: the craft flies on along its tangent.
    sim.mouse.release_left();
    sim.step();
    EXPECT_FALSE(sim.player().anchor_id);
}

TEST(Tether, CloseToThePivotFliesStraightWithoutGravity) {
    Sim sim(level_of({anchor("a", 0, 0)}));
    Player& p = sim.player();
    p.pos = {30, 0};
    p.vel = {0, 300};
    tether_at(sim, {0, 0});
    sim.step();
    EXPECT_NEAR(p.pos.x, 30.0f, 1e-4);
    EXPECT_NEAR(p.pos.y, 10.0f, 1e-4);
    EXPECT_NEAR(p.vel.y, 300.0f, 1e-4);
}

TEST(Tether, WallWithBlockOrbitCutsTheTether) {
    Sim sim(level_of({anchor("a", 0, 0),
                      ".{ .kind = .{ .wall = .{ .a = .{ .x = 50, .y = -500 }, .b = .{ .x = 50, .y = 500 }, .block_orbit = true, .block_movement = false } } }"}));
    place(sim, {100, 0}, {0, 0});
    tether_at(sim, {0, 0});
    sim.step();
    EXPECT_FALSE(sim.player().anchor_id);
}

TEST(Tether, StoredVelocityReleasedPushesAThirdOfItOnMassThree) {
    Save save = test_save();
    save.enable_velocity_storage = true;
    Sim sim(level_of({anchor("a", 0, 0, ", .mass = 3")}), save);
    place(sim, {100, 0}, {0, 0});
    sim.player().stored_vel = {0, 90};
    tether_at(sim, {0, 0});
    sim.world.input.release_velocity = true;
    sim.step();
    EXPECT_NEAR(sim.named("a").vel.x, 0.0f, 1e-4);
    EXPECT_NEAR(sim.named("a").vel.y, -30.0f, 1e-4);
    EXPECT_EQ(sim.player().stored_vel, (Vector2{0, 0}));
}

TEST(Tether, StoringVelocityTakesEffectNextFrame) {
    Save save = test_save();
    save.enable_velocity_storage = true;
    Sim sim(level_of({}), save);
    place(sim, {0, 0}, {300, 0});
    sim.world.input.store_velocity = true;
    sim.step();
    EXPECT_NEAR(sim.player().pos.x, 10.0f, 1e-4);  // still this frame's step
    EXPECT_EQ(sim.player().vel, (Vector2{0, 0}));
    EXPECT_EQ(sim.player().stored_vel, (Vector2{300, 0}));
    sim.step();
    EXPECT_NEAR(sim.player().pos.x, 10.0f, 1e-4);
    sim.player().vel = {5, 0};
    sim.world.input.store_velocity = true;  // something stored: a second store does nothing
    sim.step();
    EXPECT_EQ(sim.player().stored_vel, (Vector2{300, 0}));
}

TEST(Tether, DistanceControlStopsAtTheRim) {
    Save save = test_save();
    save.enable_distance_control = true;
    // Anchor radius 12 + craft 24 + 10 units free.
    Sim sim(level_of({anchor("a", 0, 0)}), save);
    place(sim, {46, 0}, {0, 600});
    tether_at(sim, {0, 0});
    sim.world.input.down = true;
    sim.step();
    EXPECT_NEAR(distance(sim.player().pos, {0, 0}), 36.0f, 1e-3);
    // Outward: by the frame's travel.
    sim.world.input.down = false;
    sim.world.input.up = true;
    sim.mouse.held_left = true;
    sim.step();
    EXPECT_NEAR(distance(sim.player().pos, {0, 0}), 56.0f, 1e-2);
}

TEST(Craft, DamageProtectionAndFloor) {
    Player p;
    p.health = 2;
    take_player_damage(p);
    EXPECT_EQ(p.health, 1);
    take_player_damage(p);  // protected
    EXPECT_EQ(p.health, 1);
    p.hurt_time = 0;
    take_player_damage(p);
    p.hurt_time = 0;
    take_player_damage(p);  // never below 0
    EXPECT_EQ(p.health, 0);
}

TEST(Craft, HitsMoreThanASecondApartBothCount) {
    Sim sim(level_of({}));
    take_player_damage(sim.player());
    sim.steps(31);
    take_player_damage(sim.player());
    EXPECT_EQ(sim.player().health, 1);
}

TEST(Craft, RestsOnLandingAndJumps) {
    Sim sim(level_of({".{ .kind = .{ .wall = .{ .a = .{ .x = -500, .y = 100 }, .b = .{ .x = 500, .y = 100 } } } }"}));
    sim.player().landing = true;
    for (int i = 0; i < 60 && sim.player().landing; ++i) sim.step();
    ASSERT_FALSE(sim.player().landing);
    EXPECT_GT(sim.player().rest_time, 0.0f);
    EXPECT_NEAR(sim.player().pos.y, 70.0f, 1e-3);
    Vector2 resting = sim.player().pos;
    sim.steps(10);
    EXPECT_EQ(sim.player().pos, resting);
    sim.world.input.jump = true;
    sim.step();
    EXPECT_EQ(sim.player().rest_time, 0.0f);
    EXPECT_EQ(sim.player().vel.y, -180.0f);
    sim.step();  // the jump shows from the next frame
    EXPECT_LT(sim.player().pos.y, resting.y);
}

TEST(Craft, DefeatWhenHealthReachesZero) {
    Sim sim(level_of({}));
    sim.player().health = 0;
    sim.step();
    EXPECT_EQ(sim.world.outcome, Outcome::defeat);
}

// A game speed of 0 (or one that is no number) makes the time step 0; the
// spin rates that divide by it must not turn into NaN or infinity.
TEST(Craft, ZeroTimeStepKeepsEverythingFinite) {
    for (float speed : {0.0f, NAN, INFINITY, -1.0f}) {
        Save save = test_save();
        save.speed = speed;
        Sim sim(level_of({anchor("a", 0, 0), ".{ .kind = .{ .npc = .{ .pos = .{ .x = 300, .y = 0 }, .who = .ark, .grounded = false } } }"}), save);
        place(sim, {100, 0}, {0, 300});
        tether_at(sim, {0, 0});
        sim.steps(5);
        EXPECT_EQ(compute_time_step(sim.world), 0.0f);
        EXPECT_TRUE(std::isfinite(sim.player().pos.x) && std::isfinite(sim.player().pos.y));
        EXPECT_TRUE(std::isfinite(sim.player().spin_vel));
        EXPECT_TRUE(std::isfinite(sim.named("a").angle_vel));
    }
}

// A zero mass would divide the push by zero; such an entity holds still
// like an anchor of infinite mass.
TEST(Craft, ZeroMassAnchorNeverPutsNaNIntoPositions) {
    for (const char* mass : {"0", "-1", "nan"}) {
        Sim sim(level_of({anchor("a", 0, 0, std::string(", .mass = ") + mass)}));
        place(sim, {100, 0}, {0, 300});
        tether_at(sim, {0, 0});
        sim.world.save.enable_velocity_storage = true;
        sim.player().stored_vel = {50, 50};
        sim.world.input.release_velocity = true;
        sim.steps(10);
        Vector2 a = *entity_position(sim.named("a"));
        EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y)) << mass;
        EXPECT_TRUE(std::isfinite(sim.player().pos.x) && std::isfinite(sim.player().pos.y)) << mass;
        EXPECT_NEAR(distance(sim.player().pos, a), 100.0f, 0.5f) << mass;
    }
}

TEST(Geometry, LevelBoundsAroundTheCraftAlone) {
    Sim sim(level_of({}));
    sim.player().pos = {10, 20};
    EXPECT_EQ(level_bounds(sim.world), (Rectangle{10 - 74, 20 - 74, 148, 148}));
}

}  // namespace
