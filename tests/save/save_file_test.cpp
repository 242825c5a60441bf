/*
 * Writes saves through write_save_file and checks what the folder holds after a success, a thrown
 * error, a sudden exit or a refusal by the kernel. The failure tests share one rule: until the
 * last step puts the finished text in place, the old save stays whole under its name. The writer
 * announces each step to a callback, so a test can count the steps first and then break off at
 * each in turn. Whatever changes limits or capabilities, or ends a process, runs in a forked child
 * that reports through its exit code.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "save/file_error.hpp"
#include "save/save_writer.hpp"
#include "save/saves_folder.hpp"
#include "temp_folder.hpp"

namespace {

// Each history line holds at least 106 characters, so history_lines sets the size of the file: 100
// lines give more than 10,600 bytes.
Save save_started_at(std::int64_t start, std::size_t history_lines = 0) {
    Save save;
    save.playthrough_start = start;
    save.level = "alpha.zon";
    save.spawn = "new game";
    for (std::size_t i = 0; i < history_lines; ++i) {
        save.dialogue_history.push_back({"Zur", "line " + std::to_string(i) + std::string(100, 'x')});
    }
    return save;
}

// Sorted because a directory iteration has no fixed order. Names with a leading dot are listed
// too, so a forgotten temporary shows up in the comparisons.
std::vector<std::string> entry_names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveFileNames, StartTimeInDecimal) {
    EXPECT_EQ(save_file_name(1733400000), "1733400000");
    EXPECT_EQ(save_file_name(-5), "-5");
    EXPECT_EQ(save_file_name(0), "0");
    // The lowest value has no positive counterpart in 64 bits, so code that negates before
    // printing would overflow here.
    EXPECT_EQ(save_file_name(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(saves_dir_path("/games/tethrane"), std::filesystem::path("/games/tethrane/saves"));
}

TEST(SaveFileNames, OnlyDecimalStartTimesAreSaveNames) {
    // 9223372036854775808 is one above the largest start time and gives no value, while the same
    // digits after a minus sign are just in range.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"1733400000", 1733400000},
        {"-5", -5},
        {"0", 0},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {".12.tmp", std::nullopt},
        {"desktop.ini", std::nullopt},
    };
    for (const auto& [name, start] : cases) EXPECT_EQ(parse_save_file_name(name), start) << name;
}

TEST(WriteSaveFile, CreatesTheFolderAndWritesTheTextUnderTheStartTime) {
    TempFolder temp;
    // Two levels are missing above the saves folder, so creating only the last one would not be
    // enough.
    const std::filesystem::path exe_dir = temp.path / "deep" / "game";
    const Save save = save_started_at(-5, 60);  // more than one 4,096-byte buffer
    write_save_file(exe_dir, save);
    EXPECT_EQ(entry_names(exe_dir / "saves"), std::vector<std::string>{"-5"});
    const std::string text = read_whole_file(exe_dir / "saves" / "-5");
    EXPECT_GT(text.size(), 2 * 4096u);
    EXPECT_EQ(text, save_text(save));
}

TEST(WriteSaveFile, ReplacesALongerSaveWhole) {
    TempFolder temp;
    write_save_file(temp.path, save_started_at(7, 40));
    const Save shorter = save_started_at(7);
    write_save_file(temp.path, shorter);
    // Writing over the longer text without cutting it off would leave its tail behind the shorter
    // one.
    EXPECT_EQ(read_whole_file(temp.saves() / "7"), save_text(shorter));
    EXPECT_EQ(entry_names(temp.saves()), std::vector<std::string>{"7"});
}

TEST(WriteSaveFile, StrayEntriesInTheWayNeitherBreakNorLoseFiles) {
    TempFolder temp;
    // A file where the folder should be.
    write_whole_file(temp.path / "blocked" / "saves", "not a folder");
    EXPECT_THROW(write_save_file(temp.path / "blocked", save_started_at(1)), Error);
    // A leftover temporary that links to another file is replaced, not written through.
    write_whole_file(temp.path / "precious", "keep");
    std::filesystem::create_directories(temp.saves());
    // Opening this name for writing would follow the link and empty the other file.
    std::filesystem::create_symlink(temp.path / "precious", temp.saves() / ".2.tmp");
    write_save_file(temp.path, save_started_at(2));
    EXPECT_EQ(read_whole_file(temp.path / "precious"), "keep");
    // Removed so that the last listing in this test shows only what the refused write leaves.
    std::filesystem::remove(temp.saves() / "2");
    // A folder where the save should be.
    std::filesystem::create_directories(temp.saves() / "1");
    EXPECT_THROW(write_save_file(temp.path, save_started_at(1)), Error);
    // The failed write must take its own temporary away again; the folder in its way stays.
    EXPECT_EQ(entry_names(temp.saves()), std::vector<std::string>{"1"});
}

TEST(WriteSaveFile, TheGameFrameWritesTheWorldsHistoryWithTheSave) {
    TempFolder temp;
    // The save starts with 50 lines of its own, and 36 afterwards shows that the world's history
    // replaces them instead of being added.
    Save save = save_started_at(3, 50);
    std::deque<HistoryEntry> history;
    for (int i = 0; i < 36; ++i) history.push_back({"Zur", std::to_string(i)});
    write_save_with_history(temp.path, save, history);
    ASSERT_EQ(save.dialogue_history.size(), 36u);
    EXPECT_EQ(save.dialogue_history.front().text, "0");
    EXPECT_EQ(save.dialogue_history.back().text, "35");
    EXPECT_EQ(read_whole_file(temp.saves() / "3"), save_text(save));
}

// The number of disk steps that writing `save` takes.
int count_write_steps(const Save& save) {
    TempFolder temp;
    int steps = 0;
    write_save_file(temp.path, save, [&](SaveWriteStep) { ++steps; });
    return steps;
}

// Runs the same write once for each step and fails it there. The callback has to come before the
// step it announces, or a throw at the last one would find the new save already in place.
TEST(WriteSaveFile, AFailureAtAnyStepKeepsTheOldSaveWhole) {
    const Save old_save = save_started_at(42, 2);
    const Save new_save = save_started_at(42, 100);
    const int steps = count_write_steps(new_save);
    // More than 10,600 bytes in chunks of 4,096 take at least three writes, which with the other
    // three steps makes six. Fewer would mean that no failure falls between two chunks.
    ASSERT_GE(steps, 6);  // create, several chunks, sync, replace
    for (int fail_at = 0; fail_at < steps; ++fail_at) {
        TempFolder temp;
        write_save_file(temp.path, old_save);
        int step = 0;
        EXPECT_THROW(write_save_file(temp.path, new_save,
                                     [&](SaveWriteStep) {
                                         // The counter rises on each call, so exactly one step
                                         // throws.
                                         if (step++ == fail_at) throw Error("WriteFailed");
                                     }),
                     Error);
        EXPECT_EQ(read_whole_file(temp.saves() / "42"), save_text(old_save)) << "failed at step " << fail_at;
        // After an exception the writer still runs, so unlike after a crash it must have removed
        // its temporary.
        EXPECT_EQ(entry_names(temp.saves()), std::vector<std::string>{"42"}) << "failed at step " << fail_at;
    }
}

TEST(WriteSaveFile, ARealDiskFailureIsWriteFailedAndKeepsTheOldSave) {
    TempFolder temp;
    const Save old_save = save_started_at(42, 2);
    write_save_file(temp.path, old_save);
    // A file-size limit makes the kernel refuse bytes mid-write, as a full disk
    // would; it is set in a child so the test process keeps its own limits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of this signal kills the process; ignored, it lets the write return
        // an error that the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The new save needs more than 10,600 bytes, so the limit strikes after part of the
        // temporary has been written.
        const rlimit limit{5000, 5000};
        // _exit runs neither destructors nor exit handlers, so the temporary folder and the test
        // report stay with the parent.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        try {
            write_save_file(temp.path, save_started_at(42, 100));
        } catch (const Error& e) {
            ::_exit(e.name() == "WriteFailed" ? 0 : 4);
        }
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no limit, 4: another error, 5: no error";
    EXPECT_EQ(read_whole_file(temp.saves() / "42"), save_text(old_save));
    EXPECT_EQ(entry_names(temp.saves()), std::vector<std::string>{"42"});
}

TEST(WriteSaveFile, ACrashAtAnyStepLeavesTheOldOrTheNewSaveWhole) {
    const Save old_save = save_started_at(42, 2);
    const Save new_save = save_started_at(42, 100);
    const int steps = count_write_steps(new_save);
    // The extra round at crash_at == steps never meets its step, so the child finishes and the new
    // save must be there.
    for (int crash_at = 0; crash_at <= steps; ++crash_at) {
        TempFolder temp;
        write_save_file(temp.path, old_save);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            write_save_file(temp.path, new_save, [&](SaveWriteStep) {
                // Leaving without unwinding gives the writer no chance to clean up, so a temporary
                // may stay behind, unlike in the test that throws.
                if (step++ == crash_at) ::_exit(3);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string text = read_whole_file(temp.saves() / "42");
        if (crash_at < steps) {
            EXPECT_EQ(WEXITSTATUS(status), 3);
            EXPECT_EQ(text, save_text(old_save)) << "crashed at step " << crash_at;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(text, save_text(new_save));
        }
        // A temporary file left by the crash never hides the save.
        testing::internal::CaptureStderr();
        const std::vector<Save> listed = list_saves(temp.path);
        // Ends the capture and drops its text; the next round could not start a capture while this
        // one is open.
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(listed.size(), 1u) << "crashed at step " << crash_at;
        EXPECT_EQ(save_text(listed[0]), text);
    }
}

TEST(WriteSaveFile, ALeftoverTemporaryGoesOnlyWithItsOwnPlaythroughsNextWrite) {
    TempFolder temp;
    write_whole_file(temp.saves() / ".5.tmp", ".{ .playthrough_start = 5, .lev");
    write_whole_file(temp.saves() / ".6.tmp", ".{ .playthrough_start = 6, .lev");
    write_save_file(temp.path, save_started_at(5));
    // A dot sorts before the digits, so the temporary comes first.
    EXPECT_EQ(entry_names(temp.saves()), (std::vector<std::string>{".6.tmp", "5"}));
    EXPECT_EQ(read_whole_file(temp.saves() / ".6.tmp"), ".{ .playthrough_start = 6, .lev");
}

// Root writes into a read-only folder regardless; without CAP_DAC_OVERRIDE it
// meets the folder's permissions as any player does. False when it cannot.
bool drop_permission_override() {
    // Process id 0 means the caller. Version 3 spreads the capability bits over two 32-bit
    // entries, and CAP_DAC_OVERRIDE lies in the first.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    // Only the effective bit is cleared, since that is the one the kernel checks when a file is
    // opened; the other capabilities stay as they were.
    data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(WriteSaveFile, AReadOnlySavesFolderRefusesTheWriteWithItsReason) {
    TempFolder temp;
    const Save old_save = save_started_at(42, 2);
    write_save_file(temp.path, old_save);
    // Reading and searching stay allowed, so the old save can still be opened, but no entry can be
    // created, renamed or removed.
    ASSERT_EQ(::chmod(temp.saves().c_str(), 0555), 0);
    // The capability is dropped in a child, so the test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!drop_permission_override()) ::_exit(2);
        // Tries the folder directly first: if a new file can still be made here, a refusal by the
        // writer cannot be expected, and exit code 3 says so.
        const int probe = ::open((temp.saves() / "probe").c_str(), O_WRONLY | O_CREAT, 0644);
        if (probe >= 0) ::_exit(3);
        try {
            write_save_file(temp.path, save_started_at(42, 100));
        } catch (const FileError& e) {
            ::_exit(e.error_number == EACCES && error_reason(e) == "permission denied" ? 0 : 4);
        } catch (...) {
            ::_exit(5);
        }
        ::_exit(6);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(temp.saves().c_str(), 0755);
    // The folder is writable again before this check, because a failing ASSERT leaves the test at
    // once and the unlink below needs write permission.
    ASSERT_TRUE(WIFEXITED(status));
    // Both codes mean that the permissions could not be brought to bear, which says nothing about
    // the writer, so the test is skipped and not failed.
    if (WEXITSTATUS(status) == 2 || WEXITSTATUS(status) == 3) {
        ::unlink((temp.saves() / "probe").c_str());
        GTEST_SKIP() << "this process writes into a read-only folder anyway (exit " << WEXITSTATUS(status)
                     << "); the file in place of the saves folder and the injected failures still run";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "4: another error, 5: not a file error, 6: no error";
    EXPECT_EQ(read_whole_file(temp.saves() / "42"), save_text(old_save));
    EXPECT_EQ(entry_names(temp.saves()), std::vector<std::string>{"42"});
}

}  // namespace
