/*
 * Plants files in a temporary saves folder, calls list_saves on it, and checks the returned saves,
 * the warnings on stderr and the files left on disk. Saves come back ordered by the start time in
 * their text. Entries that are not saves, cannot be parsed or cannot be played are left out with a
 * warning, apart from the game's own temporaries, which are passed over in silence. Some tests
 * also go through write_save_file, to show that what is written loads again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "save/save_writer.hpp"
#include "save/saves_folder.hpp"
#include "temp_folder.hpp"

namespace {

// Only three fields are set, so the reader must fill in the rest by itself. The level goes in
// unescaped and must hold no quote or backslash.
std::string save_source(std::int64_t start, const std::string& level = "alpha.zon") {
    return ".{ .playthrough_start = " + std::to_string(start) + ", .level = \"" + level + "\", .spawn = \"s\" }";
}

std::vector<std::int64_t> starts_of(const std::vector<Save>& saves) {
    std::vector<std::int64_t> starts;
    for (const Save& save : saves) starts.push_back(save.playthrough_start);
    return starts;
}

// getline drops the line feed and yields nothing for empty text, so silence gives an empty list
// and a final line feed adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(NewGameSave, StartsAtTheGivenSecondAndWritesNothing) {
    TempFolder temp;
    const Save save = new_game_save(1733400000);
    EXPECT_EQ(save.playthrough_start, 1733400000);
    EXPECT_EQ(save.level, "alpha.zon");
    EXPECT_EQ(save.spawn, "new game");
    EXPECT_EQ(save_text(save), ".{\n    .playthrough_start = 1733400000,\n    .level = \"alpha.zon\",\n"
                               "    .spawn = \"new game\",\n    .dialogue_history = .{},\n}");
    EXPECT_TRUE(list_saves(temp.path).empty());  // no folder
    std::filesystem::create_directories(temp.saves());
    EXPECT_TRUE(list_saves(temp.path).empty());  // empty folder
}

TEST(ListSaves, OrdersByStartTimeWhateverTheFileNames) {
    TempFolder temp;
    // Names and start times disagree: sorted by name, -9, 1, 2, 30 would give the start times 0,
    // 1733400000, -3, 30.
    write_whole_file(temp.saves() / "30", save_source(30));
    write_whole_file(temp.saves() / "1", save_source(1733400000));
    write_whole_file(temp.saves() / "2", save_source(-3));
    write_whole_file(temp.saves() / "-9", save_source(0));
    EXPECT_EQ(starts_of(list_saves(temp.path)), (std::vector<std::int64_t>{-3, 0, 30, 1733400000}));
}

TEST(ListSaves, EqualStartTimesKeepTheFolderOrder) {
    TempFolder temp;
    // Each save carries its file name as its level, the only thing that tells four saves with
    // start time 5 apart.
    for (const char* name : {"5", "6", "7", "8"}) write_whole_file(temp.saves() / name, save_source(5, name));
    write_whole_file(temp.saves() / "1", save_source(1));
    std::vector<std::string> folder_order;
    // The order of a directory iteration is unspecified, so it is read here instead of assumed. No
    // file may be added between this loop and list_saves, or the two iterations could differ.
    for (const auto& entry : std::filesystem::directory_iterator(temp.saves())) {
        if (entry.path().filename() != "1") folder_order.push_back(entry.path().filename());
    }
    const std::vector<Save> saves = list_saves(temp.path);
    ASSERT_EQ(saves.size(), 5u);
    EXPECT_EQ(saves[0].playthrough_start, 1);
    // Index 0 holds the save with start time 1, so the equal ones begin at index 1.
    for (std::size_t i = 0; i < folder_order.size(); ++i) EXPECT_EQ(saves[i + 1].level, folder_order[i]);
}

TEST(ListSaves, PassesOverEntriesThatAreNotSaveFilesWithOneWarningEach) {
    TempFolder temp;
    write_whole_file(temp.saves() / "12", save_source(12));
    write_whole_file(temp.saves() / "desktop.ini", "[.ShellClassInfo]");
    // A folder is not a save even when its name is a valid start time.
    std::filesystem::create_directories(temp.saves() / "77");
    std::filesystem::create_directories(temp.saves() / "old saves");
    // A line feed or an escape byte in a name stays inside its one warning line.
    write_whole_file(temp.saves() / "13\nwarning: fake\x1b[2J", "x");
    // Temporaries left by interrupted writes are the game's own: no warning.
    write_whole_file(temp.saves() / ".12.tmp", ".{ .playthrough_start =");
    write_whole_file(temp.saves() / ".-4.tmp", "");
    testing::internal::CaptureStderr();
    const std::vector<Save> saves = list_saves(temp.path);
    const std::vector<std::string> warnings = lines_of(testing::internal::GetCapturedStderr());
    EXPECT_EQ(starts_of(saves), std::vector<std::int64_t>{12});
    // The good save and the two temporaries add no line. An unescaped line feed in the last stray
    // name would make five lines out of four warnings.
    ASSERT_EQ(warnings.size(), 4u);
    // The doubled backslashes match the escapes as printed text, not the raw bytes in the file
    // name.
    for (const char* name : {"desktop.ini", "77", "old saves", "13\\nwarning: fake\\x1b[2J"}) {
        const std::string quoted = "'" + std::string(name) + "'";
        // The quotes belong to the search, so 77 cannot match as part of a longer name.
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& line) {
                                    return line.rfind("warning: ", 0) == 0 && line.find(quoted) != std::string::npos;
                                }),
                  1)
            << name;
    }
    // Listing leaves a temporary where it is; clearing it is left to the next write of that same
    // save.
    EXPECT_TRUE(std::filesystem::exists(temp.saves() / ".12.tmp"));
}

// Every way a file named as a save can fail to be one.
std::vector<std::pair<std::string, std::string>> bad_save_files() {
    // The forty history entries outweigh the fields before them, so cutting the text in half lands
    // inside the history: start time, level and spawn are all present, but the record never
    // closes.
    Save long_save;
    long_save.playthrough_start = 5;
    long_save.level = "alpha.zon";
    long_save.spawn = "new game";
    for (int i = 0; i < 40; ++i) long_save.dialogue_history.push_back({"Zur", "line " + std::to_string(i)});
    const std::string whole = save_text(long_save);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(15);
    std::string noise(4096, '\0');
    for (char& byte : noise) byte = static_cast<char>(random() & 0xff);
    return {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"zero bytes", ""},
        {"random bytes", noise},
        // The record does not end within the first 1,048,576 bytes.
        {"over 1 MiB", ".{ .playthrough_start = 5, .level = \"" + std::string(1'100'000, 'a') +
                           "\", .spawn = \"s\" }"},
        {"unknown field", ".{ .playthrough_start = 5, .level = \"a\", .spawn = \"s\", .show_fps = true }"},
        {"missing field", ".{ .playthrough_start = 5, .level = \"a\" }"},
    };
}

// rfind with position 0 looks only at the start of the line, which makes it a prefix test.
bool is_parse_report_line(const std::string& line) {
    return line.rfind("error: parsing save:", 0) == 0 || line.rfind("parsing save:", 0) == 0;
}

// The bad file's start time lies between those of two good saves, so the result shows that one
// unreadable file costs neither neighbour. Reading the file back afterwards shows that listing
// neither repaired, renamed nor deleted it.
TEST(ListSaves, ASaveThatCannotBeReadIsPassedOverAndKeptAsItIs) {
    const std::string warning_tail = "': its text is not a save (see the report above)";
    for (const auto& [what, text] : bad_save_files()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        write_whole_file(temp.saves() / "1700000003", save_source(1700000003));
        write_whole_file(temp.saves() / "1700000002", text);
        write_whole_file(temp.saves() / "1700000001", save_source(1700000001));
        testing::internal::CaptureStderr();
        const std::vector<Save> saves = list_saves(temp.path);
        const std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStderr());
        EXPECT_EQ(starts_of(saves), (std::vector<std::int64_t>{1700000001, 1700000003}));
        // The reader's report under its label, then one warning naming the file.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), "warning: saves folder: skipped '1700000002" + warning_tail);
        // all_of holds for an empty range, so it is the demand for two lines above that proves a
        // report was printed at all.
        EXPECT_TRUE(std::all_of(lines.begin(), lines.end() - 1, is_parse_report_line));
        EXPECT_EQ(read_whole_file(temp.saves() / "1700000002"), text);
    }

    // All of them at once, beside the same two good saves.
    TempFolder temp;
    write_whole_file(temp.saves() / "1700000001", save_source(1700000001));
    write_whole_file(temp.saves() / "1700000003", save_source(1700000003));
    std::vector<std::string> bad_names;
    for (const auto& bad : bad_save_files()) {
        // The size is taken before the new name goes in, so the names run 1800000000, 1800000001
        // and so on, each one unique.
        bad_names.push_back(std::to_string(1800000000 + bad_names.size()));
        write_whole_file(temp.saves() / bad_names.back(), bad.second);
    }
    testing::internal::CaptureStderr();
    const std::vector<Save> saves = list_saves(temp.path);
    const std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStderr());
    EXPECT_EQ(starts_of(saves), (std::vector<std::int64_t>{1700000001, 1700000003}));
    // Only warnings are counted here, because the number of report lines that a bad text causes is
    // left open.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("warning: ", 0) == 0; }),
              static_cast<std::ptrdiff_t>(bad_names.size()));
    for (const std::string& name : bad_names) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning: saves folder: skipped '" + name + warning_tail), 1)
            << name;
    }
}

// A hand-edited save that reads but would stand the world still, or end
// every life at once, is left out like an unreadable one, with no parse
// report: one warning names the field and its value.
TEST(ListSaves, ASaveThatReadsButCannotBePlayedIsPassedOverNamingTheField) {
    // The limits are the smallest normal and the largest finite float, rounded for the message.
    const std::string speed_rule = ", and the game runs only at speeds from 1.2e-38 to 3.4e38";
    const struct {
        const char* field;
        const char* value;
        std::string why;
    } cases[] = {
        {"speed", "inf", "speed is inf" + speed_rule},
        {"speed", "1e309", "speed is inf" + speed_rule},
        {"speed", "-inf", "speed is -inf" + speed_rule},
        {"speed", "nan", "speed is nan" + speed_rule},
        {"speed", "0", "speed is 0" + speed_rule},
        {"speed", "-0.0", "speed is -0" + speed_rule},
        {"speed", "-5", "speed is -5" + speed_rule},
        {"speed", "1e-40", "speed is 1e-40" + speed_rule},
        {"max_health", "0", "max_health is 0, and the craft needs at least 1"},
    };
    // 1e309 lies beyond even a double and reads as infinity. 1e-40 is a subnormal float, above
    // zero yet under the lower limit, and -0.0 keeps its sign in the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        TempFolder temp;
        const std::string text = ".{ .playthrough_start = 2, ." + std::string(c.field) + " = " + c.value +
                                 ", .level = \"alpha.zon\", .spawn = \"s\" }";
        write_whole_file(temp.saves() / "1", save_source(1));
        write_whole_file(temp.saves() / "2", text);
        testing::internal::CaptureStderr();
        const std::vector<Save> saves = list_saves(temp.path);
        // The whole of stderr is compared, so a parse report or a second warning would fail the
        // test as well.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "warning: saves folder: skipped '2': cannot be played: " + c.why + "\n");
        EXPECT_EQ(starts_of(saves), std::vector<std::int64_t>{1});
        EXPECT_EQ(read_whole_file(temp.saves() / "2"), text);
    }
}

// The values a save of the game's own can hold all load: the speeds the pause
// menu can hold, up to the largest and down to the smallest normal float, and
// the healths from the bonus level's 1 to the 255 that the story's pickups
// stop at.
TEST(ListSaves, EverySpeedAndHealthTheGameWritesLoads) {
    TempFolder temp;
    std::vector<Save> written;
    const float speeds[] = {1.0f, 1.2f, 1.0f / 1.2f, std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max()};
    const std::uint8_t healths[] = {1, 3, 255};
    for (float speed : speeds) {
        for (std::uint8_t health : healths) {
            // The count so far serves as start time. Five speeds times three healths give 0 to 14,
            // so no save overwrites another and the sorted list comes back in the order of
            // writing.
            Save save = new_game_save(static_cast<std::int64_t>(written.size()));
            save.speed = speed;
            save.max_health = health;
            write_save_file(temp.path, save);
            written.push_back(save);
        }
    }
    testing::internal::CaptureStderr();
    const std::vector<Save> saves = list_saves(temp.path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(saves.size(), written.size());
    // Comparing the texts covers every field they hold. A speed such as 1/1.2 has no short decimal
    // form, so it must be written with enough digits to come back the same.
    for (std::size_t i = 0; i < saves.size(); ++i) EXPECT_EQ(save_text(saves[i]), save_text(written[i]));
}

TEST(ListSaves, ASaveFromAMisnamedFileIsWrittenUnderItsStartTime) {
    TempFolder temp;
    write_whole_file(temp.saves() / "100", save_source(5));
    std::vector<Save> saves = list_saves(temp.path);
    ASSERT_EQ(saves.size(), 1u);
    // The source text does not mention this flag, so setting it tells the rewritten copy from the
    // file it was read from.
    saves[0].gen = true;
    write_save_file(temp.path, saves[0]);
    // The write goes to the file named 5, after the start time, and the file named 100 keeps its
    // text.
    EXPECT_EQ(read_whole_file(temp.saves() / "100"), save_source(5));
    saves = list_saves(temp.path);
    ASSERT_EQ(saves.size(), 2u);
    // Both saves now start at 5, so their order follows the folder and is not fixed; the test asks
    // only that exactly one of them carries the flag.
    EXPECT_EQ(saves[0].gen != saves[1].gen, true);
}

}  // namespace
