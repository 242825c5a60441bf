#include "levelfile/kinds_bodies.hpp"

std::optional<Character> lookup_character_name(std::string_view literal) {
    for (std::size_t i = 0; i < character_names.size(); ++i) {
        if (character_names[i] == literal) return static_cast<Character>(i);
    }
    return std::nullopt;
}
