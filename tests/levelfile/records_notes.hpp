// The long "supported: " notes, copied from the game's level-format lists.
#pragma once

namespace records_test {

// An expected report is compared as one whole string, so a note counts down to its last quote: the
// order of the names, and the comma and space that end one piece before the next adjacent literal
// is joined to it. This one answers an unknown flag name in a save_flag condition. Both
// 'max_health' and 'Gen' must give it, while 'gen' is in the list and is accepted.
inline constexpr const char* save_flag_note =
    "supported: 'show_anchors', 'show_trajectory_preview', 'show_jump_prompt', 'show_health', "
    "'enable_distance_control', 'enable_velocity_storage', 'new_game', 'tutorial_1', "
    "'tutorial_1_after', 'tutorial_2_seen', 'tutorial_2_passed', 'tutorial_2_after', "
    "'tutorial_3_seen', 'tutorial_3_passed', 'tutorial_4_seen', 'tutorial_4_passed', "
    "'tutorial_5_seen', 'tutorial_5_passed', 'tutorial_6', 'tutorial_7_seen', 'tutorial_7_passed', "
    "'tutorial_8_seen', 'tutorial_8_passed', 'tutorial_9', 'tutorial_9_after', 'sim_10', 'sim_11', "
    "'nickel', 'ferro', 'rubid', 'first_fight_start', 'first_fight_end', 'escape_start', "
    "'escape_end', 'grace', 'grace_quest_done', 'grace_end', 'grace_human', 'neon', 'neon_end', "
    "'gen', 'gen_quest_done', 'gen_end', 'gen_followup', 'gen_after_sleep', 'cobalt', 'lith', "
    "'distance_control_pieces', 'beta_sleep', 'beta_silica', 'beta_after_sims', 'beta_bomber', "
    "'electro_orb', 'beta', 'mercury', 'zinc', 'titan', 'titan_name', 'titan_beaten', "
    "'titan_after_win', 'thori', 'thori_after_comms', 'comms', 'gamma_enforcers', 'gamma', "
    "'gamma_end', 'gamma_end_talk', 'gamma_transmit_hub_grace', 'gamma_transmit_hub_silica', "
    "'alpha_return_rubid', 'alpha_return_first_fight_start', 'alpha_return_first_fight_end', "
    "'alpha_return_silica_start', 'alpha_return_silica_end', 'alpha_start', 'alpha_end'";

// Answers an unknown script name in a talk zone or a script action. Many names also appear among
// the save flags, but the two lists are not interchangeable: 'vel_storage' and 'silica_die' stand
// only here, and 'gen_quest_done' stands only among the flags.
inline constexpr const char* dialogue_script_note =
    "supported: 'new_game', 'tutorial_1_start', 'tutorial_1_end', 'tutorial_2_start', "
    "'tutorial_2_end', 'tutorial_3_start', 'tutorial_4_start', 'tutorial_5_start', "
    "'tutorial_6_start', 'tutorial_7_start', 'tutorial_8_start', 'tutorial_9_start', "
    "'tutorial_9_end', 'nickel', 'ferro', 'rubid', 'first_fight_start', 'first_fight_end', "
    "'escape_start', 'escape_end', 'grace', 'grace_end', 'grace_human', 'neon', 'neon_end', 'gen', "
    "'gen_end', 'gen_followup', 'gen_after_sleep', 'lith', 'cobalt', 'distance_control_pieces', "
    "'beta_sleep', 'beta_silica', 'beta_after_sims', 'beta_bomber', 'beta_bomber_end', "
    "'electro_orb', 'beta', 'beta_end', 'mercury', 'zinc', 'titan', 'titan_after_win', 'titan_name', "
    "'thori', 'thori_after_comms', 'vel_storage', 'gamma_enforcers', 'gamma', 'gamma_end', "
    "'gamma_transmit_hub', 'alpha_return_rubid', 'alpha_return_first_fight_start', "
    "'alpha_return_first_fight_end', 'alpha_return_silica_start', 'silica_die', "
    "'alpha_return_silica_end', 'alpha_start', 'alpha_end'";

// The tags an entity's kind may have, in the order of the EntityKind row in
// records_schema_test.cpp. That row builds its note from a list of its own, so a new kind has to
// be entered in both places at the same position.
inline constexpr const char* entity_kind_note =
    "supported: 'group', 'spawn', 'camera_room', 'anchor', 'wall', 'trigger', 'timer', 'coin', "
    "'gate', 'hazard', 'repair_station', 'belt', 'launch_pad', 'laser', 'spinner', 'bomber', 'bomb', "
    "'chaser', 'grace_tool', 'rotating_laser', 'interval_laser', 'npc', 'malfunctioning_drone', "
    "'goal_generator', 'gravity_switcher', 'space_border', 'beta', 'electro_orb', 'talk_zone', "
    "'speaker', 'unstable_lightning', 'titan_game', 'gamma', 'switch_laser', 'accel_spinner', "
    "'electro_orb_shooter', 'alpha', 'explosion_trap', 'asteroid', 'vel_normalizer'";

// Answers an unknown value for who of an npc. Case counts: 'Silica' must give this note although
// 'silica' is listed. A quoted "silica" is refused for not being an enum literal, and that report
// has no note.
inline constexpr const char* character_note =
    "supported: 'ark', 'silica', 'nickel', 'ferro', 'rubid', 'speaker', 'grace', 'cobalt', 'neon', "
    "'gen', 'lith', 'mercury', 'zinc', 'titan', 'thori', 'velocity_battery', 'enforcer', "
    "'transmit_hub', 'beta', 'gamma', 'alpha'";

}  // namespace records_test
