#!/usr/bin/env bash
# The game opens on the title menu, fitted to a 1920x1080 monitor; each font
# size of the menu is loaded once; Escape never closes the window; F12 writes
# a screenshot; a resized window moves the menu with the play area.
source "$(dirname "$0")/shell_common.sh"

start_game
shoot title
[ "$(identify -format '%w %h' "$WORK/title.png")" = "1470 980" ] || fail "window not fitted to 1470x980"

# The white title in the top band, the three white buttons in their slots.
[ "$(ink_width "$WORK/title.png" 300 20 870 160)" -gt 200 ] || fail "no title drawn"
for y in 327 587 847; do
  [ "$(pixel "$WORK/title.png" 520 $y)" = "255,255,255" ] || fail "no button at y=$y"
done
# The play-area outline is grey and lies on the window's edge.
[ "$(pixel "$WORK/title.png" 1 500)" = "130,130,130" ] || fail "no play-area outline"

for i in 1 2 3 4 5; do press Escape; done
game_alive || fail "Escape closed the game"
xdotool search --name '^tethrane$' >/dev/null || fail "Escape closed the window"
shoot after_escape
cmp -s "$WORK/title.png" "$WORK/after_escape.png" || fail "Escape changed the title screen"

# 1000x1000: the play area shrinks to 1000x667 at y=167, with bars above and
# below; the first button's slot moves to y=419..469.
xdotool windowsize "$WID" 1000 1000
sleep 1
shoot resized
[ "$(identify -format '%w %h' "$WORK/resized.png")" = "1000 1000" ] || fail "window not resized"
[ "$(pixel "$WORK/resized.png" 500 100)" = "0,0,0" ] || fail "no bar above the play area"
[ "$(pixel "$WORK/resized.png" 1 300)" = "130,130,130" ] || fail "outline not on the play area"
[ "$(pixel "$WORK/resized.png" 300 440)" = "255,255,255" ] || fail "first button not moved"
[ "$(pixel "$WORK/resized.png" 300 405)" = "0,0,0" ] || fail "first button not moved"

[ "$(font_loads 128)" = 1 ] || fail "size 128 loaded $(font_loads 128) times"
[ "$(font_loads 32)" = 1 ] || fail "size 32 loaded $(font_loads 32) times"
[ "$(grep -c '^loading font size' "$WORK/stderr.log")" = 2 ] || fail "unexpected font sizes loaded"
echo "ok"
