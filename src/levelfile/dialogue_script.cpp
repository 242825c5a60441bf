/*
 * Converts script names to enum values, from plain text or from a level value.
 */
#include "levelfile/dialogue_script.hpp"

#include "levelfile/reader.hpp"

std::optional<DialogueScript> lookup_dialogue_script(std::string_view name) {
    for (std::size_t i = 0; i < dialogue_script_names.size(); ++i) {
        if (dialogue_script_names[i] == name) return static_cast<DialogueScript>(i);
    }
    return std::nullopt;
}

DialogueScript read_dialogue_script(ReadContext& ctx, Value v) {
    // Built from the enum's own list, so a name's index is its value: `tutorial_1_start` gives 1.
    static const NameTable names(
        std::vector<std::string_view>(dialogue_script_names.begin(), dialogue_script_names.end()));
    return static_cast<DialogueScript>(read_enum_index(ctx, v, names));
}
