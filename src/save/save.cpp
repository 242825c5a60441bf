/*
 * Finds the boolean in a Save that a flag stands for, and refuses values the game cannot run on.
 * The four lookups all go through save_fields, so that table alone decides which number reaches
 * which member.
 */
#include "save/save.hpp"

#include <charconv>
#include <cmath>

namespace {

constexpr bool every_field_named() {
    // A slot that make_save_fields leaves unassigned keeps an empty name, so a gap in the flag
    // numbers stops the build.
    for (const SaveField& field : save_fields) {
        if (field.name.empty()) return false;
    }
    return true;
}
static_assert(every_field_named(), "a save field index is missing from the table");

bool Save::*bool_member(std::uint8_t index) {
    // bool_save_field_name stops the program for a number that is no flag.
    (void)bool_save_field_name(index);
    // The subscript is unchecked and std::get throws for a non-boolean field such as index 5,
    // max_health, hence the check first.
    return std::get<bool Save::*>(save_fields[index].member);
}

}  // namespace

bool& bool_save_field(Save& save, std::uint8_t flag) {
    return save.*bool_member(flag);
}

bool bool_save_field(const Save& save, std::uint8_t flag) {
    return save.*bool_member(flag);
}

bool& bool_save_field(Save& save, SaveFlag flag) {
    return bool_save_field(save, static_cast<std::uint8_t>(flag));
}

bool bool_save_field(const Save& save, SaveFlag flag) {
    return bool_save_field(save, static_cast<std::uint8_t>(flag));
}

bool is_playable_speed(float speed) {
    return std::isnormal(speed) && speed > 0.0f;
}

std::optional<std::string> why_save_cannot_be_played(const Save& save) {
    if (!is_playable_speed(save.speed)) {
        // The shortest digits that read back as the value, as the file may spell it.
        char digits[32];
        const auto written = std::to_chars(digits, digits + sizeof digits, save.speed).ptr;
        // NaN is spelled by hand because to_chars may add a sign or a payload to it.
        const std::string shown = std::isnan(save.speed) ? "nan" : std::string(digits, written);
        return "cannot be played: speed is " + shown +
               ", and the game runs only at speeds from 1.2e-38 to 3.4e38";
    }
    if (save.max_health == 0) return "cannot be played: max_health is 0, and the craft needs at least 1";
    return std::nullopt;
}
