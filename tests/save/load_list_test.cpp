#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "save/save_writer.hpp"
#include "save/saves_folder.hpp"
#include "temp_folder.hpp"

namespace {

std::string save_source(std::int64_t start, const std::string& level = "alpha.zon") {
    return ".{ .playthrough_start = " + std::to_string(start) + ", .level = \"" + level + "\", .spawn = \"s\" }";
}

std::vector<std::int64_t> starts_of(const std::vector<Save>& saves) {
    std::vector<std::int64_t> starts;
    for (const Save& save : saves) starts.push_back(save.playthrough_start);
    return starts;
}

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
    write_whole_file(temp.saves() / "30", save_source(30));
    write_whole_file(temp.saves() / "1", save_source(1733400000));
    write_whole_file(temp.saves() / "2", save_source(-3));
    write_whole_file(temp.saves() / "-9", save_source(0));
    EXPECT_EQ(starts_of(list_saves(temp.path)), (std::vector<std::int64_t>{-3, 0, 30, 1733400000}));
}

TEST(ListSaves, EqualStartTimesKeepTheFolderOrder) {
    TempFolder temp;
    for (const char* name : {"5", "6", "7", "8"}) write_whole_file(temp.saves() / name, save_source(5, name));
    write_whole_file(temp.saves() / "1", save_source(1));
    std::vector<std::string> folder_order;
    for (const auto& entry : std::filesystem::directory_iterator(temp.saves())) {
        if (entry.path().filename() != "1") folder_order.push_back(entry.path().filename());
    }
    const std::vector<Save> saves = list_saves(temp.path);
    ASSERT_EQ(saves.size(), 5u);
    EXPECT_EQ(saves[0].playthrough_start, 1);
    for (std::size_t i = 0; i < folder_order.size(); ++i) EXPECT_EQ(saves[i + 1].level, folder_order[i]);
}

TEST(ListSaves, PassesOverEntriesThatAreNotSaveFilesWithOneWarningEach) {
    TempFolder temp;
    write_whole_file(temp.saves() / "12", save_source(12));
    write_whole_file(temp.saves() / "desktop.ini", "[.ShellClassInfo]");
    write_whole_file(temp.saves() / ".12.tmp", ".{ .playthrough_start =");
    std::filesystem::create_directories(temp.saves() / "77");
    std::filesystem::create_directories(temp.saves() / "old saves");
    // A line feed or an escape byte in a name stays inside its one warning line.
    write_whole_file(temp.saves() / "13\nwarning: fake\x1b[2J", "x");
    testing::internal::CaptureStderr();
    const std::vector<Save> saves = list_saves(temp.path);
    const std::vector<std::string> warnings = lines_of(testing::internal::GetCapturedStderr());
    EXPECT_EQ(starts_of(saves), std::vector<std::int64_t>{12});
    ASSERT_EQ(warnings.size(), 5u);
    for (const char* name : {"desktop.ini", ".12.tmp", "77", "old saves", "13\\nwarning: fake\\x1b[2J"}) {
        const std::string quoted = "'" + std::string(name) + "'";
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& line) {
                                    return line.rfind("warning: ", 0) == 0 && line.find(quoted) != std::string::npos;
                                }),
                  1)
            << name;
    }
}

TEST(ListSaves, ABrokenSaveFileEndsTheWholeList) {
    TempFolder temp;
    write_whole_file(temp.saves() / "1", save_source(1));
    write_whole_file(temp.saves() / "2", ".{ .playthrough_start = 2 }");
    testing::internal::CaptureStderr();
    try {
        list_saves(temp.path);
        ADD_FAILURE() << "listed a broken save";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "InvalidNotation");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: parsing save:1:2: error: missing required field level\n");
}

TEST(ListSaves, ASaveFromAMisnamedFileIsWrittenUnderItsStartTime) {
    TempFolder temp;
    write_whole_file(temp.saves() / "100", save_source(5));
    std::vector<Save> saves = list_saves(temp.path);
    ASSERT_EQ(saves.size(), 1u);
    saves[0].gen = true;
    write_save_file(temp.path, saves[0]);
    EXPECT_EQ(read_whole_file(temp.saves() / "100"), save_source(5));
    saves = list_saves(temp.path);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].gen != saves[1].gen, true);
}

}  // namespace
