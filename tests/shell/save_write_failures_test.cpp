/*
 * Drives a story game frame by frame while its save disk fails, and checks what reaches the file,
 * standard error and the save_dirty flag. A test marks progress as unsaved, moves the fixture's
 * clock by hand and runs a frame; the game then writes, or waits until five seconds have passed
 * since the last failed try. FailingDisk picks the call that fails and counts the tries, which
 * shows when nothing was attempted. Leaving the game ends the waiting, with either one last try or
 * a warning about lost progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_world_fixture.hpp"
#include "save/failing_disk.hpp"
#include "save/save_reader.hpp"
#include "save/save_writer.hpp"
#include "world/script_runner.hpp"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
namespace ss = script_step;

const std::string SAVE_NAME = "1700000000";

// The messages are compared whole, newline included, so an extra line printed in the same frame
// fails the test too.
std::string failure_warning(const std::string& reason) {
    return "warning: could not write saves/" + SAVE_NAME + ": " + reason +
           "; progress is kept in memory and the write is tried again in 5 seconds\n";
}

std::string lost_warning(const std::string& reason) {
    return "warning: could not write saves/" + SAVE_NAME + " on leaving the game: " + reason +
           "; the progress made since the file was last written is lost\n";
}

// Must stay below SAVE_NAME: objects at namespace scope in one file are initialised in the order
// they are defined, and this one reads the name.
const std::string RECOVERED = "note: wrote saves/" + SAVE_NAME + " again; all progress is saved\n";

std::vector<std::string> saves_folder_entries(const GameFixture& game) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(game.folder.saves())) {
        names.push_back(entry.path().filename());
    }
    // directory_iterator gives names in no fixed order. Listing the whole folder shows that a
    // failed write leaves no partial or temporary file beside the save.
    std::sort(names.begin(), names.end());
    return names;
}

// A story game whose saves go through a disk that a test can make fail.
struct GameOnFailingDisk {
    GameFixture game{std::map<std::string, std::string>{{"story", level_text({START})}}};
    FailingDisk disk;
    // The game keeps a pointer to this object's own disk, so a copy would still write through the
    // original's. The tests build it in place and use references to its members.
    GameOnFailingDisk() { game.io.save_disk = &disk; }
};

// The playthrough's first write, which gets through; returns the file it wrote.
std::string write_first_save(GameFixture& game) {
    // The game writes on a frame only when save_dirty is set. This counts as the first try in
    // writes_tried.
    game.world.save_dirty = true;
    game.frame();
    return read_whole_file(game.folder.saves() / SAVE_NAME);
}

// One frame, returning what it printed on standard error.
std::string frame_output(GameFixture& game) {
    testing::internal::CaptureStderr();
    // An exception is recorded as a failure here instead of passing through, so the capture is
    // still ended. googletest allows one stderr capture at a time, and one left open would abort
    // the next.
    EXPECT_NO_THROW(game.frame());
    return testing::internal::GetCapturedStderr();
}

TEST(SaveWriteFailure, TheGameGoesOnAndALaterWriteHoldsTheLatestProgress) {
    struct Case {
        const char* name;
        FailingDisk::Call call;
        int error_number;
        const char* reason;
    };
    // The cases fail at different steps of a write: making the folder, creating the file and
    // filling it. The game must behave the same after each, apart from the reason it prints.
    const Case cases[] = {
        {"disk full", FailingDisk::Call::write, ENOSPC, "no space left on device"},
        {"permission denied", FailingDisk::Call::create, EACCES, "permission denied"},
        {"read-only folder", FailingDisk::Call::create, EROFS, "read-only file system"},
        {"saves is a file", FailingDisk::Call::make_folders, ENOTDIR, "not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOnFailingDisk on_disk;
        GameFixture& game = on_disk.game;
        FailingDisk& disk = on_disk.disk;
        const std::string earlier = write_first_save(game);
        ASSERT_FALSE(earlier.empty());

        disk.fail(c.call, c.error_number);
        // Changes the content, so that the comparison with the earlier text below can tell a kept
        // file from a rewritten one.
        game.world.save.gen = true;
        game.world.save_dirty = true;
        const SaveClock::time_point failed = game.clock;
        EXPECT_EQ(frame_output(game), failure_warning(c.reason));
        // The flag survives the failure; it is what makes the write due again later.
        EXPECT_TRUE(game.world.save_dirty);
        EXPECT_EQ(read_whole_file(game.folder.saves() / SAVE_NAME), earlier);
        EXPECT_EQ(saves_folder_entries(game), std::vector<std::string>{SAVE_NAME});

        // Within five seconds nothing is tried; the playthrough goes on and
        // makes more progress.
        game.world.save.speed = 1.2f;
        const Vector2 before = game.world.player.pos;
        for (const milliseconds later : {milliseconds(1000), milliseconds(4999)}) {
            game.clock = failed + later;
            EXPECT_EQ(frame_output(game), "");
        }
        // One successful first write and one failed one. The frames at 1 and 4.999 seconds added
        // none, yet the craft moved, so play was not held up.
        EXPECT_EQ(disk.writes_tried, 2);
        EXPECT_NE(game.world.player.pos, before);

        // Five seconds on it is tried again; the same reason is not repeated.
        game.clock = failed + seconds(5);
        EXPECT_EQ(frame_output(game), "");
        EXPECT_EQ(disk.writes_tried, 3);
        EXPECT_TRUE(game.world.save_dirty);

        // The disk is back: the next due write holds everything since.
        disk.heal();
        // The wait runs from the latest try, at 5 seconds, not from the first failure. With the
        // disk already working, 9.999 seconds is still too early and 10 is due.
        game.clock = failed + milliseconds(9999);
        EXPECT_EQ(frame_output(game), "");
        EXPECT_EQ(disk.writes_tried, 3);
        game.clock = failed + seconds(10);
        EXPECT_EQ(frame_output(game), RECOVERED);
        EXPECT_FALSE(game.world.save_dirty);
        EXPECT_EQ(read_whole_file(game.folder.saves() / SAVE_NAME), save_text(game.world.save));
        // Reading the file back through the loader shows that it is a usable save as well as the
        // expected text.
        const Save written = read_save_file(game.folder.path, SAVE_NAME);
        EXPECT_TRUE(written.gen);
        EXPECT_EQ(written.speed, 1.2f);
        EXPECT_EQ(saves_folder_entries(game), std::vector<std::string>{SAVE_NAME});
    }
}

TEST(SaveWriteFailure, AReasonIsPrintedAgainOnlyAfterAnotherReasonOrASuccess) {
    GameOnFailingDisk on_disk;
    GameFixture& game = on_disk.game;
    FailingDisk& disk = on_disk.disk;
    // 0: the write goes through.
    const int attempts[] = {ENOSPC, ENOSPC, EACCES, ENOSPC, 0, 0, ENOSPC};
    // Entry by entry: a repeated reason is silent, but the same reason prints again once another
    // reason or a success has come between. A second success in a row is silent too, since there
    // is nothing to recover from.
    const std::string printed[] = {failure_warning("no space left on device"), "",
                                   failure_warning("permission denied"),
                                   failure_warning("no space left on device"), RECOVERED, "",
                                   failure_warning("no space left on device")};
    for (std::size_t i = 0; i < std::size(attempts); ++i) {
        SCOPED_TRACE(i);
        if (attempts[i] == 0) {
            disk.heal();
        } else {
            disk.fail(FailingDisk::Call::write, attempts[i]);
        }
        game.world.save_dirty = true;
        // Steps past the retry wait, so each round makes exactly one try and the total equals the
        // number of attempts.
        game.clock += seconds(5);
        EXPECT_EQ(frame_output(game), printed[i]);
        EXPECT_EQ(game.world.save_dirty, attempts[i] != 0);
    }
    EXPECT_EQ(disk.writes_tried, static_cast<int>(std::size(attempts)));
}

// Leaving the game ends the retries. A write still due is tried once more on
// every way out, without the pause menu's own last change (quitting drops
// that as it does when no write is due); failing again, it says what is lost.
TEST(SaveWriteFailure, AWriteStillDueIsTriedOnceMoreOnLeavingTheGame) {
    enum class Way { quit_from_pause, window_closed_in_pause, window_closed_in_play, story_ended, in_dialogue };
    struct Case {
        const char* name;
        Way way;
        bool healed;  // the disk takes the last try
    };
    const Case cases[] = {
        {"quit, still failing", Way::quit_from_pause, false},
        {"quit, healed", Way::quit_from_pause, true},
        {"window closed in the pause, still failing", Way::window_closed_in_pause, false},
        {"window closed in the pause, healed", Way::window_closed_in_pause, true},
        {"window closed in play, healed", Way::window_closed_in_play, true},
        {"story ended, still failing", Way::story_ended, false},
        {"story ended, healed", Way::story_ended, true},
        // Half a conversation's flags are never written: nothing is tried.
        {"window closed in a dialogue", Way::in_dialogue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOnFailingDisk on_disk;
        GameFixture& game = on_disk.game;
        FailingDisk& disk = on_disk.disk;
        const std::string earlier = write_first_save(game);

        disk.fail(FailingDisk::Call::create, EACCES);
        game.world.save.gen = true;
        game.world.save_dirty = true;
        EXPECT_EQ(frame_output(game), failure_warning("permission denied"));
        // The content a last successful write should hold. It is copied before the pause menu
        // raises the speed, so it keeps the old speed, and later progress is added by hand.
        Save due = game.world.save;

        // Well within the retry wait, the player makes more progress and
        // then leaves; in the pause, after making the game faster.
        game.clock += seconds(1);
        game.world.save.ferro = true;
        game.world.save_dirty = true;
        // This frame falls inside the retry wait and writes nothing, so the new progress exists
        // only in memory when the player leaves.
        game.frame();
        due.ferro = true;
        const bool paused = c.way == Way::quit_from_pause || c.way == Way::window_closed_in_pause;
        if (paused) {
            game.press_escape();
            game.choose(4);
            // Makes sure the menu entry really changed the speed; otherwise finding 1.0 in the
            // file at the end would prove nothing.
            ASSERT_EQ(game.world.save.speed, 1.2f);
        }
        if (c.way == Way::in_dialogue) {
            // Static, so the steps outlive this block even if the running script refers to them
            // instead of copying them.
            static const std::vector<ScriptStep> talk{ss::Line{DialogueLine{"Zur", std::nullopt, "hello"}}};
            start_script(game.world, talk);
            // A flag set in mid-conversation, which must not reach the file.
            game.world.save.nickel = true;
        }
        EXPECT_EQ(disk.writes_tried, 2);
        // The dialogue case heals the disk too, so an unchanged file there means that no write was
        // tried, not that one failed.
        if (c.healed) disk.heal();

        testing::internal::CaptureStderr();
        switch (c.way) {
            case Way::quit_from_pause: EXPECT_TRUE(game.choose(5)); break;
            case Way::story_ended:
                game.world.finished = true;
                EXPECT_TRUE(game.frame());
                break;
            // Covers the three cases where the window closes: in the pause, in play and in a
            // dialogue.
            default: leave_game_screen(game.world, game.io);
        }
        const std::string printed = testing::internal::GetCapturedStderr();

        if (c.way == Way::in_dialogue) {
            EXPECT_EQ(disk.writes_tried, 2);
            // The warning names the reason of the earlier failure, as no new try was made that
            // could supply one.
            EXPECT_EQ(printed, lost_warning("permission denied"));
            EXPECT_EQ(read_whole_file(game.folder.saves() / SAVE_NAME), earlier);
            continue;
        }
        EXPECT_EQ(disk.writes_tried, 3);
        if (c.healed) {
            EXPECT_EQ(printed, RECOVERED);
            const Save written = read_save_file(game.folder.path, SAVE_NAME);
            // Takes the dialogue history out of the comparison; the other fields in the save text
            // must match what was due.
            due.dialogue_history = written.dialogue_history;
            EXPECT_EQ(save_text(written), save_text(due));
            EXPECT_EQ(written.speed, 1.0f);
        } else {
            EXPECT_EQ(printed, lost_warning("permission denied"));
            EXPECT_EQ(read_whole_file(game.folder.saves() / SAVE_NAME), earlier);
        }
        EXPECT_EQ(saves_folder_entries(game), std::vector<std::string>{SAVE_NAME});
    }
}

// With no write due, leaving writes nothing and says nothing, the pause
// menu's change included.
TEST(SaveWriteFailure, LeavingWithNoWriteDueWritesNothing) {
    GameOnFailingDisk on_disk;
    GameFixture& game = on_disk.game;
    FailingDisk& disk = on_disk.disk;
    game.press_escape();
    game.choose(4);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(game.choose(5));
    // Called after quitting has already left the game, to check that a second pass through the
    // leaving code stays silent as well.
    leave_game_screen(game.world, game.io);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(disk.writes_tried, 0);
    EXPECT_FALSE(game.save_file_exists());
}

// The same on a real disk: a file where the saves folder should be.
TEST(SaveWriteFailure, AFileInPlaceOfTheSavesFolderOnlyDelaysTheSave) {
    GameFixture game({{"story", level_text({START})}});
    write_whole_file(game.folder.saves(), "not a folder");
    game.world.save_dirty = true;
    EXPECT_EQ(frame_output(game), failure_warning("not a directory"));
    EXPECT_TRUE(game.world.save_dirty);
    // The game must not delete or replace the file that is in its way. Once the test removes it,
    // the next due try creates the folder and the save.
    EXPECT_EQ(read_whole_file(game.folder.saves()), "not a folder");

    std::filesystem::remove(game.folder.saves());
    game.clock += seconds(5);
    EXPECT_EQ(frame_output(game), RECOVERED);
    EXPECT_FALSE(game.world.save_dirty);
    EXPECT_EQ(read_whole_file(game.folder.saves() / SAVE_NAME), save_text(game.world.save));
}

}  // namespace
