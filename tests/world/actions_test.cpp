/*
 * Tests trigger actions by running them one at a time against a small simulated world and looking
 * at what changed. Each action is written as level text and parsed by act, so the tests cover
 * reading an action as well as its effect. The world comes from one shared cast of entities, set
 * up afresh for each simulation, and several tests address those entities by their position in the
 * list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim.hpp"
#include "world/actions.hpp"
#include "world/camera_state.hpp"

namespace {

// Wraps the text in a level with a single trigger, parses that level and returns a copy of the
// trigger's first effect. The at calls throw if the text yields no entity or no effect.
Action act(const std::string& text) {
    auto es = level_entities(level_of({".{ .kind = .{ .trigger = .{ .effects = .{ " + text + " } } } }"}));
    return kind_as<Trigger>(es.at(0)).effects.at(0);
}

// The order matters, because the tests use these positions as indices: 0 wall, 1 and 2 the
// parents, 3 and 4 the lasers, 5 bomber, 6 trap, 7 the hazard. Add new entities at the end.
const std::string CAST = level_of({
    ".{ .name = \"w\", .kind = .{ .wall = .{ .a = .{ .x = 0, .y = 1000 }, .b = .{ .x = 1, .y = 1000 } } } }",
    ".{ .name = \"parent\", .kind = .{ .coin = .{ .pos = .{ .x = 750, .y = 0 } } } }",
    ".{ .name = \"parent\", .kind = .{ .coin = .{ .pos = .{ .x = 0, .y = 500 } } } }",
    ".{ .name = \"rl\", .kind = .{ .rotating_laser = .{ .pos = .{ .x = 0, .y = 0 }, .angle_vel = 2 } } }",
    ".{ .name = \"rl\", .kind = .{ .rotating_laser = .{ .pos = .{ .x = 0, .y = 0 }, .angle_vel = -3 } } }",
    ".{ .name = \"bomber\", .kind = .{ .bomber = .{ .pos = .{ .x = 0, .y = 0 } } } }",
    ".{ .name = \"trap\", .kind = .{ .explosion_trap = .{ .pos = .{ .x = 9000, .y = 9000 } } } }",
    ".{ .name = \"above\", .kind = .{ .hazard = .{ .pos = .{ .x = 0, .y = -300 } } } }",
});

// The player stands at the origin, which the zoom and facing tests rely on for their distances.
struct ActionSim : Sim {
    ActionSim() : Sim(CAST) {
        player().pos = {0, 0};
        // Children of the first "parent": one named, one not, and a grandchild.
        std::uint16_t parent = named("parent").id;
        world.entities[0].parent_id = parent;  // the wall
        world.entities[3].parent_id = parent;  // the first rotating laser
        world.entities[4].parent_id = world.entities[3].id;
    }
};

TEST(Actions, SaveAndPlayer) {
    ActionSim sim;
    run_action(act(".{ .set_save_flag = .{ .name = .titan_beaten, .value = false } }"), sim.world);
    EXPECT_TRUE(sim.world.save_dirty);  // even when the value does not change
    sim.world.save_dirty = false;
    run_action(act(".{ .set_spawn = \"elsewhere\" }"), sim.world);
    EXPECT_EQ(sim.world.save.spawn, "elsewhere");
    EXPECT_TRUE(sim.world.save_dirty);
    run_action(act(".{ .set_health = 9 }"), sim.world);
    EXPECT_EQ(sim.player().health, 9);  // above max_health is allowed
    run_action(act(".{ .set_health = 0 }"), sim.world);
    // Health 0 does not end the game inside the action; the defeat is checked after the next step.
    // The victory and defeat actions below set the outcome at once, and the later one wins.
    sim.step();
    EXPECT_EQ(sim.world.outcome, Outcome::defeat);
    run_action(act(".victory"), sim.world);
    EXPECT_EQ(sim.world.outcome, Outcome::victory);
    run_action(act(".defeat"), sim.world);
    EXPECT_EQ(sim.world.outcome, Outcome::defeat);
}

TEST(Actions, MaxHealthAndHealthHoldAt255) {
    ActionSim sim;
    sim.world.save.max_health = 254;
    sim.player().health = 255;
    run_action(act(".increase_max_health"), sim.world);
    // The first call takes max_health from 254 to 255. The second must hold there and not wrap
    // round to 0, and health, already at 255, must hold both times.
    run_action(act(".increase_max_health"), sim.world);
    EXPECT_EQ(sim.world.save.max_health, 255);
    EXPECT_EQ(sim.player().health, 255);
}

TEST(Actions, RemoveNameTakesTheFirstAndItsDirectChildren) {
    ActionSim sim;
    run_action(act(".{ .remove_name = \"parent\" }"), sim.world);
    // Removed entities are only marked dead and keep their place in the list, so the indices still
    // fit.
    auto& es = sim.world.entities;
    EXPECT_TRUE(es[0].dead);   // child (a wall named w)
    EXPECT_TRUE(es[1].dead);   // the first parent
    EXPECT_FALSE(es[2].dead);  // the second of the same name
    EXPECT_TRUE(es[3].dead);   // child
    EXPECT_FALSE(es[4].dead);  // grandchild
    // An unknown name must simply do nothing; the test passes if the call returns.
    run_action(act(".{ .remove_name = \"nobody\" }"), sim.world);
}

TEST(Actions, RemoveEnemiesReverseLasersChangeWall) {
    ActionSim sim;
    run_action(act(".{ .reverse_rotating_laser = \"rl\" }"), sim.world);
    // Both lasers share the name and both are reversed, unlike remove_name, which takes only the
    // first match: 2 becomes -2 and -3 becomes 3.
    EXPECT_EQ(kind_as<RotatingLaser>(sim.world.entities[3]).angle_vel, -2.0f);
    EXPECT_EQ(kind_as<RotatingLaser>(sim.world.entities[4]).angle_vel, 3.0f);
    run_action(act(".{ .reverse_rotating_laser = \"rl\" }"), sim.world);
    EXPECT_EQ(kind_as<RotatingLaser>(sim.world.entities[3]).angle_vel, 2.0f);
    EXPECT_EQ(sim.world.entities[3].angle_vel, 0.0f);  // the entity's own field is untouched
    run_action(act(".{ .change_wall = .{ .name = \"w\", .deadly = true, .block_movement = false } }"), sim.world);
    const auto& w = kind_as<Wall>(sim.named("w"));
    EXPECT_TRUE(w.deadly);
    EXPECT_FALSE(w.block_movement);
    // The action did not mention block_laser, so the wall keeps its value.
    EXPECT_TRUE(w.block_laser);
    run_action(act(".{ .change_wall = .{ .name = \"bomber\", .deadly = true } }"), sim.world);  // no wall: nothing
    run_action(act(".remove_enemies"), sim.world);
    EXPECT_TRUE(sim.named("bomber").dead);
    EXPECT_TRUE(sim.named("trap").dead);
    // The hazard survives, so remove_enemies does not simply clear all that can hurt the player.
    EXPECT_FALSE(sim.named("above").dead);
}

TEST(Actions, SpawnCopiesTheTemplate) {
    ActionSim sim;
    Action spawn = act(".{ .spawn = .{ .name = \"t\", .kind = .{ .trigger = .{ .repeatable = true, .conditions = .{ .{ .save_flag = .{ .name = .new_game, .value = true } } }, .effects = .{ .{ .spawn = .{ .name = \"inner\", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 1 } } } } } } } } } }");
    // Kept for comparison at the end. The template holds a trigger that itself spawns an entity,
    // so a shallow copy would share that inner entity.
    Action original = spawn;
    run_action(spawn, sim.world);
    run_action(spawn, sim.world);
    ASSERT_EQ(sim.world.spawn_queue.size(), 2u);
    spawn_queued_entities(sim.world);
    auto& first = kind_as<Trigger>(*find_entity_by_name(sim.world, "t"));
    // Changes the spawned trigger's inner entity, then empties its effects. If the copy shared
    // either with the template, the comparison below would fail.
    kind_as<Coin>(*union_field<SpawnAction>(first.effects[0]).entity).pos = {99, 99};
    first.effects.clear();
    EXPECT_EQ(spawn, original);  // the template is untouched
    int copies = 0;
    for (const auto& e : sim.world.entities) copies += e.name == std::optional<std::string>("t");
    EXPECT_EQ(copies, 2);
}

TEST(Actions, CameraShowAndZoom) {
    struct Case {
        std::string text;
        float zoom_to;
        float zoom_blend;
    };
    const Case cases[] = {
        {".{ .camera_show = .{ .names = .{ \"nobody\" } } }", 2.0f, 0.0f},
        // 750 / 750 from the first parent; the hazard above (dx = 0) limits only through 500 / 300.
        {".{ .camera_show = .{ .names = .{ \"parent\", \"above\" } } }", 1.0f, 0.0f},
        {".{ .camera_show = .{ .names = .{ \"above\" }, .instant = true } }", 500.0f / 300.0f, 1.0f},
        {".{ .camera_zoom = 5 }", 2.0f, 0.0f},
        {".{ .camera_zoom = nan }", 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        // A new simulation for each case, so no zoom carries over to the next.
        ActionSim sim;
        run_action(act(c.text), sim.world);
        // When several names are shown, the smallest limit wins: 750 / 750 = 1 beats 500 / 300,
        // about 1.67. Without a match the zoom is 2, the same value a request for 5 is held to,
        // and nan ends at 0.5.
        EXPECT_FLOAT_EQ(sim.world.camera.zoom_to, c.zoom_to) << c.text;
        EXPECT_EQ(sim.world.camera.zoom_blend, c.zoom_blend) << c.text;
    }
}

TEST(Actions, CameraZoomWithoutValueReturnsToTheOlderZoom) {
    ActionSim sim;
    run_action(act(".{ .camera_zoom = 2 }"), sim.world);  // from 1
    run_action(act(".{ .camera_zoom = null }"), sim.world);
    EXPECT_EQ(sim.world.camera.zoom_to, 1.0f);
    // set_camera_zoom leaves zoom_from: a later plain camera_zoom returns there.
    run_action(act(".{ .camera_zoom = 2 }"), sim.world);
    set_camera_zoom(sim.world.camera, 0.5f);
    EXPECT_EQ(sim.world.camera.zoom_from, 1.0f);
    // Without a value, the two zooms change places: zoom_to takes the 1 kept in zoom_from, and
    // zoom_from takes the 0.5 that was the goal until now.
    run_action(act(".{ .camera_zoom = null }"), sim.world);
    EXPECT_FLOAT_EQ(sim.world.camera.zoom_to, 1.0f);
    EXPECT_FLOAT_EQ(sim.world.camera.zoom_from, 0.5f);
}

TEST(Actions, FaceEntity) {
    ActionSim sim;
    sim.player().flip = true;
    run_action(act(".{ .face_entity = \"above\" }"), sim.world);  // equal x
    EXPECT_FALSE(sim.player().flip);
    // The first "parent" is at x = 750, right of the player, so flip becomes true. The second is
    // at x = 0 and would give false, so this also shows that the first match is used.
    run_action(act(".{ .face_entity = \"parent\" }"), sim.world);
    EXPECT_TRUE(sim.player().flip);
    run_action(act(".{ .face_entity = \"nobody\" }"), sim.world);
    EXPECT_TRUE(sim.player().flip);
}

}  // namespace
