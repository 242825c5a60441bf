// Reading level files from a levels folder: names kept inside the folder,
// the 1 MiB read, the report on standard error and deep copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>

#include "levelfile/level_file.hpp"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary directory that plays the role of the program's directory, with
// a `levels` folder below it. read_level_file gets that directory and a name relative to `levels`.
class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers make it unlikely that test runs at the same time share a directory.
        exe_dir_ = fs::temp_directory_path() / ("tethrane_levels_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(exe_dir_ / "levels" / "tutorial");
    }
    void TearDown() override { fs::remove_all(exe_dir_); }

    // The path is relative to exe_dir_ and not to `levels`, so a test can also put a file outside
    // the levels folder. Binary mode keeps the byte count exact, which the size limit test relies
    // on. The stream closes when the function returns, so the file is complete before it is read.
    // The parent folder must exist already.
    void write(const fs::path& relative, const std::string& text) {
        std::ofstream out(exe_dir_ / relative, std::ios::binary);
        out << text;
    }

    fs::path exe_dir_;
};

const std::string coin_level =
    ".{ .entities = .{ .{ .name = \"c\", .kind = .{ .coin = .{ .pos = .{ .x = 100, .y = 250 } } } } } }";

TEST_F(LevelFolder, ReadsANamedLevelFromASubfolder) {
    write("levels/tutorial/1-box.zon", coin_level);
    const Level level = read_level_file(exe_dir_, "tutorial/1-box.zon");
    ASSERT_EQ(level.entities.size(), 1u);
    EXPECT_EQ(level.entities[0].name, "c");
}

// A file that can't be found gives no text to report on, so the error's name is the sole signal
// and standard error stays empty.
TEST_F(LevelFolder, AMissingFileIsNotFoundAndPrintsNothing) {
    testing::internal::CaptureStderr();
    try {
        read_level_file(exe_dir_, "nope.zon");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "FileNotFound");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LevelFolder, AnInvalidLevelPrintsTheReportAndFails) {
    // `.coin` starts at column 30, but the report says 31: the place of an enum literal is its
    // name, after the dot.
    write("levels/bad.zon", ".{ .entities = .{ .{ .kind = .coin } } }");
    testing::internal::CaptureStderr();
    try {
        read_level_file(exe_dir_, "bad.zon");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "InvalidNotation");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: parsing level:1:31: error: expected union\n");
}

TEST_F(LevelFolder, OnlyTheFirstMebibyteIsRead) {
    const std::string head = ".{ .entities = .{} ";
    // The head has 19 bytes and the brace one, so 1048576 - 20 = 1048556 spaces bring the text to
    // exactly the limit.
    std::string whole = head + std::string(max_level_file_bytes - head.size() - 1, ' ') + "}";
    ASSERT_EQ(whole.size(), max_level_file_bytes);
    write("levels/whole.zon", whole);
    EXPECT_TRUE(read_level_file(exe_dir_, "whole.zon").entities.empty());

    // One byte more: the closing brace is cut off and the cut text fails.
    whole.insert(head.size(), " ");
    write("levels/long.zon", whole);
    testing::internal::CaptureStderr();
    EXPECT_THROW(read_level_file(exe_dir_, "long.zon"), Error);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "error: parsing level:1:1048577: error: expected '}', found 'EOF'\n");
}

TEST_F(LevelFolder, NamesThatLeaveTheLevelsFolderAreRefusedBeforeOpening) {
    write("secret.zon", coin_level);  // beside the levels folder, not in it
    // The expected error is about the name and not FileNotFound, even for `a/..`, whose folder `a`
    // doesn't exist. That name would lead back into the levels folder, yet it is refused as well:
    // a `..` component is enough.
    for (const char* name : {"../secret.zon", "tutorial/../../secret.zon", "/etc/passwd", "", "..", "a/.."}) {
        try {
            read_level_file(exe_dir_, name);
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(e.name(), "InvalidLevelName") << name;
        }
    }
    // The explicit length is needed, since a view made from the literal alone would end at the
    // zero byte and hold just `a`.
    EXPECT_THROW(checked_level_path("levels", std::string_view("a\0b", 3)), Error);
    EXPECT_EQ(checked_level_path("levels", "tutorial/1-box.zon"), fs::path("levels/tutorial/1-box.zon"));
    // Only a whole component `..` is refused; a file name that merely begins with two dots is
    // kept.
    EXPECT_EQ(checked_level_path("levels", "..hidden.zon"), fs::path("levels/..hidden.zon"));
    // Paths compare component by component without normalising, so this also fixes that the `.` is
    // kept as written.
    EXPECT_EQ(checked_level_path("levels", "./alpha.zon"), fs::path("levels/./alpha.zon"));
}

TEST_F(LevelFolder, ADirectoryIsNoLevel) {
    try {
        read_level_file(exe_dir_, "tutorial");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.name(), "IsDir");
    }
}

TEST_F(LevelFolder, ANamedPipeIsReadWithoutWaitingForAWriter) {
    // An ordinary blocking open of a pipe for reading waits until a writer comes. None ever does
    // here, so such a read would hang the test; instead the pipe must count as an empty text.
    ASSERT_EQ(::mkfifo((exe_dir_ / "levels" / "pipe.zon").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_THROW(read_level_file(exe_dir_, "pipe.zon"), Error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: parsing level:1:1: error: expected expression, found 'EOF'\n");
}

TEST(LevelSource, EmptyAndMinimalLevels) {
    ParseDiagnostics diagnostics;
    EXPECT_TRUE(parse_level_source(".{ .entities = .{} }", diagnostics).entities.empty());
    // A successful read leaves the diagnostics empty, and the same object then serves the next
    // read.
    EXPECT_TRUE(diagnostics.empty());
    const Level level = parse_level_source(coin_level, diagnostics);
    // A copy owns its own strings: changing it leaves the original as read.
    Level copy = level;
    copy.entities[0].name = "changed";
    copy.entities.push_back(level.entities[0]);
    EXPECT_EQ(level.entities.size(), 1u);
    EXPECT_EQ(level.entities[0].name, "c");
}

TEST(LevelSource, DeeplyNestedGroupsGetADiagnosticNotACrash) {
    std::string text = ".{ .entities = .{ ";
    // With four braces per group this nests 20000 deep. The text is balanced, so its depth is the
    // only thing to complain about.
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) text += ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{ ";
    for (int i = 0; i < depth; ++i) text += "} } } }";
    text += "} }";
    ParseDiagnostics diagnostics;
    EXPECT_THROW(parse_level_source(text, diagnostics), Error);
    // The refusal must be the sole problem, with no further errors from the levels already opened.
    ASSERT_EQ(diagnostics.problems.size(), 1u);
    EXPECT_EQ(diagnostics.problems[0].message, "nesting deeper than 256 levels is not allowed");
}

}  // namespace
