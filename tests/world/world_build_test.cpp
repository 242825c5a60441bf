/*
 * Checks how a world is built from level text and rebuilt on a restart, a level change or a
 * simulation. Building a Sim already runs spawn passes and triggers, so several tests look at the
 * result without stepping. The rest call the level functions directly or step one frame to let a
 * requested change apply. Entity ids serve as evidence throughout: the counter runs on across
 * reloads, so a new id proves a fresh spawn.
 */
#include <gtest/gtest.h>

#include "sim.hpp"
#include "world/actions.hpp"

namespace {

const std::string WALL = ".{ .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 100 }, .b = .{ .x = 100, .y = 100 } } } }";
// Being repeatable, it stays in the entity list after the load, where a one-shot trigger that
// fired would be gone.
const std::string ARMED_TRIGGER =
    ".{ .kind = .{ .trigger = .{ .repeatable = true, .conditions = .{ .{ .save_flag = .{ .name = .new_game, .value = true } } }, .effects = .{ .victory } } } }";

TEST(WorldBuild, SpawnPassSortsByDrawLayerAndNumbersInOrder) {
    // The trigger comes first in the file but is numbered 4, after wall 0, npc 1, coin 2 and group
    // 3. The wall's own id of 77 is ignored. The hazard is released from the group and numbered
    // after that first batch, so it gets 5.
    Sim sim(level_of({ARMED_TRIGGER,
                      ".{ .id = 77, .name = \"w\", .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 0 } } } }",
                      ".{ .kind = .{ .coin = .{ .pos = .{ .x = 5, .y = 5 } } } }",
                      ".{ .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark } } }",
                      ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{ .{ .name = \"inner\", .kind = .{ .hazard = .{ .pos = .{ .x = 1, .y = 1 } } } } } } } }"}));
    auto& es = sim.world.entities;
    ASSERT_EQ(es.size(), 5u);  // the group left after unpacking
    EXPECT_EQ(es[0].kind.tag(), EntityKind::Tag::wall);
    EXPECT_EQ(es[1].kind.tag(), EntityKind::Tag::npc);
    EXPECT_EQ(es[2].kind.tag(), EntityKind::Tag::coin);
    EXPECT_EQ(es[3].kind.tag(), EntityKind::Tag::trigger);
    EXPECT_EQ(es[4].kind.tag(), EntityKind::Tag::hazard);
    // The group (same layer as the coin, after it in the file) took id 3.
    const std::uint16_t ids[] = {0, 1, 2, 4, 5};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(es[i].id, ids[i]);
    EXPECT_EQ(sim.world.next_entity_id, 6);
}

TEST(WorldBuild, RestartGivesNewIdsAndDropsTheTether) {
    Sim sim(level_of({".{ .name = \"a\", .kind = .{ .anchor = .{ .pos = .{ .x = 100, .y = 0 } } } }"}));
    sim.mouse.world_position = {100, 0};
    sim.mouse.press_left();
    sim.step();
    ASSERT_EQ(sim.player().anchor_id, std::optional<std::uint16_t>(0));
    sim.world.outcome = Outcome::defeat;
    sim.player().health = 0;
    replace_level(sim.world);
    EXPECT_EQ(sim.named("a").id, 1);
    // The reloaded anchor has id 1, so a tether kept from before the restart would name id 0,
    // which no longer exists.
    EXPECT_FALSE(sim.player().anchor_id);
    EXPECT_EQ(sim.player().tethered, nullptr);
    EXPECT_FALSE(sim.world.outcome);
    EXPECT_EQ(sim.player().health, 3);
}

TEST(WorldBuild, OneShotTriggerFiresAtSpawnAndIsGone) {
    // With no conditions the trigger holds at once and fires during construction. Health 7 differs
    // from the usual starting 3, so it can only come from the effect.
    Sim sim(level_of({WALL, ".{ .kind = .{ .trigger = .{ .effects = .{ .{ .set_health = 7 } } } } }"}));
    EXPECT_EQ(sim.player().health, 7);
    ASSERT_EQ(sim.world.entities.size(), 1u);
    EXPECT_EQ(sim.world.entities[0].kind.tag(), EntityKind::Tag::wall);
}

TEST(WorldBuild, HistoryKeepsTheLast36) {
    Save save = test_save();
    for (int i = 1; i <= 40; ++i) save.dialogue_history.push_back({"n", std::to_string(i)});
    Sim sim(level_of({WALL}), save);
    auto& h = sim.world.dialogue_history;
    // Of 40 saved entries the oldest 40 - 36 = 4 are dropped, leaving "5" in front. Pushing "41"
    // then drops "5" as well.
    ASSERT_EQ(h.size(), 36u);
    EXPECT_EQ(h.front().text, "5");
    EXPECT_EQ(h.back().text, "40");
    push_history_entry(sim.world, {"x", "41"});
    EXPECT_EQ(h.size(), 36u);
    EXPECT_EQ(h.front().text, "6");
    EXPECT_EQ(h.back().text, "41");
}

TEST(WorldBuild, LevelChangesAndSimulations) {
    Sim sim(level_of({WALL}));
    (*sim.levels)["other"] = level_of({WALL, WALL});
    (*sim.levels)["sim"] = level_of({WALL, WALL, WALL});
    change_level(sim.world, "test", "start");
    EXPECT_EQ(sim.world.entities.size(), 1u);
    EXPECT_EQ(sim.world.entities[0].id, 1);  // reloaded from the file
    replace_level_named(sim.world, "sim");
    EXPECT_EQ(sim.world.entities.size(), 3u);
    // While a simulation is active, a level change updates the level and spawn in the save, but
    // the entities still come from the simulation's file.
    change_level(sim.world, "other", "elsewhere");
    EXPECT_EQ(sim.world.save.level, "other");
    EXPECT_EQ(sim.world.save.spawn, "elsewhere");
    EXPECT_EQ(sim.world.entities.size(), 3u);  // the simulation's file again
    EXPECT_FALSE(sim.world.save_dirty);
    // Passing no name ends the simulation and loads the level the save now points to, "other" with
    // its two walls.
    replace_level_named(sim.world, std::nullopt);
    EXPECT_EQ(sim.world.entities.size(), 2u);
}

TEST(WorldBuild, MissingLevelFileIsAnErrorBeforeTheWorldChanges) {
    Sim sim(level_of({WALL}));
    EXPECT_THROW(change_level(sim.world, "missing", "start"), Error);
    Save save = test_save();
    save.level = "nowhere";
    // "nowhere" is not among the sim's levels, so starting from a save fails with the same error
    // type as changing level.
    EXPECT_THROW(start_world_from_save(save, false, sim.world.services, 1), Error);
}

TEST(WorldBuild, PendingLevelChangeAppliesAfterTheFrame) {
    Sim sim(level_of({WALL, ".{ .kind = .{ .trigger = .{ .repeatable = true, .effects = .{ .{ .set_level = .{ .level = \"other\", .spawn = \"s\" } } } } } }"}));
    (*sim.levels)["other"] = level_of({WALL, WALL});
    ASSERT_TRUE(sim.world.pending_level);  // set while the level loaded
    // The request made during loading only waits; the level is fetched in this step, which is why
    // "other" could be added after the Sim was built.
    sim.step();
    EXPECT_FALSE(sim.world.pending_level);
    EXPECT_EQ(sim.world.save.level, "other");
    EXPECT_EQ(sim.world.entities.size(), 2u);
}

// A group spawned in the frame that ends the level releases its contents into
// the queue after that frame's spawn pass. They belong to the level being
// left: neither the next level nor a retry may receive them.
TEST(WorldBuild, ALevelChangeOrARetryLeavesTheOldLevelsQueueBehind) {
    const std::string stray_group =
        ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{"
        " .{ .name = \"stray\", .kind = .{ .coin = .{ .pos = .{ .x = 500, .y = 500 } } } } } } } }";
    struct Case {
        const char* name;
        std::string ending;  // the timer's effect besides the group
        bool retry;
    };
    const Case cases[] = {
        {"level change", ".{ .set_level = .{ .level = \"other\", .spawn = \"s\" } }", false},
        {"retry", ".{ .set_health = 0 }", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim(level_of({WALL, ".{ .kind = .{ .timer = .{ .time = 0.01, .effects = .{ .{ .spawn = " + stray_group +
                                    " }, " + c.ending + " } } } }"}));
        (*sim.levels)["other"] = level_of({WALL, WALL});
        // The timer's 0.01 s is shorter than one frame of 1/30 s, so its effects run in this
        // single step.
        sim.step();
        // A level change has already been applied inside the step, but a defeat only sets the
        // outcome, so the retry has to reload the level itself.
        if (c.retry) {
            ASSERT_EQ(sim.world.outcome, Outcome::defeat);
            replace_level(sim.world);
        }
        // The queue needs its own check, because a leftover coin would not show among the entities
        // until the next spawn pass.
        EXPECT_TRUE(sim.world.spawn_queue.empty());
        for (const Entity& e : sim.world.entities) EXPECT_NE(e.name, "stray");
        // The two walls of "other", or the wall and the timer of a fresh "test".
        EXPECT_EQ(sim.world.entities.size(), 2u);
    }
}

// Ids are 16 bits and never reused: once the last one is handed out, the
// next spawn stops with a clear error instead of wrapping to 0 while entity
// 0 still lives.
TEST(WorldBuild, IdCounterNeverWrapsIntoLiveIds) {
    Sim sim(level_of({WALL}));
    // Moving the counter forward reaches the limit without spawning tens of thousands of entities.
    // The copied wall below gets a new id, whatever id it carried.
    sim.world.next_entity_id = LAST_ENTITY_ID;
    sim.world.spawn_queue.push_back(sim.world.entities[0]);
    spawn_queued_entities(sim.world);
    EXPECT_EQ(sim.world.entities.back().id, LAST_ENTITY_ID);
    sim.world.spawn_queue.push_back(sim.world.entities[0]);
    // The error is caught by hand because its name is checked too, not just its type.
    try {
        spawn_queued_entities(sim.world);
        FAIL() << "the id counter wrapped";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "EntityIdsExhausted");
    }
    // The entity holding LAST_ENTITY_ID is in this list, so the last usable id must itself differ
    // from 0xFFFF.
    for (const auto& e : sim.world.entities) EXPECT_NE(e.id, 0xFFFF);
}

}  // namespace
