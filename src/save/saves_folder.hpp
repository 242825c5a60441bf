// The saves folder beside the executable, the names of its files, the list
// that the load screen offers and the save of a new playthrough.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/save.hpp"

std::filesystem::path saves_dir_path(const std::filesystem::path& exe_dir);

// playthrough_start in decimal: "-" before a negative value, no leading zeros.
std::string save_file_name(std::int64_t playthrough_start);

// The temporary file a write goes through before it replaces the save:
// ".NAME.tmp" beside "NAME".
std::string save_temp_file_name(std::string_view save_name);
// Whether a folder entry's name is such a temporary of some save.
bool is_save_temp_file_name(std::string_view name);

// The start time that a folder entry's name spells in decimal (an optional
// "-" then digits, within i64), or nothing for any other name.
std::optional<std::int64_t> parse_save_file_name(std::string_view name);

// The save of a new playthrough begun at the given wall-clock second. Writes nothing.
Save new_game_save(std::int64_t now_seconds);

// Signed comparison of the start times; nothing else counts.
bool save_less_than(const Save& a, const Save& b);

// Every save file in the saves folder that reads, smallest start time first
// (stable for equal ones). A missing folder gives an empty list. One entry
// must never lock the player out of the others: an entry that is not a
// regular file named as a start time, a save file that cannot be read or
// parsed, or a save that reads but cannot be played (why_save_cannot_be_played)
// is passed over with one warning line on standard error that says why (after
// the "parsing save" report of a broken text) and left as it is. A temporary left
// by an interrupted write is passed over without a word: the playthrough's
// next write replaces it. Only a saves folder that cannot be listed throws.
std::vector<Save> list_saves(const std::filesystem::path& exe_dir);
