#!/usr/bin/env bash
# Keys and mouse buttons reach the game with the expected codes, once per
# press; Escape does not close the window; F12 writes the next free
# screenshotNNN.png in the working folder; no display is a clear error.
source "$(dirname "$0")/platform_common.sh"
PROBE_PID=""
trap '[ -n "$PROBE_PID" ] && kill "$PROBE_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

: >"$WORK/screenshot000.png"  # an earlier screenshot that must survive
(cd "$WORK" && exec "$PROBE" input 60 >probe.log 2>stderr.log) &
PROBE_PID=$!
WID=$(find_window '^platform probe$') || fail "no window"
for _ in $(seq 100); do grep -q '^ready' "$WORK/probe.log" && break; sleep 0.1; done
grep -q '^ready 400x300$' "$WORK/probe.log" || fail "window not 400x300: $(head -1 "$WORK/probe.log")"

key() { xdotool key --window "$WID" "$@"; sleep 0.3; }
expect_line() { grep -qx "$1" "$WORK/probe.log" || fail "no line '$1'"; }
count_lines() { grep -cx "$1" "$WORK/probe.log" || true; }

# A quick tap is seen as one press and one release, with the game's codes.
key space minus equal a z 0 9 Escape Return BackSpace Right Left Down Up
for code in 32 45 61 65 90 48 57 256 257 259 262 263 264 265; do
  [ "$(count_lines "key pressed $code")" = 1 ] || fail "key $code pressed $(count_lines "key pressed $code") times"
  expect_line "key released $code"
done
kill -0 "$PROBE_PID" 2>/dev/null || fail "a key closed the window"

# A held key is pressed once, then held, then released; no repeats.
xdotool keydown --window "$WID" shift; sleep 1.2; xdotool keyup --window "$WID" shift; sleep 0.3
[ "$(count_lines "key pressed 340")" = 1 ] || fail "held Left Shift pressed more than once"
expect_line "key held 340"
expect_line "key released 340"

# Mouse buttons: left 0, right 1, at the pointer's window position.
xdotool mousemove --window "$WID" 120 80 click 1; sleep 0.3
xdotool mousemove --window "$WID" 30 40 click 3; sleep 0.3
expect_line "mouse pressed 0 at 120,80"
expect_line "mouse pressed 1 at 30,40"
expect_line "mouse released 1"

# F12 saves the frame under the next free number and keeps the old file.
key F12
for _ in $(seq 50); do [ -s "$WORK/screenshot001.png" ] && break; sleep 0.1; done
[ -s "$WORK/screenshot001.png" ] || fail "F12 wrote no screenshot001.png"
[ ! -s "$WORK/screenshot000.png" ] || fail "F12 overwrote screenshot000.png"
[ "$(identify -format '%w %h' "$WORK/screenshot001.png")" = "400 300" ] || fail "screenshot is not the window's size"
[ "$(convert "$WORK/screenshot001.png" -format '%[fx:int(255*p{50,50}.r)],%[fx:int(255*p{50,50}.g)],%[fx:int(255*p{50,50}.b)]' info:)" = "130,130,130" ] ||
  fail "screenshot does not show the frame"

# Without a display the window cannot open: a clear error and status 1, not
# an abort.
status=0
(cd "$WORK" && env -u DISPLAY "$PROBE" input 1 >nodisplay.out 2>nodisplay.err) || status=$?
[ "$status" = 1 ] || fail "no display gave status $status"
grep -q '^error: NoDisplay$' "$WORK/nodisplay.err" || fail "no display gave no clear error"
