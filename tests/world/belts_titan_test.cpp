/*
 * Checks two level mechanisms that keep child entities: belts carrying a row of items, and the
 * titan game with its goal walls, anchors and score. Levels are built as text and stepped frame by
 * frame, and the children are then counted and measured through children_of. The belt tests follow
 * where items stand, enter and leave, and how many may exist. The titan tests mostly write hits
 * straight onto a wall and step once, since the game takes up and clears those hits in its own
 * update. The craft is held far away in the tests that step, to keep it out of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "level_text.hpp"
#include "world/geometry.hpp"
#include "world/spawn_setup.hpp"

namespace {

// The belt runs from x = 0 to x = 1000 along y = 0, so an item's x is also its distance from the
// start. A NaN spacing is written out as the word nan instead of going through num.
std::string belt(float spacing_or_nan, float offset, float speed, const std::string& spawns = ".anchor") {
    return entity("belt", "belt = .{ .a = " + xy(0, 0) + ", .b = " + xy(1000, 0) + ", .speed = " + num(speed) +
                              ", .spacing = " + (std::isnan(spacing_or_nan) ? std::string("nan") : num(spacing_or_nan)) +
                              ", .offset = " + num(offset) + ", .spawns = " + spawns + " }");
}

std::vector<float> item_xs(Sim& sim) {
    std::vector<float> xs;
    for (Entity* e : children_of(sim, sim.named("belt"))) xs.push_back(entity_position(*e)->x);
    return xs;
}

TEST(Belts, ItemsStandAtTheOffsetModuloTheSpacing) {
    struct Case {
        float offset;
        std::vector<float> xs;
    };
    // With a spacing of 300, an offset of -100 wraps to 200 and 700 wraps to 100. The row then
    // goes on in steps of 300 while it stays within the 1000 units. Speed 0 lets the positions be
    // compared exactly.
    const Case cases[] = {{0, {0, 300, 600, 900}}, {-100, {200, 500, 800}}, {700, {100, 400, 700}}};
    for (const auto& c : cases) {
        Sim sim(level_of({belt(300, c.offset, 0)}));
        EXPECT_EQ(item_xs(sim), c.xs) << c.offset;
    }
}

// At 300 units a second with a spacing of 300, one item enters at the start
// each second and each leaves once it is 1000 from the start.
TEST(Belts, RowMovesOnAndRefillsAtTheStart) {
    Sim sim(level_of({belt(300, 0, 300)}));
    hold_craft(sim, {0, -5000});
    std::set<std::uint16_t> seen;
    // Ids tell old items from new ones: an id not yet in the set belongs to an item that entered
    // during the loop.
    for (Entity* e : children_of(sim, sim.named("belt"))) seen.insert(e->id);
    for (int frame = 1; frame <= 100; ++frame) {
        sim.step();
        for (Entity* e : children_of(sim, sim.named("belt"))) {
            float x = entity_position(*e)->x;
            // Marked by the belt's update once past the end, swept that frame.
            ASSERT_LT(x, 1000.0f + 10.0f) << "frame " << frame;
            // insert reports true only for an id met for the first time, so the start position is
            // checked just once per item, within the 10 units a frame moves it.
            if (seen.insert(e->id).second) {
                EXPECT_NEAR(x, 0.0f, 10.0f) << "frame " << frame;
            }
        }
    }
    // Four items stand at 0, 300, 600 and 900 when the level loads. In 100 frames the row moves
    // 1000 units, which is three full spacings, so three more enter.
    EXPECT_EQ(seen.size(), 4u + 3u);
    auto xs = item_xs(sim);
    std::sort(xs.begin(), xs.end());
    // Sorting comes first because the order of the children need not follow their place on the
    // belt. The small tolerance covers rounding added up over the frames.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 300.0f, 0.05f);
}

TEST(Belts, WallsAcrossTheBeltMoveWithIt) {
    Sim sim(level_of({belt(400, 0, 300, ".{ .wall = .{ .width = 100, .deadly = true, .block_movement = false } }")}));
    hold_craft(sim, {0, -5000});
    const Entity& first = *children_of(sim, sim.named("belt")).at(0);
    const auto& w = kind_as<Wall>(first);
    // A width of 100 is laid across the belt, 50 to each side of its line, so the ends differ in y
    // and share the item's x.
    EXPECT_NEAR(w.a.x, 0.0f, 1e-4f);
    EXPECT_NEAR(w.a.y, 50.0f, 1e-4f);
    EXPECT_NEAR(w.b.y, -50.0f, 1e-4f);
    EXPECT_TRUE(w.deadly && w.block_laser && !w.block_movement && !w.block_orbit);
    sim.steps(3);
    // Looked up again after the steps instead of reusing the earlier reference. Three frames at
    // 300 a second are 30 units, and both ends have to move by that much.
    const auto& moved = kind_as<Wall>(*children_of(sim, sim.named("belt")).at(0));
    EXPECT_NEAR(moved.a.x, 30.0f, 1e-3f);
    EXPECT_NEAR(moved.b.x, 30.0f, 1e-3f);
}

// A spacing that cannot advance the row places nothing, and a tiny one keeps
// to the cap of items alive at once, also while it refills.
TEST(Belts, SpacingThatCannotAdvanceNeverFloods) {
    struct Case {
        float spacing;
        std::size_t most;
    };
    // A spacing of 1e-3 would ask for a million items on 1000 units, and adding 1e-30 to a float
    // of ordinary size does not change it at all. Both must stop at the cap, while zero, negative
    // and NaN place nothing.
    const Case cases[] = {{0, 0}, {-5, 0}, {NAN, 0}, {1e-3f, MAX_BELT_ITEMS}, {1e-30f, MAX_BELT_ITEMS}};
    for (const auto& c : cases) {
        Sim sim(level_of({belt(c.spacing, 0, 1)}));
        hold_craft(sim, {0, -5000});
        sim.steps(60);
        std::size_t items = children_of(sim, sim.named("belt")).size();
        EXPECT_LE(items, c.most) << c.spacing;
        if (c.most > 0) {
            EXPECT_GT(items, 0u) << c.spacing;
        }
        // Counting living items alone would miss a backlog, so the queue of pending spawns has to
        // be empty as well.
        EXPECT_TRUE(sim.world.spawn_queue.empty()) << c.spacing;
    }
}

// Five walls g0..g4 around the game's rectangle {0, 0, 10, 10}; `extra`
// overrides the game's own fields.
std::string titan_level(int walls, const std::string& extra = "", const std::string& names_override = "") {
    std::vector<std::string> level;
    std::string names;
    for (int i = 0; i < walls; ++i) {
        std::string n = "g" + std::to_string(i);
        // The walls stand upright at x = 200, 300 and so on, each reaching from y = -100 to 100.
        float x = 200.0f + 100.0f * static_cast<float>(i);
        level.push_back(wall_text(n, {x, -100}, {x, 100}));
        names += "\"" + n + "\", ";
    }
    // An empty override means the generated list is used, so a caller who wants no names at all
    // passes a single space.
    if (!names_override.empty()) names = names_override;
    level.push_back(entity("game", "titan_game = .{ .rect = " + rect_text(0, 0, 10, 10) + ", .goal_names = .{ " +
                                       names + " }" + extra + " }"));
    return level_of(level);
}

Wall& wall_of(Sim& sim, int i) { return kind_as<Wall>(sim.named("g" + std::to_string(i))); }
TitanGame& game_of(Sim& sim) { return kind_as<TitanGame>(sim.named("game")); }

std::vector<int> goals(Sim& sim, int walls) {
    std::vector<int> out;
    for (int i = 0; i < walls; ++i) {
        // A value of 1 marks a goal. The other game walls hold -1 while the game runs, and 0 once
        // it is over.
        if (wall_of(sim, i).titan_game_value == 1) out.push_back(i);
    }
    return out;
}

int first_with_value(Sim& sim, int walls, int value) {
    for (int i = 0; i < walls; ++i) {
        if (wall_of(sim, i).titan_game_value == value) return i;
    }
    return -1;
}

TEST(TitanGame, HitsScoreBringAnchorsAndMoveTheGoal) {
    Sim sim(titan_level(5));
    hold_craft(sim, {0, -5000});
    ASSERT_EQ(goals(sim, 5).size(), 3u);
    ASSERT_EQ(children_of(sim, sim.named("game")).size(), 3u);

    int goal = first_with_value(sim, 5, 1);
    // Stands in for an anchor striking the wall; the next step scores it and sets the counter back
    // to 0.
    wall_of(sim, goal).hits = 1;
    sim.step();
    EXPECT_EQ(game_of(sim).score, 1);
    EXPECT_EQ(wall_of(sim, goal).hits, 0);
    EXPECT_EQ(wall_of(sim, goal).titan_game_value, -1);  // the goal moved elsewhere
    EXPECT_EQ(goals(sim, 5).size(), 3u);
    EXPECT_EQ(children_of(sim, sim.named("game")).size(), 4u);

    // A hit on a wall worth -1 takes a point away and still brings an anchor, but leaves the goals
    // where they were.
    auto before = goals(sim, 5);
    wall_of(sim, first_with_value(sim, 5, -1)).hits = 1;
    sim.step();
    EXPECT_EQ(game_of(sim).score, 0);
    EXPECT_EQ(goals(sim, 5), before);
    EXPECT_EQ(children_of(sim, sim.named("game")).size(), 5u);

    goal = first_with_value(sim, 5, 1);
    wall_of(sim, goal).hits = 2;  // two anchors in one frame: the goal moves once
    sim.step();
    EXPECT_EQ(game_of(sim).score, 2);
    EXPECT_EQ(wall_of(sim, goal).titan_game_value, -1);
    EXPECT_EQ(goals(sim, 5).size(), 3u);
    // One anchor came for each hit: 3 at the start, then 1, 1 and 2 make 7.
    EXPECT_EQ(children_of(sim, sim.named("game")).size(), 7u);
}

TEST(TitanGame, AThrownAnchorIsConsumedByTheWall) {
    Sim sim(titan_level(5));
    hold_craft(sim, {0, -5000});
    Entity& thrown = *children_of(sim, sim.named("game")).at(0);
    std::uint16_t id = thrown.id;
    // 6000 units a second is 200 in one frame, enough to carry an anchor from the game's rectangle
    // to the first wall.
    thrown.vel = {6000, 0};
    // Read before the throw, because scoring a hit on a goal moves the goal and changes this
    // value. The score ends at 1 or -1, whichever the wall was worth.
    int value = wall_of(sim, 0).titan_game_value;
    sim.step();  // into g0 at x = 200
    EXPECT_EQ(find_entity_by_id(sim.world, id), nullptr);
    // The hit only rests on the wall after the first frame; the game turns it into score in the
    // next one.
    EXPECT_EQ(wall_of(sim, 0).hits, 1);
    sim.step();
    EXPECT_EQ(game_of(sim).score, value);
}

TEST(TitanGame, TheEndAndTheSaveFlag) {
    struct Case {
        int score;
        bool beaten;
    };
    // 16 and 15 sit on either side of the winning score, and the ends of the byte check that the
    // comparison respects the sign.
    for (const Case& c : {Case{16, true}, Case{15, false}, Case{127, true}, Case{-128, false}}) {
        Sim sim(titan_level(5, ", .time_left = 0.05, .score = " + std::to_string(c.score)));
        hold_craft(sim, {0, -5000});
        sim.step();
        EXPECT_FALSE(sim.world.save.titan_beaten);
        sim.step();  // 0.05 - 2/30 is below 0
        EXPECT_EQ(sim.world.save.titan_beaten, c.beaten) << c.score;
        // Marked for writing with the flag, so quitting now keeps the win.
        EXPECT_EQ(sim.world.save_dirty, c.beaten) << c.score;
        EXPECT_TRUE(children_of(sim, sim.named("game")).empty()) << c.score;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(wall_of(sim, i).titan_game_value, 0) << c.score;
        // Over: hits no longer count and the entity stays for the HUD.
        wall_of(sim, 0).hits = 3;
        sim.step();
        EXPECT_EQ(game_of(sim).score, c.score);
        EXPECT_EQ(wall_of(sim, 0).hits, 3);
    }
}

// The score is a signed byte: it holds at 127 and -128.
TEST(TitanGame, ScoreHoldsAtTheEndsOfItsByte) {
    struct Case {
        int score;
        bool on_goal;
        std::uint8_t hits;
        int expected;
    };
    // Adding 255 to 0 has to stop at 127 instead of wrapping round, while 120 + 5 = 125 passes
    // unchanged.
    const Case cases[] = {{127, true, 1, 127}, {-128, false, 1, -128}, {0, true, 255, 127}, {0, false, 255, -128},
                          {120, true, 5, 125}};
    for (const auto& c : cases) {
        Sim sim(titan_level(5, ", .score = " + std::to_string(c.score)));
        hold_craft(sim, {0, -5000});
        wall_of(sim, first_with_value(sim, 5, c.on_goal ? 1 : -1)).hits = c.hits;
        sim.step();
        EXPECT_EQ(game_of(sim).score, c.expected) << c.score << " + " << int(c.hits);
        // Only the score is capped. 255 hits still bring 255 anchors, 258 with the first three.
        EXPECT_EQ(children_of(sim, sim.named("game")).size(), 3u + c.hits);
    }
}

// Fewer than four game walls: a hit goal has nowhere to move and stays,
// instead of the pick drawing for ever.
TEST(TitanGame, FewGoalWallsNeverHang) {
    struct Case {
        const char* what;
        int walls;
        std::string names;
        std::size_t goals_after;
    };
    // Up to three walls are all goals, so every hit scores and the final score equals the number
    // of goals. In the last case only g0 counts, and naming it twice must not make it score twice.
    const Case cases[] = {
        {"three walls", 3, "", 3},
        {"one wall", 1, "", 1},
        {"no names", 0, " ", 0},
        {"names of no wall", 1, "\"g0\", \"game\", \"nowhere\", \"g0\"", 1},
    };
    for (const auto& c : cases) {
        Sim sim(titan_level(c.walls, "", c.names));
        hold_craft(sim, {0, -5000});
        for (int i = 0; i < c.walls; ++i) wall_of(sim, i).hits = 1;
        sim.step();
        EXPECT_EQ(goals(sim, c.walls).size(), c.goals_after) << c.what;
        EXPECT_EQ(game_of(sim).score, static_cast<int>(c.goals_after)) << c.what;
    }
}

}  // namespace
