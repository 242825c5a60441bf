#include <gtest/gtest.h>

#include <vector>

#include "draw/game_scene.hpp"
#include "game_world_fixture.hpp"
#include "core/camera_math.hpp"
#include "save/save_reader.hpp"
#include "shell/menu_screens.hpp"
#include "world/script_runner.hpp"

namespace {

namespace ss = script_step;

ScriptStep line(std::string text) { return ss::Line{DialogueLine{"Zur", std::nullopt, std::move(text)}}; }

const std::vector<ScriptStep>& skippable_talk() {
    static const std::vector<ScriptStep> steps = [] {
        std::vector<ScriptStep> v;
        v.push_back(ss::AllowSkip{});
        v.push_back(ss::PauseWorld{true});
        v.push_back(line("wait for me"));
        return v;
    }();
    return steps;
}

const std::vector<ScriptStep>& unskippable_talk() {
    static const std::vector<ScriptStep> steps = [] {
        std::vector<ScriptStep> v;
        v.push_back(ss::PauseWorld{true});
        v.push_back(line("wait for me"));
        return v;
    }();
    return steps;
}

const std::vector<ScriptStep>& one_line() {
    static const std::vector<ScriptStep> steps = [] {
        std::vector<ScriptStep> v;
        v.push_back(line("hello"));
        return v;
    }();
    return steps;
}

// A last step that marks the save and wins: the runner is dropped, and the
// victory stops the frame before anything moves or is written.
const std::vector<ScriptStep>& winning_end() {
    static const std::vector<ScriptStep> steps = [] {
        std::vector<ScriptStep> v;
        v.push_back(ss::Effect{Action(SetSaveFlagAction{SaveFlag::grace, true})});
        v.push_back(ss::Effect{Action(VictoryAction{})});
        return v;
    }();
    return steps;
}

TEST(GameFrame, EscapeDropsOnlyASkippableScript) {
    for (bool skippable : {true, false}) {
        SCOPED_TRACE(skippable ? "skippable" : "not skippable");
        GameFixture game({{"story", level_text({START})}});
        start_script(game.world, skippable ? skippable_talk() : unskippable_talk());
        game.frame();
        ASSERT_TRUE(game.world.script);
        const Vector2 held = game.world.player.pos;

        game.press_escape();
        EXPECT_EQ(game.world.pause, PauseScreen::menu);
        EXPECT_EQ(game.world.script.has_value(), !skippable);
        // The press that opened the pause is not also the menu's "(Escape) back".
        EXPECT_TRUE(game.menus_shown.empty());

        // Paused: the menu only; no input, no scene, no simulation.
        const int drawn = game.scenes_drawn;
        game.keys.escape = true;
        game.choose(0);
        EXPECT_FALSE(game.world.pause);
        EXPECT_EQ(game.scenes_drawn, drawn);
        EXPECT_TRUE(game.keys.escape) << "the keyboard was sampled while paused";
        game.keys.escape = false;

        game.frame();
        game.frame();
        EXPECT_EQ(game.world.script.has_value(), !skippable);
        // The kept dialogue holds the world still again; without it the craft falls.
        EXPECT_EQ(game.world.player.pos == held, !skippable);
    }
}

TEST(GameFrame, ScriptEndingWithAnOutcomeStopsTheFrame) {
    GameFixture game({{"story", level_text({START})}});
    start_script(game.world, winning_end());
    game.world.player.vel = {30.0f, 0.0f};
    const Vector2 start = game.world.player.pos;
    game.frame();
    EXPECT_FALSE(game.world.script);
    EXPECT_EQ(game.world.outcome, Outcome::victory);
    EXPECT_EQ(game.world.player.pos, start);
    EXPECT_TRUE(game.world.save_dirty);
    EXPECT_FALSE(game.save_file_exists());
}

TEST(GameFrame, SceneShowsThePreviousFrameAndLeavingDrawsNothing) {
    GameFixture game({{"story", level_text({START})}});
    game.world.player.vel = {30.0f, 0.0f};
    const Vector2 start = game.world.player.pos;
    EXPECT_FALSE(game.frame());
    ASSERT_EQ(game.drawn_player_positions.size(), 1u);
    EXPECT_EQ(game.drawn_player_positions[0], start);
    EXPECT_NE(game.world.player.pos, start);

    for (bool* flag : {&game.world.finished, &game.world.back_to_bonus}) {
        *flag = true;
        EXPECT_TRUE(game.frame());
        EXPECT_EQ(game.scenes_drawn, 1);
        *flag = false;
    }
}

TEST(GameFrame, HealthZeroReplacesAVictoryOfTheSameFrame) {
    GameFixture game({{"story", level_text({START, trigger_on_new_game(".victory, .{ .set_health = 0 }")})}});
    game.world.save.new_game = true;
    game.frame();
    EXPECT_EQ(game.world.outcome, Outcome::defeat);

    // The outcome's menu is shown; Escape does not pause and nothing moves.
    game.world.player.vel = {30.0f, 0.0f};
    const Vector2 frozen = game.world.player.pos;
    game.press_escape();
    EXPECT_FALSE(game.world.pause);
    EXPECT_EQ(game.world.player.pos, frozen);
    EXPECT_EQ(game.menus_shown, std::vector<std::string>{"defeat!"});
}

TEST(GameFrame, LevelChangeAppliesAfterTheSpawnPass) {
    const std::string extra = ".{ .spawn = " + named_coin("extra") + " }";
    GameFixture game({
        {"story", level_text({START, named_coin("old"),
                              trigger_on_new_game(extra + ", .{ .set_level = .{ .level = \"next\", .spawn = \"start\" } }")})},
        {"next", level_text({START, named_coin("new")})},
    });
    game.world.save.new_game = true;
    game.frame();
    EXPECT_FALSE(game.world.pending_level);
    EXPECT_EQ(game.world.save.level, "next");
    EXPECT_TRUE(game.has_entity("new"));
    EXPECT_FALSE(game.has_entity("old"));
    // Spawned with the old level and gone with it: had the change come
    // before the spawn pass, the queued coin would have joined the new level.
    EXPECT_FALSE(game.has_entity("extra"));
    // A level change alone is not written.
    EXPECT_FALSE(game.world.save_dirty);
    EXPECT_FALSE(game.save_file_exists());
}

TEST(GameFrame, DirtySaveWaitsForTheDialogueAndTakesItsLines) {
    GameFixture game({{"story", level_text({START})}});
    start_script(game.world, one_line());
    game.world.save_dirty = true;
    game.frame();
    game.frame();
    EXPECT_FALSE(game.save_file_exists());

    game.keys.confirm = true;
    game.frame();
    EXPECT_FALSE(game.world.script);
    ASSERT_TRUE(game.save_file_exists());
    EXPECT_FALSE(game.world.save_dirty);
    const Save written = read_save_file(game.folder.path, "1700000000");
    EXPECT_EQ(written.dialogue_history, (std::vector<HistoryEntry>{{"Zur", "hello"}}));
}

TEST(GameFrame, SpeedChangeIsWrittenOnlyWhenPlayResumes) {
    // A bonus level's save starts at 0 and is written like any other.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "back");
        GameFixture game({{"control-room.zon", level_text({START})}},
                         bonus_level_save(BonusChoice::control_room));
        game.press_escape();
        game.choose(4);
        EXPECT_EQ(game.world.pause, PauseScreen::menu);
        EXPECT_FLOAT_EQ(game.world.save.speed, 1.2f);
        if (quit) {
            EXPECT_TRUE(game.choose(5));
            EXPECT_FALSE(game.save_file_exists("0"));
            continue;
        }
        game.choose(0);
        EXPECT_FALSE(game.save_file_exists("0"));
        game.frame();
        ASSERT_TRUE(game.save_file_exists("0"));
        EXPECT_EQ(read_save_file(game.folder.path, "0").speed, 1.2f);
    }
}

// The mouse reaches the World through the game camera: the play area's
// centre is the view's centre, and the view turns with the craft's gravity.
TEST(GameCamera, FollowsTheCraftAndTurnsWithGravity) {
    GameFixture game({{"story", level_text({START})}});
    World& world = game.world;
    world.player.pos = {100.0f, -40.0f};
    const Rectangle pa{0.0f, 0.0f, 1500.0f, 1000.0f};
    Camera2D cam = world_camera_for(world.camera, world, pa);
    EXPECT_EQ(cam.offset, (Vector2{750.0f, 500.0f}));
    EXPECT_EQ(cam.target, world.player.pos);
    EXPECT_FLOAT_EQ(cam.zoom, 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(cam.rotation, 0.0f);
    const Vector2 centre = get_screen_to_world_2d({750.0f, 500.0f}, cam);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, -40.0f, 1e-3f);

    // Gravity flipped: the frame that sees it starts the turn, which then
    // takes 30 frames.
    world.player.gravity = Gravity(Vector2{0.0f, -300.0f});
    const float expected[] = {0.0f, 90.0f, 180.0f};
    for (int frame = 0; frame <= 30; ++frame) {
        update_camera(world.camera, world);
        if (frame % 15 == 0) {
            EXPECT_NEAR(world_camera_for(world.camera, world, pa).rotation, expected[frame / 15], 1e-3f);
        }
    }
    // Below the craft on the screen is now above it in the world.
    const Vector2 below = get_screen_to_world_2d({750.0f, 600.0f}, world_camera_for(world.camera, world, pa));
    EXPECT_LT(below.y, world.player.pos.y);
}

}  // namespace
