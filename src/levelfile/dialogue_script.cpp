#include "levelfile/dialogue_script.hpp"

std::optional<DialogueScript> lookup_dialogue_script(std::string_view name) {
    for (std::size_t i = 0; i < dialogue_script_names.size(); ++i) {
        if (dialogue_script_names[i] == name) return static_cast<DialogueScript>(i);
    }
    return std::nullopt;
}
