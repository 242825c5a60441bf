// The built-in dialogue scripts, named in level files by an enum literal. A
// script's value is its position here and selects its step table, so the order
// is fixed: it is neither alphabetical nor grouped by prefix.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#define TETHRANE_DIALOGUE_SCRIPTS(X) \
    X(new_game) \
    X(tutorial_1_start) \
    X(tutorial_1_end) \
    X(tutorial_2_start) \
    X(tutorial_2_end) \
    X(tutorial_3_start) \
    X(tutorial_4_start) \
    X(tutorial_5_start) \
    X(tutorial_6_start) \
    X(tutorial_7_start) \
    X(tutorial_8_start) \
    X(tutorial_9_start) \
    X(tutorial_9_end) \
    X(nickel) \
    X(ferro) \
    X(rubid) \
    X(first_fight_start) \
    X(first_fight_end) \
    X(escape_start) \
    X(escape_end) \
    X(grace) \
    X(grace_end) \
    X(grace_human) \
    X(neon) \
    X(neon_end) \
    X(gen) \
    X(gen_end) \
    X(gen_followup) \
    X(gen_after_sleep) \
    X(lith) \
    X(cobalt) \
    X(distance_control_pieces) \
    X(beta_sleep) \
    X(beta_silica) \
    X(beta_after_sims) \
    X(beta_bomber) \
    X(beta_bomber_end) \
    X(electro_orb) \
    X(beta) \
    X(beta_end) \
    X(mercury) \
    X(zinc) \
    X(titan) \
    X(titan_after_win) \
    X(titan_name) \
    X(thori) \
    X(thori_after_comms) \
    X(vel_storage) \
    X(gamma_enforcers) \
    X(gamma) \
    X(gamma_end) \
    X(gamma_transmit_hub) \
    X(alpha_return_rubid) \
    X(alpha_return_first_fight_start) \
    X(alpha_return_first_fight_end) \
    X(alpha_return_silica_start) \
    X(silica_die) \
    X(alpha_return_silica_end) \
    X(alpha_start) \
    X(alpha_end)

enum class DialogueScript : std::uint8_t {
#define TETHRANE_DIALOGUE_SCRIPT_ENUM(name) name,
    TETHRANE_DIALOGUE_SCRIPTS(TETHRANE_DIALOGUE_SCRIPT_ENUM)
#undef TETHRANE_DIALOGUE_SCRIPT_ENUM
};

inline constexpr std::array<std::string_view, 60> dialogue_script_names{
#define TETHRANE_DIALOGUE_SCRIPT_NAME(name) #name,
    TETHRANE_DIALOGUE_SCRIPTS(TETHRANE_DIALOGUE_SCRIPT_NAME)
#undef TETHRANE_DIALOGUE_SCRIPT_NAME
};

inline constexpr std::size_t dialogue_script_count = dialogue_script_names.size();

// The script spelled exactly `name`, or none.
std::optional<DialogueScript> lookup_dialogue_script(std::string_view name);

inline std::string_view dialogue_script_name(DialogueScript script) {
    return dialogue_script_names[static_cast<std::size_t>(script)];
}

class ReadContext;
class Value;

// A script written as an enum literal of its name (`.gen`).
DialogueScript read_dialogue_script(ReadContext& ctx, Value v);
