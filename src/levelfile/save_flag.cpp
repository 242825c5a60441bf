#include "levelfile/save_flag.hpp"

#include <string>

#include "levelfile/reader.hpp"
#include "core/error.hpp"

std::optional<SaveFlag> lookup_save_flag(std::string_view name) {
    for (const SaveFlagName& entry : save_flag_names) {
        if (entry.name == name) return entry.flag;
    }
    return std::nullopt;
}

bool is_bool_save_field(std::uint8_t index) {
    return (index >= 1 && index <= 4) || index == 6 || index == 7 || (index >= 11 && index <= 80);
}

std::string_view bool_save_field_name(std::uint8_t index) {
    for (const SaveFlagName& entry : save_flag_names) {
        if (static_cast<std::uint8_t>(entry.flag) == index) return entry.name;
    }
    // Only a corrupt flag value gets here: a read flag is always a field index.
    panic("invalid enum value");
}

SaveFlag read_save_flag(ReadContext& ctx, Value v) {
    static const NameTable names = [] {
        std::vector<std::string_view> list;
        for (const SaveFlagName& entry : save_flag_names) list.push_back(entry.name);
        return NameTable(std::move(list));
    }();
    // A flag's value is its save field index, not its position in the list.
    return save_flag_names[read_enum_index(ctx, v, names)].flag;
}
