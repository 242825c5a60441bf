// The progress of one playthrough: the whole content of one save file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "levelfile/save_flag.hpp"

// One line of the dialogue history. An entry with an empty name and the text
// "..." separates two conversations.
struct HistoryEntry {
    std::string name;
    std::string text;
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// Members hold the defaults, so a default-constructed Save is what a file with
// only the required fields reads as.
struct Save {
    std::int64_t playthrough_start = 0;
    std::uint8_t max_health = 3;
    float speed = 1.0f;
    std::string level;
    std::string spawn;
    // The six settings and abilities and the seventy story flags.
#define TETHRANE_DECLARE_FLAG(name, index) bool name = false;
    TETHRANE_SAVE_FLAGS(TETHRANE_DECLARE_FLAG)
#undef TETHRANE_DECLARE_FLAG
    std::vector<HistoryEntry> dialogue_history;
};

// Where a field lives in a Save; the alternative tells its type.
using SaveMember = std::variant<std::int64_t Save::*, bool Save::*, std::uint8_t Save::*, float Save::*,
                                std::string Save::*, std::vector<HistoryEntry> Save::*>;

struct SaveField {
    std::string_view name;
    SaveMember member;
};

inline constexpr std::size_t save_field_count = 82;

namespace save_detail {
constexpr std::array<SaveField, save_field_count> make_save_fields() {
    std::array<SaveField, save_field_count> table{};
    table[0] = {"playthrough_start", &Save::playthrough_start};
    table[5] = {"max_health", &Save::max_health};
    table[8] = {"speed", &Save::speed};
    table[9] = {"level", &Save::level};
    table[10] = {"spawn", &Save::spawn};
#define TETHRANE_FLAG_FIELD(name, index) table[index] = {#name, &Save::name};
    TETHRANE_SAVE_FLAGS(TETHRANE_FLAG_FIELD)
#undef TETHRANE_FLAG_FIELD
    table[81] = {"dialogue_history", &Save::dialogue_history};
    return table;
}
}  // namespace save_detail

// The one table of the save's fields in file order: a field's index is its
// position here and the value of the flag of the same name. The writer, the
// reader and the flag lookups all walk it.
inline constexpr std::array<SaveField, save_field_count> save_fields = save_detail::make_save_fields();

// The boolean field that a flag designates. A number that is no flag's value
// is a broken invariant and stops the program.
bool& bool_save_field(Save& save, SaveFlag flag);
bool bool_save_field(const Save& save, SaveFlag flag);
bool& bool_save_field(Save& save, std::uint8_t flag);
bool bool_save_field(const Save& save, std::uint8_t flag);

// The game speeds the pause menu can hold: a normal float above 0. Its
// presses leave any other speed alone, so a save the game wrote never has
// one; 0, a subnormal, infinity or NaN would stand the world still for good,
// with no press that could bring it back.
bool is_playable_speed(float speed);

// Why a save that reads cannot be played, in a few words naming the field
// ("cannot be played: speed is inf, ..."), or nothing for a save the game
// can run. Only values that no save of the game's own ever holds are refused:
// such a speed, and a max_health of 0, which ends every life at once.
std::optional<std::string> why_save_cannot_be_played(const Save& save);

// Whole seconds of a wall-clock reading in nanoseconds since the epoch,
// truncated toward zero.
constexpr std::int64_t timestamp_to_seconds(std::int64_t nanoseconds) {
    return nanoseconds / 1'000'000'000;
}
