#include "save/saves_folder.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "save/file_error.hpp"
#include "save/save_reader.hpp"
#include "save/save_writer.hpp"

std::filesystem::path saves_dir_path(const std::filesystem::path& exe_dir) {
    return exe_dir / "saves";
}

std::string save_file_name(std::int64_t playthrough_start) {
    return std::to_string(playthrough_start);
}

std::string save_temp_file_name(std::string_view save_name) {
    std::string name(".");
    name.append(save_name).append(".tmp");
    return name;
}

bool is_save_temp_file_name(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() < 1 + suffix.size() || name.front() != '.' || !name.ends_with(suffix)) return false;
    return parse_save_file_name(name.substr(1, name.size() - 1 - suffix.size())).has_value();
}

std::optional<std::int64_t> parse_save_file_name(std::string_view name) {
    std::string_view digits = name;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

Save new_game_save(std::int64_t now_seconds) {
    Save save;
    save.playthrough_start = now_seconds;
    save.level = "alpha.zon";
    save.spawn = "new game";
    return save;
}

bool save_less_than(const Save& a, const Save& b) {
    return a.playthrough_start < b.playthrough_start;
}

namespace {

// The name is escaped like a save string so that a line feed or a control
// byte in it can neither split the warning nor reach the terminal raw.
void warn_skipped(const std::string& name, const std::string& reason) {
    const std::string literal = format_string_literal(name);
    const std::string shown = literal.substr(1, literal.size() - 2);
    std::fprintf(stderr, "warning: saves folder: skipped '%s': %s\n", shown.c_str(), reason.c_str());
}

// What the player can do something about, in words: the reader has already
// shown where a broken text goes wrong.
std::string why_not_read(const Error& error) {
    if (error.name() == "InvalidNotation") return "its text is not a save (see the report above)";
    return "could not be read: " + error_reason(error);
}

}  // namespace

std::vector<Save> list_saves(const std::filesystem::path& exe_dir) {
    std::vector<Save> saves;
    std::error_code ec;
    std::filesystem::directory_iterator entries(saves_dir_path(exe_dir), ec);
    if (ec == std::errc::no_such_file_or_directory) return saves;
    if (ec) throw file_error(ec);

    for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        // A temporary left by an interrupted write is the game's own, not
        // the player's: its playthrough's next write replaces it.
        if (is_save_temp_file_name(name)) continue;
        // A stray file or folder must not lock the player out of every real save.
        if (!parse_save_file_name(name)) {
            warn_skipped(name, "not named as a start time");
            continue;
        }
        std::error_code status_error;
        if (!entry.is_regular_file(status_error)) {
            warn_skipped(name, "not a regular file");
            continue;
        }
        // Nor must a damaged save: the reader has reported what is wrong
        // with its text, and the file stays as it is for the player to see.
        Save save;
        try {
            save = read_save_file(exe_dir, name);
        } catch (const Error& error) {
            warn_skipped(name, why_not_read(error));
            continue;
        }
        // A hand-edited value that would leave the player in a world that
        // never moves, or that ends every life at once, is said here rather
        // than found out in a dead game.
        if (const std::optional<std::string> why = why_save_cannot_be_played(save)) {
            warn_skipped(name, *why);
            continue;
        }
        saves.push_back(std::move(save));
    }
    if (ec) throw file_error(ec);

    std::stable_sort(saves.begin(), saves.end(), save_less_than);
    return saves;
}
