/*
 * Checks how bodies move through a level of walls, at two depths. Some tests hand one move
 * straight to move_with_collisions, move_player_step or the sweep and inspect the position,
 * velocity and hazard that come back; others step a whole simulation or update one entity and read
 * the state it leaves. The distances rest on shared numbers: a frame is 1/30 second, y grows
 * downward, and a wall that blocks without being deadly keeps a margin of 6 beyond the mover's
 * radius. Where the craft plays no part, tests park it far away so that it cannot disturb the
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"

namespace {

// Builds the level text of one wall. The extra text lands inside the wall's own braces right after
// .b, so it has to begin with a comma, while the name belongs to the entity around it.
std::string wall(float ax, float ay, float bx, float by, const std::string& extra = "",
                 const std::string& name = "") {
    auto n = [](float v) { return std::to_string(v); };
    std::string named = name.empty() ? "" : ".name = \"" + name + "\", ";
    return ".{ " + named + ".kind = .{ .wall = .{ .a = .{ .x = " + n(ax) + ", .y = " + n(ay) +
           " }, .b = .{ .x = " + n(bx) + ", .y = " + n(by) + " }" + extra + " } } }";
}

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST(Motion, TinyStepDoesNotMove) {
    // The wall is 0.2 from the centre, well inside the radius of 24, yet a step only about 0.32
    // long is dropped before any contact is reported.
    Sim sim(level_of({wall(-10, 0.2f, 10, 0.2f)}));
    auto r = move_with_collisions(sim.world, {nullptr, {0, 0}, {9, 0}, {0.3f, 0.1f}, 24, true});
    EXPECT_EQ(r.pos, (Vector2{0, 0}));
    EXPECT_EQ(r.vel, (Vector2{9, 0}));
    EXPECT_FALSE(r.collided);
}

TEST(Motion, CraftStopsAboveWallsByTheirMargin) {
    struct Case {
        const char* what;
        std::string extra;
        float expected_y;
        std::uint8_t health_after;
    };
    // Unhindered, the move would end at 300 + 400 = 700. The plain wall at 500 stops the centre at
    // 500 - 24 - 6 = 470; the deadly one lets the rim touch, at 500 - 24 = 476, and costs one
    // health.
    const Case cases[] = {
        {"blocking wall: radius plus margin 6", "", 470.0f, 3},
        {"deadly blocking wall: margin 0 and a hit", ", .deadly = true", 476.0f, 2},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({wall(-500, 500, 500, 500, c.extra)}));
        Player& p = sim.player();
        p.pos = {0, 300};
        p.vel = {0, 3000};
        move_player_step(p, sim.world, {0, 400}, false);
        EXPECT_NEAR(p.pos.y, c.expected_y, 1e-3) << c.what;
        EXPECT_EQ(p.pos.x, 0.0f) << c.what;
        EXPECT_EQ(p.health, c.health_after) << c.what;
    }
}

TEST(Motion, DeadlyWallWithoutBlockingIsPassedAndReported) {
    // The path crosses the wall at 500 and still runs its full 400 units. The wall shows up only
    // as the hazard pointer, which refers to the entity in the world's own list.
    Sim sim(level_of({wall(-500, 500, 500, 500, ", .block_movement = false, .deadly = true")}));
    auto r = move_with_collisions(sim.world, {nullptr, {0, 300}, {0, 0}, {0, 400}, 24, true});
    EXPECT_EQ(r.pos, (Vector2{0, 700}));
    EXPECT_FALSE(r.collided);
    ASSERT_NE(r.hazard, nullptr);
    EXPECT_EQ(r.hazard, &sim.world.entities[0]);
}

TEST(Motion, GrazingApproachStopsFarther) {
    // The sine of the approach is about 0.01, floored to 0.1: the contact lies
    // 24 + 6 / 0.1 = 84 units before the crossing, along the path.
    auto c = sweep_circle_against_segment({0, -5}, {1000, 5}, 24, {0, 0}, {1000, 0}, 6);
    // Asserted rather than expected, because a miss gives an empty result and the next line
    // dereferences it.
    ASSERT_TRUE(c);
    EXPECT_NEAR(distance(*c, {500, 0}), 84.0f, 1e-2);
    // Head on, the contact distance is radius + margin.
    auto d = sweep_circle_against_segment({0, -100}, {0, 100}, 24, {-50, 0}, {50, 0}, 6);
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->y, -30.0f, 1e-4);
}

TEST(Motion, RightAngleBounceReturnsAlongThePath) {
    Sim sim(level_of({wall(-500, 50, 500, 50)}));
    // With radius 0 only the margin of 6 counts, which puts the contact at 50 - 6 = 44. The unused
    // part of the move is spent on the way back, and the speed turns round without loss.
    auto r = move_with_collisions(sim.world, {nullptr, {0, 0}, {0, 600}, {0, 100}, 0, true});
    EXPECT_TRUE(r.collided);
    EXPECT_NEAR(r.pos.x, 0.0f, 1e-3);
    EXPECT_NEAR(r.pos.y, 44.0f - 56.0f, 1e-3);  // contact at 44, the other 56 units back
    EXPECT_NEAR(r.vel.x, 0.0f, 1e-3);
    EXPECT_NEAR(r.vel.y, -600.0f, 1e-3);
}

TEST(Motion, MovingWallAdvancesAndCarriesItsContact) {
    Sim sim(level_of({".{ .vel = .{ .x = 30, .y = 0 }, .kind = .{ .wall = .{ .a = .{ .x = 100, .y = -50 }, .b = .{ .x = 100, .y = 50 } } } }"}));
    sim.player().pos = {-1000, -1000};
    // The step has to come before the move below: it shifts the wall by 30 / 30 = 1 unit and so
    // creates the difference between where the wall stood and where it is.
    sim.step();
    const auto& w = kind_as<Wall>(sim.world.entities[0]);
    EXPECT_NEAR(w.a.x, 101.0f, 1e-4);
    EXPECT_NEAR(w.b.x, 101.0f, 1e-4);
    // Swept against where the wall stood, then carried by its unit of motion.
    auto r = move_with_collisions(sim.world, {nullptr, {0, 0}, {0, 0}, {200, 0}, 0, false});
    EXPECT_NEAR(r.pos.x, 95.0f, 1e-3);
}

TEST(Motion, DecelerationStopsAndKeepsSpin) {
    Sim sim(level_of({".{ .name = \"a\", .vel = .{ .x = 10, .y = 0 }, .angle_vel = 2, .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 }, .deceleration = 60 } } }",
                      ".{ .name = \"still\", .angle_vel = 2, .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 900 }, .deceleration = 60 } } }",
                      ".{ .name = \"alpha\", .vel = .{ .x = 100, .y = 0 }, .kind = .{ .alpha = .{ .pos = .{ .x = 5000, .y = 0 }, .spawn_rects = .{ .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 } } } } }"}));
    sim.player().pos = {-1000, -1000};
    // A deceleration of 60 takes 60 / 30 = 2 off the speed each frame, and the fifth frame ends at
    // exactly rest, not in reverse.
    const float expected[] = {8, 6, 4, 2, 0};
    for (float speed : expected) {
        sim.step();
        EXPECT_NEAR(vec_length(sim.named("a").vel), speed, 1e-3);
    }
    // The alpha's text gives no deceleration, yet it loses 10 units per second every second: five
    // frames take 1.67 off 100.
    EXPECT_NEAR(sim.named("alpha").vel.x, 100.0f - 5 * 10.0f / 30.0f, 1e-3);
    // Deceleration acts on the velocity alone, so an entity that has only spin keeps turning at 2.
    EXPECT_FLOAT_EQ(sim.named("still").angle_vel, 2.0f);
}

TEST(Motion, LandingNpcStandsOnContact) {
    Sim sim(level_of({wall(-500, 500, 500, 500),
                      ".{ .name = \"n\", .landing = true, .angle = 1, .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 400 }, .who = .ark, .grounded = false, .orbitable = true } } }"}));
    sim.player().pos = {-1000, -1000};
    // The level text itself sets landing, so no action is needed. The limit of 60 frames turns an
    // npc that never lands into a failed check instead of an endless loop.
    for (int i = 0; i < 60 && sim.named("n").landing; ++i) sim.step();
    Entity& n = sim.named("n");
    EXPECT_FALSE(n.landing);
    EXPECT_EQ(n.vel, (Vector2{0, 0}));
    EXPECT_EQ(n.angle, 0.0f);
    EXPECT_TRUE(kind_as<Npc>(n).grounded);
    EXPECT_FALSE(is_orbitable(n));
}

TEST(Motion, GoalWallCountsAndConsumesThrownEntities) {
    Sim sim(level_of({wall(-500, 100, 500, 100, ", .titan_game_value = 1, .hits = 254", "goal"),
                      ".{ .name = \"a\", .vel = .{ .x = 0, .y = 3000 }, .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 } } } }",
                      ".{ .name = \"b\", .vel = .{ .x = 0, .y = 3000 }, .kind = .{ .anchor = .{ .pos = .{ .x = 50, .y = 0 } } } }"}));
    sim.player().pos = {-1000, -1000};
    auto& w = kind_as<Wall>(sim.world.entities[0]);
    // One frame at 3000 units per second covers 100 units, enough to reach the wall at y = 100 in
    // this single update.
    update_entity_motion(sim.named("a"), sim.world);
    EXPECT_TRUE(sim.named("a").dead);
    EXPECT_EQ(w.hits, 255);
    update_entity_motion(sim.named("b"), sim.world);
    EXPECT_EQ(w.hits, 255);  // held at the top instead of wrapping to 0
}

// A craft held inside the contact distance of two walls makes no progress;
// the move must still end, with a position that is a number.
TEST(Motion, WedgedCraftCannotHangTheMove) {
    Sim sim(level_of({wall(-500, -10, 500, -10), wall(-500, 10, 500, 10)}));
    // The centre has 10 units to either wall but needs 24 + 6 = 30, so no position between them
    // satisfies both.
    auto r = move_with_collisions(sim.world, {nullptr, {0, 0}, {0, 600}, {0, 20}, 24, true});
    EXPECT_TRUE(r.collided);
    EXPECT_TRUE(finite(r.pos));
    EXPECT_TRUE(finite(r.vel));
}

TEST(Motion, NoNumberVelocityLeavesTheMoverInPlace) {
    Sim sim(level_of({".{ .name = \"a\", .vel = .{ .x = nan, .y = 0 }, .kind = .{ .anchor = .{ .pos = .{ .x = 5, .y = 5 } } } }"}));
    sim.steps(3);
    EXPECT_EQ(*entity_position(sim.named("a")), (Vector2{5, 5}));
    // The velocity has to become a number as well; keeping the position alone would leave the NaN
    // to spoil later frames.
    EXPECT_TRUE(finite(sim.named("a").vel));
}

// Velocities a level can write that are no number, or so large that the
// next position passes the largest float: walls and bodies stay where they
// are instead of carrying NaN or infinity into their positions.
TEST(Motion, NoVelocityPushesPositionsOutOfTheNumbers) {
    const float big = 3.4e38f;  // one frame at 3e38 units/s passes the largest float
    const float fast = 3.0e38f;
    Sim sim(level_of({".{ .name = \"nan wall\", .vel = .{ .x = nan, .y = 0 }, .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 10, .y = 0 } } } }",
                      ".{ .name = \"far wall\", .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 50 }, .b = .{ .x = 10, .y = 50 } } } }",
                      ".{ .name = \"far anchor\", .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 } } } }"}));
    sim.player().pos = {-9000, -9000};
    auto& far_wall = kind_as<Wall>(sim.named("far wall"));
    // Positions are raised after loading, near the top of the float range, so that a single
    // frame's 3e38 / 30 = 1e37 more would overflow.
    far_wall.a.x = far_wall.b.x = big;
    sim.named("far wall").vel = {fast, 0};
    kind_as<Anchor>(sim.named("far anchor")).pos = {big, 0};
    sim.named("far anchor").vel = {fast, 0};
    Player& p = sim.player();
    // The walls and the anchor run first with the craft far off; the craft gets its own huge
    // position and speed afterwards, for three more steps.
    sim.steps(3);
    p.pos = {big, 0};
    p.vel = {fast, 0};
    p.in_space = true;
    sim.steps(3);
    const auto& nan_wall = kind_as<Wall>(sim.named("nan wall"));
    // Exact equality also catches NaN, since NaN compares unequal to everything.
    EXPECT_EQ(nan_wall.a, (Vector2{0, 0}));
    EXPECT_EQ(nan_wall.b, (Vector2{10, 0}));
    EXPECT_EQ(far_wall.a, (Vector2{big, 50}));
    EXPECT_EQ(far_wall.b, (Vector2{big, 50}));
    EXPECT_EQ(*entity_position(sim.named("far anchor")), (Vector2{big, 0}));
    EXPECT_EQ(p.pos, (Vector2{big, 0}));
}

TEST(Motion, PredictionsFollowTheMotion) {
    Sim sim(level_of({".{ .name = \"a\", .vel = .{ .x = 30, .y = 0 }, .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 } } } }"}));
    EXPECT_NEAR(predict_entity_position(sim.named("a"), sim.world, 1.0f).x, 30.0f, 1e-3);
    EXPECT_EQ(entity_position(sim.named("a"))->x, 0.0f);  // the entity itself stays
    // The prediction works from a copy, so the simulated craft keeps its state; being in space,
    // the copy flies straight: 60 * 0.5 = 30.
    Player copy = sim.player();
    copy.pos = {0, 0};
    copy.vel = {60, 0};
    copy.in_space = true;
    EXPECT_NEAR(predict_player_position(copy, sim.world, 0.5f).x, 30.0f, 1e-3);
    // A negative time predicts no motion and gives back the starting position.
    EXPECT_EQ(predict_player_position(copy, sim.world, -1.0f).x, 0.0f);
}

}  // namespace

namespace {

// What a deadly wall does to the entities driven into it, by kind.
TEST(Motion, DeadlyWallsHurtByKind) {
    struct Case {
        std::string kind;
        std::string extra;
        bool dead;
        int health;  // -1: the kind has none
    };
    const Case cases[] = {
        {".{ .laser = .{ .pos = .{ .x = 0, .y = 0 } } }", "", true, -1},
        {".{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark, .health = 2 } }", "", false, 1},
        {".{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark, .health = 0 } }", "", true, 0},
        {".{ .gamma = .{ .pos = .{ .x = 0, .y = 0 } } }", ", .invincible = true", false, 6},
        {".{ .beta = .{ .pos = .{ .x = 0, .y = 0 }, .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .health = 1 } }", "", true, 0},
    };
    // At 9000 units per second one update covers 300 units, just the distance to the wall, so the
    // first call already makes contact. The npc with health 2 must end at 1 after both calls: the
    // second takes nothing more.
    for (const auto& c : cases) {
        Sim sim(level_of({".{ .kind = .{ .wall = .{ .a = .{ .x = -5000, .y = 300 }, .b = .{ .x = 5000, .y = 300 }, .deadly = true } } }",
                          ".{ .name = \"e\", .vel = .{ .x = 0, .y = 9000 }" + c.extra + ", .kind = " + c.kind + " }"}));
        sim.player().pos = {-9000, -9000};
        Entity& e = sim.named("e");
        update_entity_motion(e, sim.world);
        update_entity_motion(e, sim.world);  // a second touch in the protection time
        EXPECT_EQ(e.dead, c.dead) << c.kind;
        int health = -1;
        if (e.kind.tag() == EntityKind::Tag::npc) health = kind_as<Npc>(e).health;
        if (e.kind.tag() == EntityKind::Tag::gamma) health = kind_as<Gamma>(e).health;
        if (e.kind.tag() == EntityKind::Tag::beta) health = kind_as<Beta>(e).health;
        EXPECT_EQ(health, c.health) << c.kind;
    }
}

}  // namespace
