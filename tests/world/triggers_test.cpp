/*
 * Checks how trigger conditions evaluate and when trigger effects take hold. Conditions are
 * written as level text, read the way a level is read, and evaluated straight against a Sim's
 * world, so those tests run no frames. The trigger tests build a level, change the craft or a save
 * flag, step the simulation and look at the save or the outcome.
 */
#include <gtest/gtest.h>

#include "sim.hpp"
#include "world/actions.hpp"
#include "world/triggers.hpp"

namespace {

// The level text is only parsed, never spawned into a world, so the trigger that wraps the
// condition cannot fire.
Condition cond(const std::string& text) {
    // A condition read from a trigger of an inline level.
    auto es = level_entities(level_of({".{ .kind = .{ .trigger = .{ .conditions = .{ " + text + " }, .effects = .{} } } }"}));
    return kind_as<Trigger>(es.at(0)).conditions.at(0);
}

TEST(Conditions, EveryTag) {
    Sim sim(level_of({
        ".{ .name = \"w\", .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 0 }, .deadly = true } } }",
        ".{ .name = \"dup\", .kind = .{ .coin = .{ .pos = .{ .x = 100, .y = 100 }, .radius = 10 } } }",
        ".{ .name = \"dup\", .kind = .{ .hazard = .{ .pos = .{ .x = 900, .y = 900 } } } }",
        ".{ .name = \"trap\", .kind = .{ .explosion_trap = .{ .pos = .{ .x = 5000, .y = 5000 } } } }",
        ".{ .name = \"speaker\", .kind = .{ .speaker = .{ .pos = .{ .x = 0, .y = 0 } } } }",
    }));
    sim.world.save.new_game = true;
    // The move from (-5, 0) to (10, 10) ends on the corner of the 0 to 10 rect, so entering it
    // depends on the edge counting as inside. Both points lie within the rect from -10 to 20, so
    // nothing is entered there.
    sim.player().prev_pos = {-5, 0};
    sim.player().pos = {10, 10};
    struct Case {
        std::string text;
        bool expected;
    };
    // The coin at (100, 100) with radius 10 reaches x = 110, so a goal rect starting at 110 only
    // touches it and one starting at 109 overlaps by a unit.
    const Case cases[] = {
        {".{ .any = .{} }", false},
        {".{ .not = .{ .any = .{} } }", true},
        {".{ .any = .{ .{ .save_flag = .{ .name = .new_game, .value = false } }, .{ .save_flag = .{ .name = .new_game, .value = true } } } }", true},
        {".{ .save_flag = .{ .name = .titan_beaten, .value = false } }", true},
        {".{ .player_in_rect = .{ .x = 0, .y = 0, .width = 10, .height = 10 } }", true},  // edges count
        {".{ .player_in_rect = .{ .x = 11, .y = 0, .width = 10, .height = 10 } }", false},
        {".{ .player_enter_rect = .{ .x = 0, .y = 0, .width = 10, .height = 10 } }", true},
        {".{ .player_enter_rect = .{ .x = -10, .y = -10, .width = 30, .height = 30 } }", false},  // already inside
        {".{ .name_exists = .{ .name = \"dup\" } }", true},
        {".{ .name_exists = .{ .name = \"dup\", .rect = .{ .x = 800, .y = 800, .width = 200, .height = 200 } } }", false},  // the first only
        {".{ .name_exists = .{ .name = \"dup\", .rect = .{ .x = 90, .y = 90, .width = 20, .height = 20 } } }", true},
        {".{ .name_exists = .{ .name = \"Dup\" } }", false},
        {".{ .name_exists = .{ .name = \"dup \" } }", false},
        {".{ .no_goals = null }", false},
        {".{ .no_goals = .{ .x = 110, .y = 90, .width = 10, .height = 10 } }", true},  // touching is no overlap
        {".{ .no_goals = .{ .x = 109, .y = 90, .width = 10, .height = 10 } }", false},
        {".no_enemies", true},  // an explosion trap is no enemy here
        {".{ .wall = .{ .name = \"w\", .deadly = true } }", true},
        {".{ .wall = .{ .name = \"w\", .deadly = false } }", false},
        {".{ .wall = .{ .name = \"nothing\", .deadly = false } }", false},
        {".{ .wall = .{ .name = \"speaker\", .deadly = false } }", false},  // not a wall
    };
    for (const auto& c : cases) EXPECT_EQ(eval_condition(cond(c.text), sim.world), c.expected) << c.text;
}

TEST(Conditions, DeadEntitiesCountUntilSweptAndQueuedOnesDoNot) {
    Sim sim(level_of({".{ .name = \"l\", .kind = .{ .laser = .{ .pos = .{ .x = 0, .y = 0 } } } }"}));
    Condition no_enemies = cond(".no_enemies");
    Condition exists = cond(".{ .name_exists = .{ .name = \"q\" } }");
    sim.named("l").dead = true;
    EXPECT_FALSE(eval_condition(no_enemies, sim.world));
    sim.world.spawn_queue.push_back(level_entities(level_of({".{ .name = \"q\", .kind = .{ .coin = .{ .pos = .{ .x = 0, .y = 0 } } } }"}))[0]);
    EXPECT_FALSE(eval_condition(exists, sim.world));
    // One pass does both jobs: the dead laser leaves the list and the queued coin joins it, which
    // flips both answers.
    spawn_queued_entities(sim.world);
    EXPECT_TRUE(eval_condition(no_enemies, sim.world));
    EXPECT_TRUE(eval_condition(exists, sim.world));
}

TEST(Triggers, EnterRectFiresInExactlyOneFrame) {
    // It must be repeatable: a one-shot trigger would be gone after firing once and could not show
    // that later frames inside the rect stay quiet.
    Sim sim(level_of({".{ .kind = .{ .trigger = .{ .repeatable = true, .conditions = .{ .{ .player_enter_rect = .{ .x = -100, .y = 50, .width = 200, .height = 100 } } }, .effects = .{ .increase_max_health } } } }"}));
    sim.player().in_space = true;
    sim.player().vel = {0, 300};
    sim.steps(15);
    EXPECT_EQ(sim.world.save.max_health, 4);
    EXPECT_TRUE(sim.world.save_dirty);
}

TEST(Triggers, RemovedTriggerStillFiresInThatFrame) {
    // A removes B by name; B is only marked and still fires in that frame.
    Sim sim(level_of({".{ .name = \"A\", .kind = .{ .trigger = .{ .conditions = .{ .{ .save_flag = .{ .name = .new_game, .value = true } } }, .effects = .{ .{ .remove_name = \"B\" } } } } }",
                      ".{ .name = \"B\", .kind = .{ .trigger = .{ .conditions = .{ .{ .save_flag = .{ .name = .new_game, .value = true } } }, .effects = .{ .victory } } } }"}));
    // Triggers already run while a level loads, so the flag is set afterwards to make both fire in
    // the step below.
    sim.world.save.new_game = true;
    sim.step();
    EXPECT_EQ(sim.world.outcome, Outcome::victory);
    // B was removed by name, and A is a one-shot trigger that is spent once it fires.
    EXPECT_TRUE(sim.world.entities.empty());
}

TEST(Triggers, SetLevelFromADyingTriggerStillApplies) {
    Sim sim(level_of({".{ .kind = .{ .trigger = .{ .conditions = .{ .{ .save_flag = .{ .name = .new_game, .value = true } } }, .effects = .{ .{ .set_level = .{ .level = \"a\", .spawn = \"x\" } }, .{ .set_level = .{ .level = \"b\", .spawn = \"y\" } } } } } }"}));
    (*sim.levels)["b"] = level_of({});
    // Only "b" was added to the levels. Loading "a" would throw, so the first request has to be
    // replaced before either is applied.
    sim.world.save.new_game = true;
    sim.step();
    EXPECT_EQ(sim.world.save.level, "b");  // the later set_level wins
    EXPECT_EQ(sim.world.save.spawn, "y");
}

}  // namespace
