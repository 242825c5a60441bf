#!/usr/bin/env bash
# A malformed save beside a good one: "2" opens the load screen all the same
# and offers the good save, which then plays. The broken one gets the exact
# "parsing save" report and one warning naming it, and stays as it was; a
# stray file beside them is passed over with its own warning.
source "$(dirname "$0")/shell_common.sh"

# The saves folder lies beside the executable: run a private copy of it.
mkdir -p "$WORK/game/saves" "$WORK/game/levels"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
cat >"$WORK/game/levels/window-test.zon" <<'LEVEL'
.{ .entities = .{ .{ .kind = .{ .spawn = .{ .name = "here", .pos = .{ .x = 0, .y = 0 } } } } } }
LEVEL
printf '.{\n    .playthrough_start = 1700000000,\n    .level = "alpha.zon",\n    .show_fps = true,\n}' \
  >"$WORK/game/saves/1700000000"
cp "$WORK/game/saves/1700000000" "$WORK/broken"
printf '.{ .playthrough_start = 1700000005, .level = "window-test.zon", .spawn = "here" }' \
  >"$WORK/game/saves/1700000005"
echo '[.ShellClassInfo]' >"$WORK/game/saves/desktop.ini"

start_game
press 2
game_alive || fail "a broken save ended the game"
shoot load
# Two options in a 1470x980 play area: 390-pixel slots from y=200, buttons
# centred at 395 ("(Escape) back") and 785 (the good save); nothing below.
[ "$(pixel "$WORK/load.png" 480 395)" = "255,255,255" ] || fail "no back button"
[ "$(pixel "$WORK/load.png" 480 785)" = "255,255,255" ] || fail "the good save is not offered"
[ "$(pixel "$WORK/load.png" 480 900)" = "0,0,0" ] || fail "more than the good save is offered"

names="'playthrough_start', 'show_anchors', 'show_trajectory_preview', 'show_jump_prompt', 'show_health', 'max_health', 'enable_distance_control', 'enable_velocity_storage', 'speed', 'level', 'spawn', 'new_game', 'tutorial_1', 'tutorial_1_after', 'tutorial_2_seen', 'tutorial_2_passed', 'tutorial_2_after', 'tutorial_3_seen', 'tutorial_3_passed', 'tutorial_4_seen', 'tutorial_4_passed', 'tutorial_5_seen', 'tutorial_5_passed', 'tutorial_6', 'tutorial_7_seen', 'tutorial_7_passed', 'tutorial_8_seen', 'tutorial_8_passed', 'tutorial_9', 'tutorial_9_after', 'sim_10', 'sim_11', 'nickel', 'ferro', 'rubid', 'first_fight_start', 'first_fight_end', 'escape_start', 'escape_end', 'grace', 'grace_quest_done', 'grace_end', 'grace_human', 'neon', 'neon_end', 'gen', 'gen_quest_done', 'gen_end', 'gen_followup', 'gen_after_sleep', 'cobalt', 'lith', 'distance_control_pieces', 'beta_sleep', 'beta_silica', 'beta_after_sims', 'beta_bomber', 'electro_orb', 'beta', 'mercury', 'zinc', 'titan', 'titan_name', 'titan_beaten', 'titan_after_win', 'thori', 'thori_after_comms', 'comms', 'gamma_enforcers', 'gamma', 'gamma_end', 'gamma_end_talk', 'gamma_transmit_hub_grace', 'gamma_transmit_hub_silica', 'alpha_return_rubid', 'alpha_return_first_fight_start', 'alpha_return_first_fight_end', 'alpha_return_silica_start', 'alpha_return_silica_end', 'alpha_start', 'alpha_end', 'dialogue_history'"
printf '%s\n' \
  "error: parsing save:4:6: error: unexpected field 'show_fps'" \
  "parsing save:4:6: note: supported: $names" \
  "warning: saves folder: skipped '1700000000': its text is not a save (see the report above)" >"$WORK/expected.log"
grep -A2 '^error: parsing save' "$WORK/stderr.log" >"$WORK/report.log" || true
diff "$WORK/expected.log" "$WORK/report.log" >&2 || fail "not the exact report and warning"
[ "$(grep -c "^warning: .*'desktop.ini'" "$WORK/stderr.log")" = 1 ] || fail "no single warning for desktop.ini"
[ "$(grep -c '^warning: ' "$WORK/stderr.log")" = 2 ] || fail "not one warning per skipped entry"
cmp -s "$WORK/broken" "$WORK/game/saves/1700000000" || fail "the broken save was changed"

press 1
game_alive || fail "playing the good save ended the game"
shoot game
[ "$(pixel "$WORK/game.png" 480 785)" = "255,255,255" ] && fail "the load screen is still shown"
keep_shots

close_window
grep -q '^error: [A-Za-z]*$' "$WORK/stderr.log" && fail "an error ended a step"
echo "ok"
