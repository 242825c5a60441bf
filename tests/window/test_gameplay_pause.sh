#!/usr/bin/env bash
# A saved playthrough is played: "2" then its key starts its level. Escape
# opens the pause menu; a faster game speed is written once play resumes;
# "(Backspace) quit game" returns to the title; closing ends with status 0.
source "$(dirname "$0")/shell_common.sh"

# A copy of the executable with its own levels and saves folders.
mkdir -p "$WORK/game/levels" "$WORK/game/saves"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
cat >"$WORK/game/levels/window-test.zon" <<'LEVEL'
.{ .entities = .{ .{ .kind = .{ .spawn = .{ .name = "here", .pos = .{ .x = 0, .y = 0 } } } } } }
LEVEL
SAVE="$WORK/game/saves/1700000000"
printf '.{ .playthrough_start = 1700000000, .level = "window-test.zon", .spawn = "here" }' >"$SAVE"

# A 1470x980 play area: with six options the buttons are centred at
# y = 265, 395, ...; x = 480 lies inside every button.
button_at() { [ "$(pixel "$1" 480 "$2")" = "255,255,255" ]; }

start_game
shoot title
press 2
press 1
game_alive || fail "starting the saved level ended the game"
shoot game
button_at "$WORK/game.png" 265 && fail "the game screen still shows a menu"

press Escape
shoot paused
button_at "$WORK/paused.png" 265 || fail "Escape did not open the pause menu"

press 4
press Escape
# The frames after the pause write the save marked by the speed change.
for i in $(seq 50); do
  grep -q '\.speed = 1\.2,' "$SAVE" && break
  sleep 0.1
done
grep -q '\.speed = 1\.2,' "$SAVE" || fail "the faster speed was not written: $(cat "$SAVE")"

press Escape
press BackSpace
shoot back
cmp -s "$WORK/title.png" "$WORK/back.png" || fail "quitting did not return to the title"

close_window
grep -q '^error:' "$WORK/stderr.log" && fail "an error was reported"
echo "ok"
