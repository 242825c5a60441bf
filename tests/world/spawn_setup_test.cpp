/*
 * Checks the state of a world right after it is built: where the craft is placed, how groups shift
 * their contents, and which fields the spawn set-up fills in or overwrites. Each test writes a
 * level as text, lets the Sim constructor parse and spawn it, and reads the result back by name
 * or, for children such as gates and belt items, by parent_id. No test here steps the simulation,
 * so positions and velocities can be compared exactly with the level's numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim.hpp"
#include "world/geometry.hpp"
#include "world/spawn_setup.hpp"

namespace {

// The text in extra lands inside the spawn's own braces, straight after pos, so it has to begin
// with a comma, as in ", .grounded = true".
std::string spawn_point(const std::string& name, float x, float y, const std::string& extra = "") {
    return ".{ .kind = .{ .spawn = .{ .name = \"" + name + "\", .pos = .{ .x = " + std::to_string(x) +
           ", .y = " + std::to_string(y) + " }" + extra + " } } }";
}

TEST(SpawnPoints, WhichOnePlacesTheCraft) {
    struct Case {
        const char* what;
        std::optional<std::string> simulation;
        Vector2 expected;
    };
    // Four points share the level, at x = 10, 20, 30 and 40. The save asks for "start", which both
    // 10 and 30 carry, so 30 wins; by name alone the simulation case would give 30 as well, and
    // its 40 shows that the name is ignored there.
    const Case cases[] = {
        {"the later of two named like the save's spawn", std::nullopt, {30, 0}},
        {"in a simulation the last of any name", "test", {40, 0}},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({spawn_point("start", 10, 0), spawn_point("other", 20, 0),
                          spawn_point("start", 30, 0), spawn_point("else", 40, 0)}));
        // Loads the same level text again under the name "test", this time as a simulation, so the
        // craft is placed a second time by the other rule.
        if (c.simulation) replace_level_named(sim.world, c.simulation);
        EXPECT_EQ(sim.player().pos, c.expected) << c.what;
        EXPECT_TRUE(sim.world.entities.empty()) << c.what;  // spawn points leave outside the preview
    }
}

TEST(SpawnPoints, GroundedInSpaceFlippedAndInThePreview) {
    Sim sim(level_of({spawn_point("start", 100, 500,
                                  ", .vel = .{ .x = 3, .y = 4 }, .grounded = true, .in_space = true, .flip = true")}),
            test_save(), true);
    const Player& p = sim.world.player;
    // A grounded point marks the ground, not the craft's centre: y grows downwards, so 500 - 31.5
    // = 468.5 puts the craft above it. The ungrounded points of the test before place the craft
    // exactly on their pos.
    EXPECT_EQ(p.pos, (Vector2{100, 468.5f}));
    // Were prev_pos left at an older place, the craft would seem to have travelled there from it
    // before the first frame.
    EXPECT_EQ(p.prev_pos, p.pos);
    EXPECT_NEAR(p.rest_time, 1.0f / 30.0f, 1e-7);
    EXPECT_EQ(p.vel, (Vector2{3, 4}));
    EXPECT_TRUE(p.in_space);
    EXPECT_TRUE(p.flip);
    EXPECT_EQ(sim.world.camera.zoom_to, 0.5f);
    EXPECT_EQ(sim.world.camera.zoom_blend, 1.0f);
    EXPECT_EQ(sim.world.entities.size(), 1u);  // the preview keeps and draws it
}

// The outer group shifts by (50, 0) and the one nested in it by a further (10, 0). The contents
// cover the different places where a position can hide: wall ends, a trigger's condition, an
// entity inside a trigger's effect, a zone's landings and a group within a group.
TEST(Groups, TranslateTheirContents) {
    Sim sim(level_of({
        ".{ .kind = .{ .group = .{ .pos = .{ .x = 50, .y = 0 }, .contents = .{ "
        ".{ .name = \"w\", .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 10, .y = 0 } } } }, "
        ".{ .name = \"t\", .kind = .{ .trigger = .{ .repeatable = true, .conditions = .{ .{ .player_in_rect = .{ .x = 0, .y = 0, .width = 20, .height = 20 } } }, "
        "   .effects = .{ .{ .spawn = .{ .name = \"spawned\", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 2 } } } } } } } } }, "
        ".{ .name = \"b\", .kind = .{ .bomb = .{ .pos = .{ .x = 0, .y = 0 }, .target = .{ .x = 0, .y = 300 }, .delay = 1, .duration = 1 } } }, "
        ".{ .name = \"z\", .kind = .{ .talk_zone = .{ .rect = .{ .x = 0, .y = 0, .width = 5, .height = 5 }, .name = \"n\", .landings = .{ 1, 2 }, .script = .new_game, .conditions = .{} } } }, "
        ".{ .kind = .{ .group = .{ .pos = .{ .x = 10, .y = 0 }, .contents = .{ "
        "   .{ .name = \"c\", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 1 } } } } } } } } } } } }"}));
    sim.player().pos = {-1000, -1000};
    const auto& w = kind_as<Wall>(sim.named("w"));
    EXPECT_EQ(w.a, (Vector2{50, 0}));
    EXPECT_EQ(w.b, (Vector2{60, 0}));
    const auto& t = kind_as<Trigger>(sim.named("t"));
    EXPECT_EQ(union_field<PlayerInRectCondition>(t.conditions[0]).rect, (Rectangle{50, 0, 20, 20}));
    // The coin is not in the world yet, only held by the trigger's spawn effect, and still moves
    // with the group: 1 + 50 = 51.
    EXPECT_EQ(*entity_position(*union_field<SpawnAction>(t.effects[0]).entity), (Vector2{51, 2}));
    EXPECT_EQ(kind_as<Bomb>(sim.named("b")).pos, (Vector2{50, 0}));
    // Only the bomb's own pos is shifted; its target keeps the level's coordinates.
    EXPECT_EQ(kind_as<Bomb>(sim.named("b")).target, (Vector2{0, 300}));
    const auto& z = kind_as<TalkZone>(sim.named("z"));
    EXPECT_EQ(z.rect, (Rectangle{50, 0, 5, 5}));
    // Landings are x coordinates, so they take the group's x offset: 1 and 2 become 51 and 52.
    EXPECT_EQ(z.landings, (FloatPair{51, 52}));
    // Both offsets add up: 1 + 10 + 50 = 61.
    EXPECT_EQ(*entity_position(sim.named("c")), (Vector2{61, 1}));
    EXPECT_GT(sim.named("c").id, sim.named("z").id);  // two spawn passes later
}

// One entity for each rule, all in one level. Where the level gives a value that the set-up must
// replace, the text holds a deliberately different one, such as orig_count = 1 beside count = 5,
// so that a skipped set-up shows.
TEST(SpawnSetUp, EveryKindWithASetUp) {
    Sim sim(level_of({
        ".{ .name = \"rl\", .kind = .{ .rotating_laser = .{ .pos = .{ .x = 0, .y = 0 }, .angle = 0.5, .angle_bounds = .{ 0.25, -0.25 } } } }",
        ".{ .name = \"as\", .kind = .{ .accel_spinner = .{ .pos = .{ .x = 0, .y = 0 }, .angle = 0.25 } } }",
        ".{ .name = \"os\", .kind = .{ .electro_orb_shooter = .{ .pos = .{ .x = 0, .y = 0 }, .min_angle = 0.5, .max_angle = 1, .interval = 1, .speed = 1 } } }",
        ".{ .name = \"ch\", .kind = .{ .chaser = .{ .pos = .{ .x = 7, .y = 8 } } } }",
        ".{ .name = \"gg\", .kind = .{ .goal_generator = .{ .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .count = 5, .orig_count = 1, .generates = .{ .coin = 1 } } } }",
        ".{ .name = \"ga\", .kind = .{ .gamma = .{ .pos = .{ .x = 3, .y = 4 }, .spinner = .{ .pos = .{ .x = 100, .y = 100 }, .angle = 2, .spin = 3 } } } }",
        ".{ .name = \"dr\", .kind = .{ .malfunctioning_drone = .{ .pos = .{ .x = 0, .y = 0 }, .rect = .{ .x = 10, .y = 20, .width = 30, .height = 40 } } } }",
        ".{ .name = \"bomb\", .kind = .{ .bomb = .{ .pos = .{ .x = 0, .y = 0 }, .target = .{ .x = 3000, .y = 0 }, .delay = 1, .duration = 1 } } }",
        ".{ .name = \"slow\", .kind = .{ .bomb = .{ .pos = .{ .x = 0, .y = 0 }, .target = .{ .x = 300, .y = 0 }, .delay = 2, .duration = 1 } } }",
        ".{ .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 500 }, .who = .silica } } }",
        ".{ .name = \"ast\", .kind = .{ .asteroid = .{ .pos = .{ .x = 0, .y = 0 } } } }",
        ".{ .name = \"trap\", .kind = .{ .explosion_trap = .{ .pos = .{ .x = 0, .y = 0 } } } }",
    }));
    // Level texts give these angles in turns and the world keeps radians, so 0.5 becomes half of
    // TAU_F. Converting twice would scale them by TAU_F again.
    EXPECT_FLOAT_EQ(kind_as<RotatingLaser>(sim.named("rl")).angle, 0.5f * TAU_F);
    EXPECT_EQ(kind_as<RotatingLaser>(sim.named("rl")).angle_bounds, (FloatPair{0.25f * TAU_F, -0.25f * TAU_F}));
    EXPECT_FLOAT_EQ(kind_as<AccelSpinner>(sim.named("as")).angle, 0.25f * TAU_F);
    EXPECT_FLOAT_EQ(kind_as<ElectroOrbShooter>(sim.named("os")).min_angle, 0.5f * TAU_F);
    EXPECT_FLOAT_EQ(kind_as<ElectroOrbShooter>(sim.named("os")).max_angle, TAU_F);
    EXPECT_EQ(kind_as<Chaser>(sim.named("ch")).prev_pos, (Vector2{7, 8}));
    EXPECT_EQ(kind_as<GoalGenerator>(sim.named("gg")).orig_count, 5);
    // Gamma's spinner takes gamma's own position and starts from rest: the level's (100, 100),
    // angle 2 and spin 3 are all discarded.
    const auto& sp = kind_as<Gamma>(sim.named("ga")).spinner;
    EXPECT_EQ(sp.pos, (Vector2{3, 4}));
    EXPECT_EQ(sp.angle, 0.0f);
    EXPECT_EQ(sp.spin, 0.0f);
    const auto& route = kind_as<MalfunctioningDrone>(sim.named("dr")).path;
    // The size is asserted first because the loop below would pass on an empty route.
    ASSERT_EQ(route.size(), 60u);
    for (auto p : route) EXPECT_TRUE(point_in_rect({10, 20, 30, 40}, p));
    // Covering 3000 in a delay of 1 would need a speed of 3000. With the speed held at 500 the
    // delay is stretched to 3000 / 500 = 6, so the bomb still arrives as its delay ends.
    EXPECT_EQ(sim.named("bomb").vel, (Vector2{500, 0}));  // capped at 500
    EXPECT_FLOAT_EQ(kind_as<Bomb>(sim.named("bomb")).delay, 6.0f);
    // 300 in 2 seconds is 150, below the cap, so the delay stays as written.
    EXPECT_EQ(sim.named("slow").vel, (Vector2{150, 0}));
    EXPECT_FLOAT_EQ(kind_as<Bomb>(sim.named("slow")).delay, 2.0f);
    // An unnamed npc takes its character's name and stands on its feet.
    EXPECT_EQ(kind_as<Npc>(sim.named("Silica")).pos, (Vector2{0, 500 - 53 + 14}));
    float spin = sim.named("ast").angle_vel;
    EXPECT_GE(spin, 0.0f);
    EXPECT_LT(spin, 1.0f);
    // The trap's gates have no names to look up; they are found through parent_id, which holds the
    // id of the entity that made them.
    int gates = 0;
    for (const auto& e : sim.world.entities) {
        if (e.kind.tag() == EntityKind::Tag::gate && e.parent_id == sim.named("trap").id) ++gates;
    }
    EXPECT_EQ(gates, 4);
}

// Both Sims start from the harness's fixed seed and must agree; the third world differs from them
// only in its seed, 999.
TEST(SpawnSetUp, AsteroidSpinComesFromTheSeed) {
    const std::string level = level_of({".{ .name = \"ast\", .kind = .{ .asteroid = .{ .pos = .{ .x = 0, .y = 0 } } } }"});
    Sim a(level);
    Sim b(level);
    EXPECT_EQ(a.named("ast").angle_vel, b.named("ast").angle_vel);
    // Built without a Sim, as the harness offers no way to choose a seed. It borrows a's services
    // and so reads the same level, where the asteroid is the only entity and hence entities[0].
    World c = start_world_from_save(test_save(), false, a.world.services, 999);
    EXPECT_NE(c.entities[0].angle_vel, a.named("ast").angle_vel);
}

TEST(SpawnSetUp, CameraRoomsAndGravitySwitchersTheCraftStartsIn) {
    Sim sim(level_of({spawn_point("start", 50, 50),
                      ".{ .name = \"room\", .kind = .{ .camera_room = .{ .view = .{ .x = 0, .y = 0, .width = 3000, .height = 1000 } } } }",
                      ".{ .kind = .{ .gravity_switcher = .{ .zone = .{ .x = 0, .y = 0, .width = 100, .height = 100 }, .gravity = .{ .dir = .{ .x = 0, .y = -300 } } } } }"}));
    const auto& room = kind_as<CameraRoom>(sim.named("room"));
    // The level gives the room no trigger, so the view serves as one.
    EXPECT_EQ(room.trigger, room.view);
    EXPECT_EQ(sim.world.camera.room, room.view);
    // The craft starts at (50, 50), inside both the room and the switcher's zone. Room, blend and
    // gravity must therefore be in force at once, without waiting for a frame in which it enters
    // them.
    EXPECT_EQ(sim.world.camera.room_blend, 1.0f);
    EXPECT_EQ(sim.world.camera.zoom_to, 0.5f);
    EXPECT_EQ(sim.world.player.gravity, (Gravity{Vector2{0, -300}}));
    EXPECT_EQ(sim.world.camera.gravity, (Gravity{Vector2{0, -300}}));
}

TEST(SpawnSetUp, BeltsPlaceTheirItems) {
    Sim sim(level_of({".{ .name = \"belt\", .kind = .{ .belt = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 100, .y = 0 }, .speed = 10, .spacing = 30, .offset = -20, .spawns = .hazard } } }"}));
    std::vector<float> xs;
    for (const auto& e : sim.world.entities) {
        if (e.parent_id == sim.named("belt").id) {
            xs.push_back(entity_position(e)->x);
            EXPECT_EQ(e.vel, (Vector2{10, 0}));
        }
    }
    // Items are laid out from the offset in steps of the spacing: -20, 10, 40, 70, 100. The one at
    // -20 lies before a and the one at 100 falls on b, so neither is made. The comparison also
    // fixes the order in which they join the world.
    EXPECT_EQ(xs, (std::vector<float>{10, 40, 70}));
}

// Level data that would make the set-up loop for ever: a belt whose spacing
// cannot advance, a titan game without free goal walls.
TEST(SpawnSetUp, HostileLevelsCannotHangTheSpawnPass) {
    // The constructor runs the whole set-up, so merely getting past this statement is part of the
    // test. At this spacing the tiny belt would ask for about 1000000 / 0.000001 = 10^12 items.
    Sim sim(level_of({
        ".{ .name = \"tiny\", .kind = .{ .belt = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1000000, .y = 0 }, .speed = 1, .spacing = 0.000001 } } }",
        ".{ .name = \"neg\", .kind = .{ .belt = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 100, .y = 0 }, .speed = 1, .spacing = -5 } } }",
        ".{ .name = \"game\", .kind = .{ .titan_game = .{ .rect = .{ .x = 0, .y = 0, .width = 10, .height = 10 }, .goal_names = .{ \"nowhere\" } } } }",
        ".{ .name = \"game2\", .kind = .{ .titan_game = .{ .rect = .{ .x = 0, .y = 0, .width = 10, .height = 10 }, .goal_names = .{} } } }",
    }));
    int tiny = 0, neg = 0, anchors = 0;
    for (const auto& e : sim.world.entities) {
        if (e.parent_id == sim.named("tiny").id) ++tiny;
        if (e.parent_id == sim.named("neg").id) ++neg;
        if (e.parent_id == sim.named("game").id) ++anchors;
    }
    EXPECT_EQ(tiny, MAX_BELT_ITEMS);
    EXPECT_EQ(neg, 0);
    // A goal name that matches no wall costs the game its goals but not its anchors.
    EXPECT_EQ(anchors, 3);
}

// Five walls are offered and three become goals. Which three is left open: the test counts values,
// 1 for a goal and -1 for a wall passed over, and does not tie them to names.
TEST(SpawnSetUp, TitanGameSetsThreeGoalsAndThreeAnchors) {
    std::vector<std::string> level;
    std::string names;
    for (int i = 0; i < 5; ++i) {
        std::string n = "g" + std::to_string(i);
        level.push_back(".{ .name = \"" + n + "\", .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 0 } } } }");
        names += "\"" + n + "\", ";
    }
    level.push_back(".{ .name = \"game\", .kind = .{ .titan_game = .{ .rect = .{ .x = 0, .y = 0, .width = 10, .height = 10 }, .goal_names = .{ " + names + " } } } }");
    Sim sim(level_of(level));
    int goals = 0, others = 0, anchors = 0;
    for (int i = 0; i < 5; ++i) {
        auto v = kind_as<Wall>(sim.named("g" + std::to_string(i))).titan_game_value;
        // The comparisons yield 0 or 1. Counting both values, rather than taking the rest as
        // others, catches a wall left with any third value.
        goals += v == 1;
        others += v == -1;
    }
    for (const auto& e : sim.world.entities) {
        if (e.parent_id == sim.named("game").id) {
            ++anchors;
            EXPECT_EQ(kind_as<Anchor>(e).mass, 3.0f);
            EXPECT_TRUE(point_in_rect({0, 0, 10, 10}, *entity_position(e)));
        }
    }
    EXPECT_EQ(goals, 3);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(anchors, 3);
}

}  // namespace
