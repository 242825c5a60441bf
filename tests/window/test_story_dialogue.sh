#!/usr/bin/env bash
# A new game plays its opening dialogue: Zur's first line stands in a white
# bubble above the craft on the bench; Enter brings Silica's line in a bubble
# above her, to the craft's left; the script then fades to black.
source "$(dirname "$0")/shell_common.sh"

# A copy of the executable with the shipped levels and a saves folder of its own.
mkdir -p "$WORK/game/levels" "$WORK/game/saves"
cp -r "$(dirname "$GAME")/levels/." "$WORK/game/levels/"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"

# white_box FILE -> "count centre_x top bottom" of the pure white pixels.
white_box() {
  local count box
  count=$(convert "$1" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:)
  if [ "$count" = 0 ]; then echo "0 -1 -1 -1"; return; fi
  box=$(convert "$1" -fill black +opaque white -trim -format '%w %h %X %Y' info:)
  set -- $box
  echo "$count $(( ${3#+} + $1 / 2 )) ${4#+} $(( ${4#+} + $2 ))"
}

# wait_bubble NAME: screenshots until a bubble's worth of white shows.
wait_bubble() {
  local i
  for i in $(seq 20); do
    shoot "$1"
    set -- "$1" $(white_box "$WORK/$1.png")
    [ "$2" -gt 2000 ] && { BUBBLE=("${@:2}"); return; }
    sleep 0.5
  done
  fail "no speech bubble appeared ($1)"
}

start_game
press 1
wait_bubble zur
zur=("${BUBBLE[@]}")
# The craft lands on Silica's bench at the middle of the 1470-pixel play area.
[ "${zur[1]}" -gt 600 ] && [ "${zur[1]}" -lt 870 ] || fail "Zur's bubble is not over the craft: ${zur[*]}"
[ "${zur[3]}" -lt 700 ] || fail "Zur's bubble hangs too low: ${zur[*]}"

press Return
wait_bubble silica
silica=("${BUBBLE[@]}")
[ "${silica[1]}" -lt $(( zur[1] - 100 )) ] ||
  fail "Silica's bubble is not to the craft's left: zur ${zur[*]}, silica ${silica[*]}"

# Her line confirmed, the script fades the room out.
press Return
sleep 2
shoot faded
set -- $(white_box "$WORK/faded.png")
[ "$1" -lt 200 ] || fail "the fade did not cover the room ($1 white pixels)"

close_window
grep -q '^error:' "$WORK/stderr.log" && fail "an error was reported"
echo "ok"
