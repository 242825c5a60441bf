#!/usr/bin/env bash
# A new game whose saves folder is read-only keeps running past its first
# write: one warning names the file and the reason, and the retries that
# follow stay quiet. Once the folder is writable again the save is written
# within the retry wait, says so, and the load screen offers it. Closing the
# window while a write still fails tries it once more and says what is lost.
source "$(dirname "$0")/shell_common.sh"

# A copy of the executable with the shipped levels and a saves folder of its own.
mkdir -p "$WORK/game/levels" "$WORK/game/saves"
cp -r "$(dirname "$GAME")/levels/." "$WORK/game/levels/"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
SAVES="$WORK/game/saves"
chmod 0555 "$SAVES"

# Root writes into a read-only folder regardless: it runs the game without
# the capability that overrides the folder's permissions.
RUN=()
if [ "$(id -u)" = 0 ]; then
  RUN=(setpriv --bounding-set -dac_override)
  if ! "${RUN[@]}" true 2>/dev/null || "${RUN[@]}" touch "$SAVES/probe" 2>/dev/null; then
    rm -f "$SAVES/probe"
    echo "SKIPPED: root cannot be kept out of a read-only folder here (setpriv cannot drop CAP_DAC_OVERRIDE)"
    exit 77
  fi
fi

start_game "${RUN[@]}"
press 1
# The opening dialogue marks the save; its end is the first frame that writes.
for i in $(seq 40); do
  grep -q '^warning: could not write saves/' "$WORK/stderr.log" && break
  game_alive || fail "the game ended during the opening"
  press Return
done
warning=$(grep '^warning: could not write saves/' "$WORK/stderr.log") || fail "no warning for the failed write"
name=$(sed -n 's|^warning: could not write saves/\([0-9]*\): permission denied; progress is kept in memory and the write is tried again in 5 seconds$|\1|p' \
  <<<"$warning")
[ -n "$name" ] || fail "not the expected warning: $warning"
[ -z "$(ls -A "$SAVES")" ] || fail "something was written into the read-only folder"

# At least one retry meets the same refusal without a second warning, and
# the game plays on.
sleep 6
game_alive || fail "the failed write ended the game"
[ "$(grep -c '^warning: could not write' "$WORK/stderr.log")" = 1 ] || fail "the same reason was printed again"
shoot refused

chmod 0755 "$SAVES"
for i in $(seq 80); do
  [ -f "$SAVES/$name" ] && break
  sleep 0.1
done
[ -f "$SAVES/$name" ] || fail "the save was not written once the folder was writable"
grep -qx "note: wrote saves/$name again; all progress is saved" "$WORK/stderr.log" || fail "no line for the recovered write"
grep -q '^    \.new_game = true,$' "$SAVES/$name" || fail "the save lacks the opening's progress: $(cat "$SAVES/$name")"

# Quit to the title and open the load screen: the playthrough is offered.
press Escape
press BackSpace
press 2
shoot load
# Two options in a 1470x980 play area: buttons centred at 395 and 785.
[ "$(pixel "$WORK/load.png" 480 395)" = "255,255,255" ] || fail "no load screen"
[ "$(pixel "$WORK/load.png" 480 785)" = "255,255,255" ] || fail "the written save is not offered"

# Play it on, faster, while the folder is read-only again: the write fails and
# waits for its retry when the window is closed, which tries it once more,
# says what is lost and leaves the file as it was.
press 1
chmod 0555 "$SAVES"
cp "$SAVES/$name" "$WORK/before-close"
press Escape
press 4
press Escape
for i in $(seq 40); do
  [ "$(grep -c '^warning: could not write saves/' "$WORK/stderr.log")" = 2 ] && break
  sleep 0.1
done
[ "$(grep -c '^warning: could not write saves/' "$WORK/stderr.log")" = 2 ] || fail "no warning for the second failed write"
keep_shots

close_window
grep -qx "warning: could not write saves/$name on leaving the game: permission denied; the progress made since the file was last written is lost" \
  "$WORK/stderr.log" || fail "no warning that the progress is lost"
[ "$(grep -c '^warning: ' "$WORK/stderr.log")" = 3 ] || fail "not one warning for each failure"
cmp -s "$WORK/before-close" "$SAVES/$name" || fail "the save changed in a read-only folder"
grep -q '^error:' "$WORK/stderr.log" && fail "an error was reported"
echo "ok"
