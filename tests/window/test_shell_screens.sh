#!/usr/bin/env bash
# The bonus-level screen is reached from the title with '3' or a click and
# left with Escape; the credits screen is left with Enter and leads to the title.
source "$(dirname "$0")/shell_common.sh"

title_ink() { ink_width "$WORK/$1.png" 10 20 1450 160; }

start_game
shoot title
title_width=$(title_ink title)

press 3
shoot bonus
bonus_width=$(title_ink bonus)
# "bonus levels" is much wider than "Tethrane" at the same size.
[ "$bonus_width" -gt $((title_width + 150)) ] || fail "'3' did not open the bonus levels ($title_width vs $bonus_width)"
[ "$(pixel "$WORK/bonus.png" 520 327)" = "255,255,255" ] || fail "no '(Escape) back' button"

# Keys of the title are not the bonus screen's: '3' does nothing here.
press 3
shoot bonus_again
cmp -s "$WORK/bonus.png" "$WORK/bonus_again.png" || fail "'3' changed the bonus screen"

press Escape
shoot back
cmp -s "$WORK/title.png" "$WORK/back.png" || fail "Escape did not return to the title"

# A left click on "(3) bonus levels" (y 825..875 in the 1470x980 window).
xdotool mousemove --window "$WID" 735 850 click 1
sleep 0.5
shoot clicked
cmp -s "$WORK/bonus.png" "$WORK/clicked.png" || fail "a click did not open the bonus levels"
press Escape
stop_game

# The credits follow only the end of the story; the test starts on them.
start_game TETHRANE_FIRST_SCREEN=credits
shoot credits
[ "$(title_ink credits)" = 0 ] || fail "the credits show a menu title"
# The wrapped thank-you text in the middle, the return button near the bottom.
[ "$(ink_width "$WORK/credits.png" 10 300 1450 380)" -gt 600 ] || fail "no credits text"
[ "$(ink_width "$WORK/credits.png" 10 300 1450 380)" -le 864 ] || fail "credits text wider than 864"
[ "$(pixel "$WORK/credits.png" 520 855)" = "255,255,255" ] || fail "no return button"
[ "$(font_loads 36)" = 1 ] || fail "size 36 loaded $(font_loads 36) times"

press Return
shoot after_credits
[ "$(title_ink after_credits)" = "$title_width" ] || fail "Enter did not return to the title"
echo "ok"
