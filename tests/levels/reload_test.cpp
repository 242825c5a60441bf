// A reload never strands the player. The story run (the story tests of this
// program, in a child process) keeps every save the game would have written
// along the way; each is loaded as the load screen loads it and must leave a
// way on. ./test.sh leaves out the slow crossing of Alpha and the story
// tests that write nothing; every story test:
//   TETHRANE_RELOAD_ALL=1 build/test/tests/test_levels --gtest_filter='ReloadEverywhere.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "beta_pilot.hpp"
#include "levelfile/diagnostics.hpp"
#include "levelfile/level_file.hpp"
#include "reload_check.hpp"
#include "save/temp_folder.hpp"

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A room with the craft at rest on its floor and Nickel to talk to beyond
// its east wall, in place of a story level.
ReloadVerdict verdict_in_room(const std::string& east_wall, const std::string& anchor) {
    LevelPlay play(story_save("gamma.zon", "main"));
    const std::string room = R"(.{ .entities = .{
        .{ .kind = .{ .spawn = .{ .name = "in", .pos = .{ .x = 0, .y = 0 }, .grounded = true } } },
        .{ .kind = .{ .wall = .{ .a = .{ .x = -300, .y = 0 }, .b = .{ .x = 1100, .y = 0 } } } },
        .{ .kind = .{ .wall = .{ .a = .{ .x = -300, .y = -500 }, .b = .{ .x = 1100, .y = -500 } } } },
        .{ .kind = .{ .wall = .{ .a = .{ .x = -300, .y = -500 }, .b = .{ .x = -300, .y = 0 } } } },
        .{ .kind = .{ .wall = .{ .a = .{ .x = 1100, .y = -500 }, .b = .{ .x = 1100, .y = 0 } } } },
        )" + east_wall + anchor + R"(
        .{ .kind = .{ .npc = .{ .pos = .{ .x = 800, .y = 0 }, .who = .nickel } } },
        .{ .kind = .{ .talk_zone = .{ .rect = .{ .x = 600, .y = -400, .width = 400, .height = 400 }, .name = "Nickel",
            .landings = .{ 700, 900 }, .script = .nickel, .conditions = .{} } } },
    } })";
    const auto read_files = play.world.services.read_level;
    play.world.services.read_level = [read_files, room](const std::string& name) {
        if (name != "room.zon") return read_files(name);
        ParseDiagnostics diagnostics;
        return parse_level_source(room, diagnostics).entities;
    };
    change_level(play.world, "room.zon", "in");
    play.world.script.reset();
    return story_goes_on(play);
}

}  // namespace

// The check itself: a room shut all round, or one with nothing to tether
// to, strands the craft; a door in the wall lets it on.
TEST(ReloadEverywhere, TheCheckFindsAShutRoomAndACraftWithNothingToHoldOn) {
    const std::string shut = R"(.{ .kind = .{ .wall = .{ .a = .{ .x = 300, .y = -500 }, .b = .{ .x = 300, .y = 0 } } } },)";
    const std::string door = R"(.{ .kind = .{ .wall = .{ .a = .{ .x = 300, .y = -500 }, .b = .{ .x = 300, .y = -200 } } } },)";
    const std::string anchor = R"(.{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = -300 } } } },)";
    const struct {
        const char* name;
        std::string east_wall, anchor;
        bool goes_on;
    } cases[] = {
        {"a door and an anchor", door, anchor, true},
        {"shut", shut, anchor, false},
        {"nothing to tether to", door, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReloadVerdict verdict = verdict_in_room(c.east_wall, c.anchor);
        EXPECT_EQ(verdict.goes_on, c.goes_on) << verdict.how;
        if (c.goes_on) {
            EXPECT_EQ(verdict.how, "talk: nickel");
        }
    }
}

TEST(ReloadEverywhere, EverySaveTheStoryWritesLeavesAWayOn) {
    const TempFolder folder;
    const std::filesystem::path written = folder.path / "written";
    std::filesystem::create_directories(written);
    // The quick run leaves out the slow crossing of Alpha and the tests that
    // write no save.
    const std::string story = std::getenv("TETHRANE_RELOAD_ALL")
                                  ? "Alpha*:Beta*:Gamma*:Simulations.*"
                                  : "Alpha*:Beta*:Gamma*:Simulations.*-AlphaStory.TheStationCanBeCrossedBothWays:"
                                    "*EachPhaseArms*:AlphaStory.TheStationChangesWithThePhase:GammaLift.*:"
                                    "GammaTitanToss.TheCurtain*:BetaFights.OverseerBetasBeams*";
    const std::filesystem::path log = folder.path / "story.log";
    const std::string run = "TETHRANE_WRITTEN_SAVES=" + quoted(written.string()) + " " +
                            quoted(std::filesystem::read_symlink("/proc/self/exe").string()) +
                            " --gtest_filter=" + quoted(story) + " > " + quoted(log.string()) + " 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << "the story run failed:\n" << read_whole_file(log);

    const std::vector<WrittenSave> saves = written_save_files(written);
    // Every station's talks, fights and simulations write on the way.
    EXPECT_GT(saves.size(), 60u);
    for (const WrittenSave& w : saves) {
        const ReloadVerdict verdict = reload_goes_on(w.save);
        EXPECT_TRUE(verdict.goes_on) << describe_save(w.save) << " (written by " << w.written_by
                                     << "): " << verdict.how;
    }
}

// The farewell's hall is loaded only by the farewell itself, whose script
// goes on to Gamma; a save there (the game quit while it played, say) found
// a closed hall with nothing left to set off. The craft stands on the shut
// launch hatch, not in mid-air over an open one, and its first hop opens the
// hatch and drops it through for Gamma.
TEST(ReloadEverywhere, TheFarewellHallLaunchesZurForGamma) {
    Save save = beta_play::save_with({SaveFlag::grace, SaveFlag::grace_quest_done, SaveFlag::grace_end,
                                      SaveFlag::neon, SaveFlag::cobalt, SaveFlag::lith, SaveFlag::gen,
                                      SaveFlag::gen_quest_done, SaveFlag::gen_end, SaveFlag::distance_control_pieces,
                                      SaveFlag::gen_followup, SaveFlag::beta_sleep, SaveFlag::beta_silica,
                                      SaveFlag::enable_distance_control, SaveFlag::gen_after_sleep,
                                      SaveFlag::beta_bomber, SaveFlag::electro_orb, SaveFlag::beta},
                                     "bottom");
    const ReloadVerdict verdict = reload_goes_on(save);
    EXPECT_TRUE(verdict.goes_on) << verdict.how;

    LevelPlay play(save);
    play.steps(30);
    EXPECT_FALSE(play.world.script.has_value());
    EXPECT_GT(play.player().rest_time, 0.0f) << "at rest until the player moves";
    const Entity* hatch = play.named("bottom hatch");
    ASSERT_NE(hatch, nullptr);
    ASSERT_FALSE(hatch->dead) << "the hatch under the resting craft is shut";
    const Wall& floor = kind_as<Wall>(*hatch);
    const Vector2 craft = play.player().pos;
    EXPECT_LT(std::min(floor.a.x, floor.b.x), craft.x);
    EXPECT_GT(std::max(floor.a.x, floor.b.x), craft.x);
    EXPECT_NEAR(floor.a.y - craft.y, PLAYER_RADIUS, 10.0f) << "the craft stands on it";
    play.keys.jump = true;
    for (int i = 0; i < 120 && play.world.save.level == "beta.zon"; ++i) play.step();
    EXPECT_EQ(play.world.save.level, "gamma.zon");
    EXPECT_EQ(play.world.save.spawn, "main");
    EXPECT_EQ(play.player().health, play.world.save.max_health);
}
