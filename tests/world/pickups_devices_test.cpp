/*
 * Places a craft near pickups, gates, anchors, npcs, timers, launch pads and talk zones, steps the
 * simulation and checks what each did. The level is written as text, hold_craft then fixes the
 * craft's position and speed without gravity, and the step lets the behaviours act. That order
 * matters, because the craft moves by its speed / 30 within a step. Results are read from the
 * world: a used-up thing is gone from the entity list, and effects show as changed health or a
 * save flag. Cases sit in pairs on either side of a limit where reach is concerned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "level_text.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"

namespace {

// Whether the craft standing `offset` from the thing's centre sets it off.
TEST(Pickups, ReachOfCoinsHazardsAndRepairStations) {
    struct Case {
        const char* what;
        std::string kind;
        Vector2 offset;
        std::function<bool(Sim&)> acted;
        bool expected;
    };
    // The thing under test is the level's only entity, so an empty list means it was taken.
    auto coin_taken = [](Sim& sim) { return sim.world.entities.empty(); };
    auto hurt = [](Sim& sim) { return sim.player().health == 2; };
    auto healed = [](Sim& sim) { return sim.player().health == 3; };
    const std::string coin24 = "coin = .{ .pos = " + xy(0, 0) + " }";
    const std::string coin10 = "coin = .{ .pos = " + xy(0, 0) + ", .radius = 10 }";
    const std::string hazard = "hazard = .{ .pos = " + xy(0, 0) + " }";
    const std::string station = "repair_station = .{ .pos = " + xy(0, 0) + " }";
    // Coins and hazards act when the two circles touch: 24 + 24 = 48, or 10 + 24 = 34 for the
    // small coin, with the limit itself included. The station instead compares the craft's centre
    // with a square reaching 100 to each side, so even its corner counts.
    const Case cases[] = {
        {"coin of radius 24 at 48", coin24, {48, 0}, coin_taken, true},
        {"coin of radius 24 at 48.01", coin24, {48.01f, 0}, coin_taken, false},
        {"coin of radius 10 at 34", coin10, {0, -34}, coin_taken, true},
        {"coin of radius 10 at 34.01", coin10, {0, -34.01f}, coin_taken, false},
        {"hazard at 48", hazard, {0, 48}, hurt, true},
        {"hazard at 48.01", hazard, {0, 48.01f}, hurt, false},
        {"repair station's corner", station, {100, -100}, healed, true},
        {"just outside its edge", station, {100.01f, 0}, healed, false},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({entity("", c.kind)}));
        sim.player().health = 3;
        // Healing is recognised by health 3, so the craft must start lower here, or the check
        // would hold without any repair.
        if (c.kind == station) sim.player().health = 1;
        hold_craft(sim, c.offset);
        sim.step();
        EXPECT_EQ(c.acted(sim), c.expected) << c.what;
    }
}

TEST(Pickups, GatesAndTheirDirection) {
    struct Case {
        const char* what;
        bool one_way;
        Vector2 from;
        Vector2 vel;
        bool collected;
    };
    // At 600 units per second the craft moves 20 in the step. From -10 it ends at 10, across the
    // line at 0; from -40 it ends at -20, where its radius of 24 overlaps the line; from -60 it
    // ends at -40, still 16 short.
    const Case cases[] = {
        {"one-way crossed moving down the screen", true, {50, -10}, {0, 600}, true},
        {"one-way crossed moving up", true, {50, 10}, {0, -600}, false},
        {"two-way crossed down", false, {50, -10}, {0, 600}, true},
        {"two-way crossed up", false, {50, 10}, {0, -600}, true},
        {"the rim touches, the centre never crosses", false, {50, -40}, {0, 600}, true},
        {"the rim stops short", false, {50, -60}, {0, 600}, false},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({entity("g", "gate = .{ .a = " + xy(0, 0) + ", .b = " + xy(100, 0) +
                                          (c.one_way ? ", .one_way = true" : "") + " }")}));
        hold_craft(sim, c.from, c.vel);
        sim.step();
        EXPECT_EQ(sim.world.entities.empty(), c.collected) << c.what;
    }
}

TEST(Anchors, FollowTheirRouteForEver) {
    Sim sim(level_of({entity("a", "anchor = .{ .pos = " + xy(0, 0) + ", .path = .{ " + xy(0, 0) + ", " +
                                      xy(100, 0) + " } }")}));
    hold_craft(sim, {0, -5000});
    const auto& a = kind_as<Anchor>(sim.named("a"));
    sim.step();  // already on the first point: heads for the second at once
    EXPECT_EQ(a.pos, (Vector2{0, 0}));
    EXPECT_EQ(a.path_i, 1u);
    int frames = 0;
    // The bound of 100 frames ends the loop even if the anchor never arrives; the count is then
    // checked against 30.
    while (a.path_i == 1 && frames < 100) {
        sim.step();
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // 100 units at 100 per second
    EXPECT_EQ(a.pos, (Vector2{100, 0}));
    // After the last point the index wraps to 0, so the anchor is on its way back: 15 frames at
    // 100 / 30 cover 50 of the 100 units.
    sim.steps(15);
    EXPECT_NEAR(a.pos.x, 50.0f, 0.01f);
    EXPECT_EQ(a.path_i, 0u);
}

// An index written past the end of the route counts on round it; an empty
// route leaves the anchor to its own motion.
TEST(Anchors, IndexPastTheRouteAndEmptyRoute) {
    // With two points, index 7 means 7 % 2 = 1, so the anchor heads for (0, 100) and covers 3 *
    // 100 / 30 = 10 units in three steps.
    Sim sim(level_of({entity("past", "anchor = .{ .pos = " + xy(0, 0) + ", .path = .{ " + xy(0, 0) + ", " +
                                         xy(0, 100) + " }, .path_i = 7 }"),
                      entity("none", "anchor = .{ .pos = " + xy(500, 0) + ", .path = .{}, .path_i = 3 }")}));
    hold_craft(sim, {0, -5000});
    sim.steps(3);
    const auto& past = kind_as<Anchor>(sim.named("past"));
    EXPECT_EQ(past.path_i, 1u);
    EXPECT_NEAR(past.pos.y, 10.0f, 1e-4f);
    EXPECT_EQ(kind_as<Anchor>(sim.named("none")).pos, (Vector2{500, 0}));
}

TEST(Anchors, MovingClearsGroundedAndGravityTakesOver) {
    Sim sim(level_of({entity("a", "anchor = .{ .pos = " + xy(0, 0) + ", .enable_gravity = true, .grounded = true }")}));
    hold_craft(sim, {0, -5000});
    // A grounded anchor at rest stays put although gravity is enabled for it.
    sim.step();
    EXPECT_TRUE(kind_as<Anchor>(sim.named("a")).grounded);
    EXPECT_EQ(sim.named("a").vel, (Vector2{0, 0}));
    sim.named("a").vel = {30, 0};  // dragged by the tether
    sim.step();
    EXPECT_FALSE(kind_as<Anchor>(sim.named("a")).grounded);
    // The step that clears grounded adds no fall yet. Gravity first acts in this one, which is why
    // the speed is 10 and not 20.
    sim.step();
    EXPECT_NEAR(sim.named("a").vel.y, 10.0f, 1e-4f);
}

TEST(Npcs, FaceTheCraftWhileStandingAndCountDownProtection) {
    struct Case {
        const char* what;
        std::string fields;
        bool flip_right, flip_left;
    };
    // A flip that is set means facing right, towards the craft at 300. The npc that cannot flip
    // starts with it set, so the craft's change to the left side would reveal an unwanted turn.
    const Case cases[] = {
        {"grounded and flippable", "", true, false},
        {"not flippable keeps its flip", ", .flippable = false, .flip = true", true, true},
        {"not grounded keeps its flip", ", .grounded = false", false, false},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({entity("n", "npc = .{ .pos = " + xy(0, 0) + ", .who = .ark, .invuln = 1" + c.fields + " }")}));
        hold_craft(sim, {300, 0});
        sim.step();
        EXPECT_EQ(kind_as<Npc>(sim.named("n")).flip, c.flip_right) << c.what;
        hold_craft(sim, {-300, 0});
        sim.step();
        EXPECT_EQ(kind_as<Npc>(sim.named("n")).flip, c.flip_left) << c.what;
        // Two steps have run by now, and protection counts down by 1/30 in each, whatever the
        // npc's other fields say.
        EXPECT_NEAR(kind_as<Npc>(sim.named("n")).invuln, 1.0f - 2.0f / 30.0f, 1e-6f) << c.what;
    }
}

TEST(Npcs, LandedNpcStandsAndCannotBeTethered) {
    Sim sim(level_of({wall_text("floor", {-500, 200}, {500, 200}),
                      entity("n", "npc = .{ .pos = " + xy(0, 0) + ", .who = .ark, .grounded = false, .orbitable = true }",
                             ", .landing = true, .vel = " + xy(0, 300) + ", .angle = 1")}));
    hold_craft(sim, {0, -5000});
    // At 300 units per second the 170 units down to the contact take 17 frames even without
    // gravity, so 30 steps are enough.
    sim.steps(30);
    const Entity& n = sim.named("n");
    const auto& npc = kind_as<Npc>(n);
    EXPECT_TRUE(npc.grounded);
    EXPECT_FALSE(npc.orbitable);
    EXPECT_FALSE(n.landing);
    EXPECT_EQ(n.vel, (Vector2{0, 0}));
    EXPECT_EQ(n.angle, 0.0f);
    EXPECT_NEAR(npc.pos.y, 200.0f - 24.0f - 6.0f, 1e-3f);
}

// A timer fires once its time is no longer above 0 and is gone after that
// frame; fast forward triples the time step.
TEST(Timers, RingAfterTheirSecondsOfSimulatedTime) {
    struct Case {
        const char* what;
        bool fast_forward;
        int frame;
    };
    // Two seconds are 60 frames of 1/30 on paper, but rounding leaves the countdown just above 0
    // after the sixtieth, so it rings on frame 61. Steps of 0.1 reach the end in 20.
    const Case cases[] = {{"at game speed", false, 61}, {"under fast forward", true, 20}};
    for (const auto& c : cases) {
        Sim sim(level_of({entity("t", "timer = .{ .time = 2, .effects = .{ .{ .set_health = 7 } } }")}));
        hold_craft(sim, {0, 0});
        int rang = 0;
        for (int frame = 1; frame <= 100 && rang == 0; ++frame) {
            sim.world.input.fast_forward = c.fast_forward;
            sim.step();
            if (sim.player().health == 7) rang = frame;
        }
        EXPECT_EQ(rang, c.frame) << c.what;
        EXPECT_EQ(find_entity_by_name(sim.world, "t"), nullptr) << c.what;
        // Health goes back to 3 so that a second ring would show as 7 again.
        sim.player().health = 3;
        sim.steps(5);
        EXPECT_EQ(sim.player().health, 3) << c.what << ": fires once";
    }
}

TEST(LaunchPads, ThrowAtRightAnglesCutTheTetherAndRunEffects) {
    struct Case {
        const char* what;
        Vector2 a, b;
        Vector2 vel;
    };
    // The throw is the direction from a to b turned a quarter: (100, 0) gives straight up, (-100,
    // 0) straight down. The pad's force replaces the craft's speed, so nothing of the 600 it came
    // with remains.
    const Case cases[] = {
        {"laid left to right throws up", {0, 0}, {100, 0}, {0, -500}},
        {"laid right to left throws down", {100, 0}, {0, 0}, {0, 500}},
    };
    for (const auto& c : cases) {
        // Swinging around the hub carries the craft down through the pad.
        Sim sim(level_of({entity("hub", "anchor = .{ .pos = " + xy(-300, -10) + " }"),
                          entity("pad", "launch_pad = .{ .a = " + xy(c.a.x, c.a.y) + ", .b = " + xy(c.b.x, c.b.y) +
                                            ", .force = 500, .effects = .{ .{ .set_save_flag = .{ .name = .titan_beaten, .value = true } } } }")}));
        hold_craft(sim, {50, -10}, {0, 600});
        // The mouse is on the hub when the button goes down, which tethers the craft to it; the
        // check further on that no anchor id is left depends on this.
        sim.mouse.world_position = {-300, -10};
        sim.mouse.press_left();
        sim.step();
        EXPECT_NEAR(sim.player().vel.x, c.vel.x, 1e-3f) << c.what;
        EXPECT_NEAR(sim.player().vel.y, c.vel.y, 1e-3f) << c.what;
        EXPECT_FALSE(sim.player().anchor_id) << c.what;
        EXPECT_TRUE(sim.world.save.titan_beaten) << c.what;
        EXPECT_NE(find_entity_by_name(sim.world, "pad"), nullptr) << c.what << ": the pad stays";
    }
}

// The landings: 150 and 350. The craft above a floor at y = 400.
std::string talk_level(const std::string& conditions) {
    return level_of({wall_text("floor", {-1000, 400}, {1000, 400}),
                     entity("z", "talk_zone = .{ .rect = " + rect_text(100, 0, 300, 200) +
                                     ", .name = \"n\", .landings = .{ 150, 350 }, .script = .nickel, .conditions = .{ " +
                                     conditions + " } }")});
}

TEST(TalkZones, EnterInsideStartsTheConversationOnce) {
    struct Case {
        const char* what;
        std::string conditions;
        Vector2 craft;
        bool enter;
        bool starts;
        float landing_dir;  // sign of the craft's horizontal speed
        Vector2 vel{};
    };
    const std::string unmet = ".{ .save_flag = .{ .name = .titan_beaten, .value = true } }";
    // The landing nearest to the craft wins and its side gives the sign. At 250 both are 100 away
    // and the first is taken; at 260 the second is 90 away against 110. At 400 and 390 the second
    // is chosen too, but it lies to the left, hence -1.
    const Case cases[] = {
        {"both landings equally near: the first", "", {250, 100}, true, true, -1},
        {"the second strictly nearer", "", {260, 100}, true, true, 1},
        {"on the zone's edge", "", {400, 100}, true, true, -1},
        {"outside the zone", "", {401, 100}, true, false, 0},
        {"no Enter", "", {250, 100}, false, false, 0},
        {"a condition that does not hold", unmet, {250, 100}, true, false, 0},
        // The prompt was drawn where the frame began: Enter answers it even
        // when the frame's move carries the craft out.
        {"inside, carried out in Enter's frame", "", {390, 100}, true, true, -1, {600, 0}},
    };
    for (const auto& c : cases) {
        Sim sim(talk_level(c.conditions));
        hold_craft(sim, c.craft, c.vel);
        // hold_craft puts the craft in space; this takes it out again, so that it can land on the
        // floor.
        sim.player().in_space = false;
        // The offer is asked for before the step and does not depend on Enter: the case without
        // the key still expects it.
        EXPECT_EQ(talk_zone_offers_talk(kind_as<TalkZone>(sim.named("z")), sim.world),
                  c.conditions.empty() && c.craft.x <= 400)
            << c.what;
        sim.world.input.talk = c.enter;
        sim.step();
        EXPECT_EQ(sim.world.script.has_value(), c.starts) << c.what;
        EXPECT_EQ(find_entity_by_name(sim.world, "z") == nullptr, c.starts) << c.what;
        // Without a conversation the script is empty and must not be dereferenced below.
        if (!c.starts) continue;
        EXPECT_TRUE(sim.world.script->freeze_player) << c.what;
        EXPECT_TRUE(sim.player().landing) << c.what;
        EXPECT_EQ(std::copysign(1.0f, sim.player().vel.x), c.landing_dir) << c.what;
    }
}

}  // namespace
