#include "save/saves_folder.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "save/file_error.hpp"

std::filesystem::path saves_dir_path(const std::filesystem::path& exe_dir) {
    return exe_dir / "saves";
}

std::string save_file_name(std::int64_t playthrough_start) {
    return std::to_string(playthrough_start);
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

