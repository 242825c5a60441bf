/*
 * Maps each Character to its picture, offset and card text, and holds no changing state. The
 * pictures are borrowed pointers into the set that textures() hands out; the bios are views of
 * string literals and stay valid for the whole run. A new Character needs both a case in the
 * switch and a bio at its own numeric position.
 */
#include "draw/characters.hpp"

#include <array>

#include "draw/textures.hpp"

const platform::Texture* character_sprite(Character who) {
    const CharacterSprites& s = textures().characters;
    switch (who) {
        case Character::silica: return &s.silica;
        case Character::nickel: return &s.nickel;
        case Character::ferro: return &s.ferro;
        case Character::rubid: return &s.rubid;
        case Character::speaker: return &s.speaker;
        case Character::grace: return &s.grace;
        case Character::cobalt: return &s.cobalt;
        case Character::neon: return &s.neon;
        case Character::gen: return &s.gen;
        case Character::lith: return &s.lith;
        case Character::mercury: return &s.mercury;
        case Character::zinc: return &s.zinc;
        case Character::titan: return &s.titan;
        case Character::thori: return &s.thori;
        case Character::velocity_battery: return &s.velocity_battery;
        case Character::transmit_hub: return &s.transmit_hub;
        case Character::ark:
        case Character::enforcer:
        case Character::beta:
        case Character::gamma:
        // Null is an ordinary answer: the dialogue overlay then takes a 24 by 24 box instead of a
        // sprite's size.
        case Character::alpha: return nullptr;
    }
    panic("invalid enum value");
}

Vector2 character_sprite_offset(Character who) {
    // Silica's sprite sits 14 units above her position.
    return who == Character::silica ? Vector2{0.0f, 14.0f} : Vector2{0.0f, 0.0f};
}

std::string_view character_bio(Character who) {
    // Indexed by the enumerator's numeric value, so the order must follow the enum. The empty
    // entries hold places: dropping one would still compile, as std::array fills its tail with
    // empty views, but would shift the bios after it.
    static constexpr std::array<std::string_view, 21> bios{
        "name: Zur\npronoun: it\njob: top-secret",
        "name: Silica\npronoun: she\njob: software engineer",
        "name: Nickel\npronoun: any\njob: hull construction (apprentice)",
        "name: Ferro\npronoun: he\njob: factory maintainence",
        "name: Rubid\npronoun: it\njob: repair station engineer",
        "",
        "name: Grace\npronoun: he\njob: turnstile engineer",
        "name: Cobalt\npronoun: he\njob: space data analyst",
        "name: Neon\npronoun: they\njob: experimental physics",
        "name: Gen\npronoun: she\njob: drone engineer",
        "name: Lith\npronoun: she\njob: circuit engineer (apprentice)",
        "name: Mercury\npronoun: they\njob: power management",
        "name: Zinc\npronoun: he\njob: signal processing",
        "name: Titan\npronoun: it\njob: entertainer",
        "name: Thori\npronoun: she\njob: solar panel repair",
        "",
        "",
        "",
        "",
        "",
        "",
    };
    const auto i = static_cast<std::size_t>(who);
    // A negative value becomes a huge size_t, so this one comparison covers both ends.
    if (i >= bios.size()) panic("invalid enum value");
    return bios[i];
}
