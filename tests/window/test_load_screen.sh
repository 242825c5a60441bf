#!/usr/bin/env bash
# "2" on the title opens the load screen: "(Escape) back" and the eleven
# oldest of thirteen saves, one button each; folders in the saves folder are
# passed over with a warning, and a temporary left by an interrupted write
# without one. Escape returns to the title.
source "$(dirname "$0")/shell_common.sh"

mkdir -p "$WORK/game/saves/1800000000" "$WORK/game/saves/old saves"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
for i in $(seq 13); do
  printf '.{ .playthrough_start = %d, .level = "alpha.zon", .spawn = "new game" }' $((1700000000 + i)) \
    >"$WORK/game/saves/$((1700000000 + i))"
done
echo 'partial' >"$WORK/game/saves/.1700000001.tmp"

start_game
shoot title
press 2
game_alive || fail "the load screen ended the game"
shoot load

# A 1470x980 play area with twelve options: 65-pixel slots from y=200,
# button centres at 232, 297, ... 947.
for k in $(seq 0 11); do
  y=$((232 + 65 * k))
  [ "$(pixel "$WORK/load.png" 480 $y)" = "255,255,255" ] || fail "no button $k at y=$y"
  if [ "$k" -lt 11 ]; then
    [ "$(pixel "$WORK/load.png" 480 $((y + 30)))" = "0,0,0" ] || fail "button $k is not alone in its slot"
  fi
done
[ "$(grep -c '^warning: ' "$WORK/stderr.log")" = 2 ] || fail "not one warning per stray folder"
grep -q "'.1700000001.tmp'" "$WORK/stderr.log" && fail "a warning for the write's own temporary"

press Escape
shoot back
cmp -s "$WORK/title.png" "$WORK/back.png" || fail "Escape did not return to the title"
echo "ok"
