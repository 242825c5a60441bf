#!/usr/bin/env bash
# A malformed save in the saves folder: "2" on the title menu ends the game
# with status 1 after the exact "parsing save" report. A stray file beside it
# is passed over with one warning line and does not change that.
source "$(dirname "$0")/shell_common.sh"

# The saves folder lies beside the executable: run a private copy of it.
mkdir -p "$WORK/game/saves"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
printf '.{\n    .playthrough_start = 1700000000,\n    .level = "alpha.zon",\n    .show_fps = true,\n}' \
  >"$WORK/game/saves/1700000000"
echo '[.ShellClassInfo]' >"$WORK/game/saves/desktop.ini"

start_game
press 2
for i in $(seq 50); do game_alive || break; sleep 0.1; done
game_alive && fail "the game went on after reading a broken save"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" = 1 ] || fail "exit status $status, not 1"

names="'playthrough_start', 'show_anchors', 'show_trajectory_preview', 'show_jump_prompt', 'show_health', 'max_health', 'enable_distance_control', 'enable_velocity_storage', 'speed', 'level', 'spawn', 'new_game', 'tutorial_1', 'tutorial_1_after', 'tutorial_2_seen', 'tutorial_2_passed', 'tutorial_2_after', 'tutorial_3_seen', 'tutorial_3_passed', 'tutorial_4_seen', 'tutorial_4_passed', 'tutorial_5_seen', 'tutorial_5_passed', 'tutorial_6', 'tutorial_7_seen', 'tutorial_7_passed', 'tutorial_8_seen', 'tutorial_8_passed', 'tutorial_9', 'tutorial_9_after', 'sim_10', 'sim_11', 'nickel', 'ferro', 'rubid', 'first_fight_start', 'first_fight_end', 'escape_start', 'escape_end', 'grace', 'grace_quest_done', 'grace_end', 'grace_human', 'neon', 'neon_end', 'gen', 'gen_quest_done', 'gen_end', 'gen_followup', 'gen_after_sleep', 'cobalt', 'lith', 'distance_control_pieces', 'beta_sleep', 'beta_silica', 'beta_after_sims', 'beta_bomber', 'electro_orb', 'beta', 'mercury', 'zinc', 'titan', 'titan_name', 'titan_beaten', 'titan_after_win', 'thori', 'thori_after_comms', 'comms', 'gamma_enforcers', 'gamma', 'gamma_end', 'gamma_end_talk', 'gamma_transmit_hub_grace', 'gamma_transmit_hub_silica', 'alpha_return_rubid', 'alpha_return_first_fight_start', 'alpha_return_first_fight_end', 'alpha_return_silica_start', 'alpha_return_silica_end', 'alpha_start', 'alpha_end', 'dialogue_history'"
printf '%s\n' \
  "error: parsing save:4:6: error: unexpected field 'show_fps'" \
  "parsing save:4:6: note: supported: $names" \
  "error: InvalidNotation" >"$WORK/expected.log"
grep -A2 '^error: parsing save' "$WORK/stderr.log" >"$WORK/report.log" || true
diff "$WORK/expected.log" "$WORK/report.log" >&2 || fail "not the exact report"
[ "$(grep -c "^warning: .*'desktop.ini'" "$WORK/stderr.log")" = 1 ] || fail "no single warning for desktop.ini"
echo "ok"
