// Level files: the `Level` root record and reading a level from the levels
// folder beside the executable.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelfile/diagnostics.hpp"
#include "levelfile/entity.hpp"
#include "levelfile/reader.hpp"

struct Level {
    std::vector<Entity> entities;  // in file order
    friend bool operator==(const Level&, const Level&) = default;
};

// Only this many bytes of a level file are read; a longer file is cut.
inline constexpr std::size_t max_level_file_bytes = 1'048'576;

Level read_level(ReadContext& ctx, Value v);
// The `entities` list: each element read by read_entity.
std::vector<Entity> read_entity_list(ReadContext& ctx, Value v);

// Syntax, lowering and typed reading of one level text. Throws
// Error("InvalidNotation") with the problems in `diagnostics`.
Level parse_level_source(std::string_view text, ParseDiagnostics& diagnostics);

// The single pass over a level text that parse_level_source tries first: the
// same Level for every text it takes, nothing for a text it leaves to the
// full reader (every invalid text, and valid ones in rare spellings).
std::optional<Level> read_level_direct(std::string_view text);

// The path of a level inside `levels_dir`. Level names come from the command
// line, save files and `set_level` actions, so a name that is empty, absolute,
// holds a zero byte or has a `..` component is refused with
// Error("InvalidLevelName") instead of being opened.
std::filesystem::path checked_level_path(const std::filesystem::path& levels_dir, std::string_view name);

// The game's name for a failed open or read, from the error number.
using FileErrorNaming = Error (*)(int error_number);

// Level files' names: Error("FileNotFound"), Error("AccessDenied"),
// Error("IsDir"), Error("NameTooLong") or Error("ReadFailed").
Error level_file_error(int error_number);

// Reads at most `limit` bytes of a file, without ever waiting on a pipe; a
// failure throws the error that `naming` gives its error number.
std::string read_file_prefix(const std::filesystem::path& path, std::size_t limit,
                             FileErrorNaming naming = level_file_error);

// Reads the level `file_name` from the `levels` folder inside `exe_dir`. A text
// that is not a valid level gets the error report on standard error (label
// "parsing level") and Error("InvalidNotation"); a missing file
// Error("FileNotFound") and no report.
Level read_level_file(const std::filesystem::path& exe_dir, std::string_view file_name);
