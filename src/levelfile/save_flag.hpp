// The boolean fields of a save that level files may test and set. A flag's
// value is the index of its field in the save's field order, so one number
// names one save field in both directions; the save record and its reader and
// writer take their boolean field names from this same list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// X(name, save field index), in the save's field order.
#define TETHRANE_SAVE_FLAGS(X) \
    X(show_anchors, 1) \
    X(show_trajectory_preview, 2) \
    X(show_jump_prompt, 3) \
    X(show_health, 4) \
    X(enable_distance_control, 6) \
    X(enable_velocity_storage, 7) \
    X(new_game, 11) \
    X(tutorial_1, 12) \
    X(tutorial_1_after, 13) \
    X(tutorial_2_seen, 14) \
    X(tutorial_2_passed, 15) \
    X(tutorial_2_after, 16) \
    X(tutorial_3_seen, 17) \
    X(tutorial_3_passed, 18) \
    X(tutorial_4_seen, 19) \
    X(tutorial_4_passed, 20) \
    X(tutorial_5_seen, 21) \
    X(tutorial_5_passed, 22) \
    X(tutorial_6, 23) \
    X(tutorial_7_seen, 24) \
    X(tutorial_7_passed, 25) \
    X(tutorial_8_seen, 26) \
    X(tutorial_8_passed, 27) \
    X(tutorial_9, 28) \
    X(tutorial_9_after, 29) \
    X(sim_10, 30) \
    X(sim_11, 31) \
    X(nickel, 32) \
    X(ferro, 33) \
    X(rubid, 34) \
    X(first_fight_start, 35) \
    X(first_fight_end, 36) \
    X(escape_start, 37) \
    X(escape_end, 38) \
    X(grace, 39) \
    X(grace_quest_done, 40) \
    X(grace_end, 41) \
    X(grace_human, 42) \
    X(neon, 43) \
    X(neon_end, 44) \
    X(gen, 45) \
    X(gen_quest_done, 46) \
    X(gen_end, 47) \
    X(gen_followup, 48) \
    X(gen_after_sleep, 49) \
    X(cobalt, 50) \
    X(lith, 51) \
    X(distance_control_pieces, 52) \
    X(beta_sleep, 53) \
    X(beta_silica, 54) \
    X(beta_after_sims, 55) \
    X(beta_bomber, 56) \
    X(electro_orb, 57) \
    X(beta, 58) \
    X(mercury, 59) \
    X(zinc, 60) \
    X(titan, 61) \
    X(titan_name, 62) \
    X(titan_beaten, 63) \
    X(titan_after_win, 64) \
    X(thori, 65) \
    X(thori_after_comms, 66) \
    X(comms, 67) \
    X(gamma_enforcers, 68) \
    X(gamma, 69) \
    X(gamma_end, 70) \
    X(gamma_end_talk, 71) \
    X(gamma_transmit_hub_grace, 72) \
    X(gamma_transmit_hub_silica, 73) \
    X(alpha_return_rubid, 74) \
    X(alpha_return_first_fight_start, 75) \
    X(alpha_return_first_fight_end, 76) \
    X(alpha_return_silica_start, 77) \
    X(alpha_return_silica_end, 78) \
    X(alpha_start, 79) \
    X(alpha_end, 80)

enum class SaveFlag : std::uint8_t {
#define TETHRANE_SAVE_FLAG_ENUM(name, index) name = index,
    TETHRANE_SAVE_FLAGS(TETHRANE_SAVE_FLAG_ENUM)
#undef TETHRANE_SAVE_FLAG_ENUM
};

struct SaveFlagName {
    std::string_view name;
    SaveFlag flag;
};

// The 76 flags in declaration order (the order of the "supported: " note).
inline constexpr std::array<SaveFlagName, 76> save_flag_names{{
#define TETHRANE_SAVE_FLAG_ENTRY(name, index) {#name, SaveFlag::name},
    TETHRANE_SAVE_FLAGS(TETHRANE_SAVE_FLAG_ENTRY)
#undef TETHRANE_SAVE_FLAG_ENTRY
}};

// The flag spelled exactly `name`, or none.
std::optional<SaveFlag> lookup_save_flag(std::string_view name);

// True when `index` is the index of a boolean save field: 1 to 4, 6, 7, 11 to 80.
bool is_bool_save_field(std::uint8_t index);

// The name of the boolean save field with this index ("show_anchors" for 1);
// stops the program for an index that names no boolean field.
std::string_view bool_save_field_name(std::uint8_t index);

inline std::string_view save_flag_name(SaveFlag flag) {
    return bool_save_field_name(static_cast<std::uint8_t>(flag));
}

class ReadContext;
class Value;

// A flag written as an enum literal of its name (`.gen`).
SaveFlag read_save_flag(ReadContext& ctx, Value v);
