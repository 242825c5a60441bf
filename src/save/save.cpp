#include "save/save.hpp"

namespace {

constexpr bool every_field_named() {
    for (const SaveField& field : save_fields) {
        if (field.name.empty()) return false;
    }
    return true;
}
static_assert(every_field_named(), "a save field index is missing from the table");

bool Save::*bool_member(std::uint8_t index) {
    // bool_save_field_name stops the program for a number that is no flag.
    (void)bool_save_field_name(index);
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
