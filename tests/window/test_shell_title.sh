#!/usr/bin/env bash
# The game opens on the title menu, fitted to a 1920x1080 monitor; each font
# size of the menu is loaded once; Escape never closes the window; F12 writes
# a screenshot.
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

[ "$(font_loads 128)" = 1 ] || fail "size 128 loaded $(font_loads 128) times"
[ "$(font_loads 32)" = 1 ] || fail "size 32 loaded $(font_loads 32) times"
[ "$(grep -c '^loading font size' "$WORK/stderr.log")" = 2 ] || fail "unexpected font sizes loaded"
echo "ok"
