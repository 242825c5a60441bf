/*
 * Builds small levels from text, runs the player's drawing aids on them and checks the numbers
 * that come back. The forecast path is compared point by point with the flight it predicts, once
 * against the stepped world and once against a copy of the player moved through an unchanged
 * world. Two tests draw with a copy of the state taken beforehand and then compare, so a draw call
 * that writes to the world shows up. The last two check the arc that hints which way an orbit will
 * turn.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "draw/entities.hpp"
#include "draw/player_aids.hpp"
#include "draw_world.hpp"
#include "platform/platform.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/world_step.hpp"

namespace {

// std::to_string writes six decimals, so a random speed is rounded on its way into the level. This
// does no harm, since forecast and reference both start from the level as it was read back.
std::string spawn_moving(float vx, float vy) {
    return ".spawn = .{ .name = \"start\", .pos = .{ .x = 0, .y = 0 }, .vel = .{ .x = " + std::to_string(vx) +
           ", .y = " + std::to_string(vy) + " } }";
}

// The flags text is pasted straight after the closing brace of .b, so a non-empty one must begin
// with a comma, as in ", .deadly = true".
std::string wall(float ax, float ay, float bx, float by, const std::string& flags = "") {
    return ".wall = .{ .a = .{ .x = " + std::to_string(ax) + ", .y = " + std::to_string(ay) +
           " }, .b = .{ .x = " + std::to_string(bx) + ", .y = " + std::to_string(by) + " }" + flags + " }";
}

// A box the craft bounces around in, fast enough to hit several sides in
// the 100 frames of the forecast.
std::vector<std::string> bouncing_box() {
    // The walls close a box from -200 to 200 across and -150 to 150 down, with the start at its
    // middle.
    return {spawn_moving(900, -700), wall(-200, 150, 200, 150), wall(-200, -150, 200, -150),
            wall(-200, -150, -200, 150), wall(200, -150, 200, 150)};
}

// Takes the forecast once, then steps the real world and expects the player to be at the forecast
// point after each step.
TEST(TrajectoryPreview, IsThePathTheCraftFliesWhenTheMouseIsLetGo) {
    Save save;
    save.speed = 1.5f;
    DrawWorld d(level_with(bouncing_box()), save);
    // Fast forward too: the forecast uses the frame's own time step.
    d.world.input.fast_forward = true;
    // The forecast must be taken before the loop, because step_world moves the player it starts
    // from. Point 0 is the present position, so point i belongs to the state after i steps.
    const auto points = trajectory_points(d.world.player, d.world);
    EXPECT_EQ(points[0], d.world.player.pos);
    int bounces = 0;
    Vector2 last_vel = d.world.player.vel;
    for (int i = 1; i <= TRAJECTORY_STEPS; ++i) {
        step_world(d.world);
        SCOPED_TRACE(i);
        // The compare is exact, and ASSERT ends the test at the first difference, as one wrong
        // step would put the later ones off as well.
        ASSERT_EQ(points[static_cast<std::size_t>(i)], d.world.player.pos);
        // A negative dot product means the velocity turned by more than a right angle, so shallow
        // bounces go uncounted. From (900, -700), flipping x alone gives -810000 + 490000 =
        // -320000 and counts, while flipping y alone gives 320000 and does not.
        if (vec_dot(last_vel, d.world.player.vel) < 0.0f) ++bounces;
        last_vel = d.world.player.vel;
    }
    // Without this check the test would also pass on a flight that met no wall and so proved
    // nothing about bouncing.
    EXPECT_GE(bounces, 2) << "the box should have turned the craft round";
}

// The forecast searches only the walls gathered for it: over crowds of
// walls of every style (passable ones left out, deadly ones kept, some
// moving), among other entities, it must fly the very path the search of
// the whole entity list gives, to the last bit.
TEST(TrajectoryPreview, GatheredWallsFlyThePathOfTheWholeList) {
    // The fixed seed gives the same levels on each run of a build, so a failing round can be
    // repeated. The distributions may draw other numbers under another standard library.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<float> near(-900.0f, 900.0f);
    std::uniform_real_distribution<float> length(-300.0f, 300.0f);
    std::uniform_real_distribution<float> speed(-1500.0f, 1500.0f);
    // Both ends are included, so this range must match the six entries of styles below.
    std::uniform_int_distribution<int> style(0, 5);
    const char* styles[] = {"", ", .deadly = true, .block_movement = false", ", .block_movement = false",
                            ", .deadly = true", ", .block_orbit = true", ", .block_laser = false"};
    // A level gets one spawn, 60 walls and 15 coins (i = 0, 4, ... 56). Nine of the walls, at i =
    // 0, 7, ... 56, have equal x at both ends.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> entities = {spawn_moving(speed(rng), speed(rng))};
        for (int i = 0; i < 60; ++i) {
            const float ax = near(rng), ay = near(rng);
            const float bx = i % 7 == 0 ? ax : ax + length(rng);  // some upright
            entities.push_back(wall(ax, ay, bx, ay + length(rng), styles[style(rng)]));
            if (i % 4 == 0) entities.push_back(".coin = .{ .pos = .{ .x = " + std::to_string(ax) + ", .y = 0 } }");
        }
        DrawWorld d(level_with(entities));
        World& world = d.world;
        // Velocities are set on the built entities, since the level text above gives the walls
        // none. This has to come before the forecast, so that both paths see the same moving
        // walls.
        for (std::size_t i = 0; i < world.entities.size(); i += 9) world.entities[i].vel = {speed(rng), speed(rng)};

        const auto points = trajectory_points(world.player, world);
        // The reference flies a copy of the player and the world itself is not stepped, so both
        // calculations read the entities in the same state.
        Player sim = world.player;
        for (int i = 1; i <= TRAJECTORY_STEPS; ++i) {
            const Vector2 step = player_flight_step(sim, world, false);
            move_player_copy_step(sim, world, step, true);
            const Vector2 got = points[static_cast<std::size_t>(i)];
            // Comparing the bits is stricter than ==, which takes 0 and -0 as equal. The cast
            // compiles only while Vector2 is exactly 64 bits wide.
            ASSERT_TRUE(std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(sim.pos))
                << "round " << round << " step " << i << ": " << got.x << "," << got.y << " want " << sim.pos.x
                << "," << sim.pos.y;
        }
    }
}

// Runs the forecast through a deadly wall, both directly and by way of draw_player, and expects
// the real player to come out unhurt and unmoved.
TEST(TrajectoryPreview, HarmOnThePredictedPathChangesOnlyTheCopy) {
    Save save;
    save.show_anchors = true;
    save.show_trajectory_preview = true;
    // A deadly wall right ahead of the craft; the forecast flies through it.
    DrawWorld d(level_with({spawn_moving(600, 0), wall(100, -300, 100, 300, ", .deadly = true, .block_movement = false")}),
                save);
    // From here on the world is used through a const reference, so only calls that accept a const
    // World compile.
    const World& world = d.world;
    const Player before = world.player;
    const std::vector<Entity> entities_before = world.entities;

    const auto points = trajectory_points(world.player, world);
    // Shows that the path really gets past the wall at x = 100; a forecast that stopped short of
    // it would make the checks below pass for nothing.
    EXPECT_GT(points.back().x, 100.0f) << "the path should cross the deadly wall";
    platform::begin_mode_2d({{750, 500}, {0, 0}, 0, 1});
    draw_player(world.player, world);
    platform::end_mode_2d();

    EXPECT_EQ(world.player.health, before.health);
    EXPECT_EQ(world.player.hurt_time, before.hurt_time);
    EXPECT_EQ(world.player.pos, before.pos);
    EXPECT_EQ(world.player.vel, before.vel);
    EXPECT_TRUE(world.entities == entities_before);
}

// Drawing reads the World and changes nothing in it: every kind, with every
// aid shown and the craft tethered under a held mouse button.
TEST(SceneDrawing, LeavesTheWorldAsItWas) {
    Save save;
    save.show_anchors = true;
    save.show_trajectory_preview = true;
    save.enable_velocity_storage = true;
    // These two fragments are shared by the level entries below, so many of the entities lie on
    // top of each other. That is fine here, because the world is drawn and not stepped.
    const std::string p = ".pos = .{ .x = 300, .y = -100 }";
    const std::string ab = ".a = .{ .x = -300, .y = 50 }, .b = .{ .x = 300, .y = 60 }";
    DrawWorld d(level_with({
                    spawn_moving(200, -50),
                    wall(-400, 100, 400, 100, ", .block_orbit = true"),
                    wall(-400, -400, -400, 100, ", .titan_game_value = 1"),
                    ".anchor = .{ .pos = .{ .x = 150, .y = -150 } }",
                    ".anchor = .{ .pos = .{ .x = -150, .y = -150 }, .electron_tuner = true }",
                    ".coin = .{ " + p + " }",
                    ".gate = .{ " + ab + ", .one_way = true }",
                    ".hazard = .{ " + p + " }",
                    ".repair_station = .{ " + p + " }",
                    ".belt = .{ " + ab + ", .speed = 10, .spacing = 25 }",
                    ".launch_pad = .{ " + ab + ", .force = 900, .effects = .{} }",
                    ".laser = .{ " + p + ", .state = .{ .charge = 0.5 } }",
                    ".spinner = .{ " + p + ", .spin = 1, .state = .{ .shoot = 0.5 } }",
                    ".bomber = .{ " + p + " }",
                    ".bomb = .{ " + p + ", .target = .{ .x = 0, .y = 0 }, .delay = 2, .duration = 1 }",
                    ".chaser = .{ " + p + ", .path = .{ .{ .x = 0, .y = 0 }, .{ .x = 9000, .y = 0 } } }",
                    ".grace_tool = .{ " + p + " }",
                    ".rotating_laser = .{ " + p + ", .angle = 0.25 }",
                    ".interval_laser = .{ " + ab + ", .off_time = 1, .on_time = 2 }",
                    ".npc = .{ " + p + ", .who = .gen, .health = 1, .orbitable = true }",
                    ".malfunctioning_drone = .{ " + p +
                        ", .rect = .{ .x = 0, .y = 0, .width = 9, .height = 9 }, .path = .{ .{ .x = 2000, .y = 0 } } }",
                    ".goal_generator = .{ .rect = .{ .x = 0, .y = 0, .width = 90, .height = 90 }, .count = 3, "
                    ".generates = .{ .coin = 10 } }",
                    ".beta = .{ " + p +
                        ", .rect = .{ .x = 0, .y = 0, .width = 9, .height = 9 }, .left = .{ .offset = .{ .x = 1, .y = "
                        "2 }, .state = .{ .laser = .{ .time = 1, .angle = 2 } } } }",
                    ".electro_orb = .{ " + p + ", .safe_time = 1 }",
                    ".unstable_lightning = .{ " + p + ", .state = .{ .shoot = 0.2 } }",
                    ".gamma = .{ " + p + ", .enable_spinner = true, .time_till_dash = 0.5 }",
                    ".switch_laser = .{ .switch_pos = .{ .x = 0, .y = 0 }, .switch_radius = 30, " + ab +
                        ", .delay = 1, .duration = 2, .state = .{ .delay = 0.5 } }",
                    ".accel_spinner = .{ " + p + ", .on = true, .angle_vel = 1 }",
                    ".electro_orb_shooter = .{ " + p + ", .min_angle = 0, .max_angle = 0.5, .interval = 2, .speed = 300 }",
                    ".alpha = .{ " + p +
                        ", .spawn_rects = .{ .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = "
                        "1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = "
                        "1, .height = 1 } } }",
                    ".explosion_trap = .{ " + p + ", .time = 3.5 }",
                    ".asteroid = .{ " + p + " }",
                    ".vel_normalizer = .{ " + ab + ", .speed = 300 }",
                }),
                save);
    World& world = d.world;
    const Entity* anchor = nullptr;
    // The level holds two anchors, and this picks the one without the electron tuner. The pointer
    // stays usable because nothing is added to the entity list afterwards.
    for (const Entity& e : world.entities) {
        if (kind_tag(e) == EntityKind::Tag::anchor && !kind_as<Anchor>(e).electron_tuner) anchor = &e;
    }
    ASSERT_NE(anchor, nullptr);
    world.player.anchor_id = anchor->id;
    // The id must be set first, as this call works from it to tie the player to the anchor.
    resolve_player_anchor(world);
    world.player.stored_vel = {100, 0};
    // The same point as the chosen anchor's position in the level text.
    d.mouse.world_position = {150, -150};
    d.mouse.held_left = true;

    // The copies are taken after the setup above, so its own changes to the player do not count as
    // changes made by drawing.
    const std::vector<Entity> entities_before = world.entities;
    const Player player_before = world.player;
    platform::begin_mode_2d({{750, 500}, {0, 0}, 0, 0.8f});
    for (const Entity& e : world.entities) draw_entity(e, world);
    draw_player(world.player, world);
    platform::end_mode_2d();

    EXPECT_TRUE(world.entities == entities_before);
    EXPECT_EQ(world.player.pos, player_before.pos);
    EXPECT_EQ(world.player.vel, player_before.vel);
    EXPECT_EQ(world.player.stored_vel, player_before.stored_vel);
    EXPECT_EQ(world.player.health, player_before.health);
    EXPECT_EQ(world.player.tethered, player_before.tethered);
}

// One velocity and the arc it should give: sweep is the arc's size in radians, never negative
// here, and dir is its sign, -1 for counter-clockwise on screen.
struct HintCase {
    const char* what;
    Vector2 vel;
    float sweep;
    float dir;
};

TEST(OrbitHint, ArcFollowsTheVelocityAcrossTheBearing) {
    // An immovable anchor at the origin, the craft 100 to its right.
    DrawWorld d(level_with({START_AT_ORIGIN, ".anchor = .{ .pos = .{ .x = 0, .y = 0 } }"}));
    d.world.player.pos = {100, 0};
    // Relies on the anchor being the last entry of the level.
    const Entity& anchor = d.world.entities.back();
    // The expected sweep grows with the angle between velocity and bearing: 90 degrees gives a
    // half turn, 45 degrees a quarter turn and 0 nothing.
    const std::vector<HintCase> cases{
        // Up the screen, around the anchor: half a turn, counter-clockwise on screen.
        {"square to the bearing, up", {0, -200}, PI_F, -1.0f},
        {"square to the bearing, down", {0, 200}, PI_F, 1.0f},
        {"diagonal", {200, -200}, PI_F / 2.0f, -1.0f},
        // Straight away from or at the anchor: no arc, only the arrowhead
        // (a velocity along the bearing counts as a left turn).
        {"straight away", {300, 0}, 0.0f, -1.0f},
        {"straight at it", {-300, 0}, 0.0f, -1.0f},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        d.world.player.vel = c.vel;
        // The arc runs from start by sweep in the direction dir. For the first case start must be
        // PI / 2, since PI / 2 + PI / 2 * -1 = 0 puts the middle on the bearing.
        const OrbitHintArc arc = orbit_hint_arc(d.world.player, anchor);
        EXPECT_NEAR(arc.sweep, c.sweep, 1e-5);
        EXPECT_EQ(arc.dir, c.dir);
        // Centred on the craft's bearing (0 here), around the anchor's radius.
        EXPECT_NEAR(arc.start + arc.sweep / 2.0f * arc.dir, 0.0f, 1e-5);
        EXPECT_EQ(arc.centre, (Vector2{0, 0}));
        EXPECT_EQ(arc.radius, 12.0f + 24.0f);
    }
}

// Gives the anchor a velocity of its own and checks that the sweep follows the difference between
// the two velocities.
TEST(OrbitHint, AMovableBodyTurnsAboutTheCommonCentre) {
    // A light anchor that moves with the craft: only the relative velocity counts.
    DrawWorld d(level_with({START_AT_ORIGIN, ".anchor = .{ .pos = .{ .x = 0, .y = 0 }, .mass = 1 }"}));
    d.world.player.pos = {100, 0};
    Entity& anchor = d.world.entities.back();
    // Equal velocities leave a difference of zero, so there is no arc even though the craft itself
    // moves square to the bearing.
    anchor.vel = {0, -200};
    d.world.player.vel = {0, -200};
    EXPECT_NEAR(orbit_hint_arc(d.world.player, anchor).sweep, 0.0f, 1e-5);
    // The difference is now (0, -400), still square to the bearing. The sweep is PI just as for
    // (0, -200), so it depends on direction and not on speed.
    anchor.vel = {0, 200};
    EXPECT_NEAR(orbit_hint_arc(d.world.player, anchor).sweep, PI_F, 1e-5);
}

}  // namespace
