# Helpers for the shell's window tests: run the real game under Xvfb in a
# temporary working folder, drive it with xdotool, and read its screenshots
# (F12) and its log on standard error. Sourced by tests/window/test_shell_*.sh.

set -euo pipefail

# Every test runs inside its own virtual display, and never for long. The
# display does not reset when its last client leaves: the helpers below poll
# it with short-lived xdotool connections, and a reset between two of them
# could meet the game opening its own first connection. A plain resetting
# display is test_startup_display.sh's subject.
if [ -z "${TETHRANE_IN_XVFB:-}" ]; then
  TETHRANE_IN_XVFB=1 exec timeout 110 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi

source "$(dirname "$0")/find_window.sh"

GAME=$(realpath "$1")
WORK=$(mktemp -d)
GAME_PID=""
WID=""
trap 'stop_game; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$WORK/stderr.log" ]; then
    echo "--- game stderr" >&2
    grep -v '^ALSA\|^AL lib' "$WORK/stderr.log" >&2 || true
  fi
  exit 1
}

# start_game [VAR=value ...]: starts the game with the given environment and
# waits for its window.
start_game() {
  (cd "$WORK" && exec env ASAN_OPTIONS=detect_leaks=0 "$@" "$GAME" >stdout.log 2>stderr.log) &
  GAME_PID=$!
  WID=$(find_window '^tethrane$') || fail "no window"
  # Without a window manager the window may hang off the screen's edge, out
  # of the pointer's reach.
  xdotool windowmove "$WID" 0 0
  # Let the first frames draw.
  sleep 1
}

stop_game() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  GAME_PID=""
  window_gone
}

# The server drops a dead game's window a moment after the process ends; the
# next start_game must not find the old one.
window_gone() {
  local i
  [ -n "$WID" ] || return 0
  for i in $(seq 50); do
    xdotool getwindowname "$WID" >/dev/null 2>&1 || break
    sleep 0.1
  done
  WID=""
}

# Asks the window manager's way for the window to close (WM_DELETE_WINDOW),
# as the window's close button does.
request_close() {
  python3 - "$WID" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
e = ClientMessage()
e.type = 33  # ClientMessage
e.window = int(sys.argv[1])
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.format = 32
e.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, e.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
}

# wait_exit SECONDS: waits for the game to end; its exit status is left in
# EXIT_STATUS.
wait_exit() {
  local i
  for i in $(seq $(( $1 * 10 ))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
  EXIT_STATUS=0
  wait "$GAME_PID" || EXIT_STATUS=$?
  GAME_PID=""
  window_gone
}

# close_window: closes the window as its close button does, and expects the
# game to end within 20 seconds with status 0.
close_window() {
  request_close
  wait_exit 20
  [ "$EXIT_STATUS" = 0 ] || fail "closing the window ended with status $EXIT_STATUS"
}

game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

press() {
  xdotool key --window "$WID" "$1"
  # A few frames for the screen to change and draw.
  sleep 0.5
}

screenshot_count() { find "$WORK" -maxdepth 1 -name 'screenshot*.png' | wc -l; }

# shoot NAME: presses F12 and moves the new screenshot to NAME.png.
shoot() {
  local before after i
  before=$(screenshot_count)
  xdotool key --window "$WID" F12
  for i in $(seq 100); do
    after=$(screenshot_count)
    [ "$after" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$after" -gt "$before" ] || fail "F12 wrote no screenshot"
  sleep 0.3  # the file is complete once written; give the writer a moment
  local newest
  newest=$(find "$WORK" -maxdepth 1 -name 'screenshot*.png' | sort | tail -1)
  mv "$newest" "$WORK/$1.png"
}

# pixel FILE X Y -> "r,g,b"
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# near FILE X Y R G B: the pixel is within 12 of that colour.
near() {
  local got
  got=$(pixel "$1" "$2" "$3")
  IFS=, read -r r g b <<<"$got"
  local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
  [ "${dr#-}" -le 12 ] && [ "${dg#-}" -le 12 ] && [ "${db#-}" -le 12 ] ||
    fail "$(basename "$1") ($2, $3) is $got, expected $4,$5,$6"
}

# TETHRANE_SHOTS=DIR keeps the screenshots there to look at.
keep_shots() { [ -z "${TETHRANE_SHOTS:-}" ] || cp "$WORK"/*.png "$TETHRANE_SHOTS"/; }

# ink_width FILE X Y W H -> width of the lit pixels inside the box (0 when dark).
ink_width() {
  local geometry
  geometry=$(convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 20% -trim -format '%w %h %@' info: 2>/dev/null)
  case "$geometry" in
    "1 1 "*) echo 0 ;;
    *) echo "${geometry%% *}" ;;
  esac
}

font_loads() { grep -c "^loading font size $1\$" "$WORK/stderr.log" || true; }
