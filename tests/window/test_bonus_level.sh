#!/usr/bin/env bash
# The control room from the bonus menu: the craft is drawn at its start and,
# with the left button held on the first anchor, a green tether runs from it.
source "$(dirname "$0")/shell_common.sh"

mkdir -p "$WORK/game/levels" "$WORK/game/saves"
cp -r "$(dirname "$GAME")/levels/." "$WORK/game/levels/"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"

# count COLOUR FILE X Y W H -> pixels of exactly that colour inside the box.
count() {
  convert "$2" -crop "$5x$6+$3+$4" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
# lit FILE X Y W H -> pixels that are not black inside the box.
lit() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:
}
GREEN="rgb(0,228,48)"

start_game
press 3
press 1
sleep 1
shoot start
# The room is framed to the 1470x980 play area: the craft starts at the left
# by the first anchor, which stands at (384, 490) between its two gates.
craft=$(lit "$WORK/start.png" 180 450 110 110)
[ "$craft" -gt 500 ] || fail "no craft at its start ($craft lit pixels)"
[ "$(count "$GREEN" "$WORK/start.png" 334 440 100 100)" = 0 ] || fail "a tether before any click"

xdotool mousemove --window "$WID" 384 490
xdotool mousedown 1
sleep 0.5
shoot held
xdotool mouseup 1
[ "$(count "$GREEN" "$WORK/held.png" 334 440 100 100)" -gt 20 ] ||
  fail "no tether from the anchor while the button is held"

close_window
grep -q '^error:' "$WORK/stderr.log" && fail "an error was reported"
echo "ok"
