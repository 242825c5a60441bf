#!/usr/bin/env bash
# Start-up under a display server that resets when its last client leaves, as
# a plain `xvfb-run` does: any moment between two X connections with none
# open lets the server reset under the game, which then cannot open its
# window and aborts ("Failed to open X11 display"). Twenty starts in a row,
# each on a fresh server with no other client on it, must all reach their
# first drawn frame. Each game is ended by a signal (a client that closed its
# window would itself be a second client).
set -euo pipefail

RUNS=20

# One start on the display this script was given: wait for the first frame
# that drew text (its font load is logged), then end the game with SIGTERM.
if [ "${1:-}" = "--one-start" ]; then
  game=$2
  log=$3
  level=$4
  env ASAN_OPTIONS=detect_leaks=0 "$game" "$level" >"$log.out" 2>"$log" &
  pid=$!
  for _ in $(seq 300); do
    grep -q '^loading font size' "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  echo "$status" >"$log.status"
  exit 0
fi

GAME=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A copy of the executable with a small level of its own: the level preview
# is the first screen, as with `tethrane some-level.zon`.
mkdir -p "$WORK/game/levels"
cp "$GAME" "$WORK/game/tethrane"
cat >"$WORK/game/levels/start.zon" <<'LEVEL'
.{ .entities = .{ .{ .kind = .{ .spawn = .{ .name = "here", .pos = .{ .x = 0, .y = 0 } } } } } }
LEVEL

for run in $(seq "$RUNS"); do
  log="$WORK/run$run.log"
  # No -s: the server keeps its default of resetting when its last client
  # leaves, which is what exposes a gap between connections.
  timeout 60 xvfb-run -a bash "$0" --one-start "$WORK/game/tethrane" "$log" start.zon \
    >"$WORK/xvfb.out" 2>&1 || fail "start $run: xvfb-run failed: $(cat "$WORK/xvfb.out")"
  status=$(cat "$log.status" 2>/dev/null || echo none)
  if grep -q 'Failed to open X11 display' "$log" || [ "$status" != 143 ]; then
    echo "--- game stderr of start $run" >&2
    grep -v '^ALSA\|^AL lib' "$log" >&2 || true
    fail "start $run of $RUNS ended with status $status instead of the signal that stops it"
  fi
  grep -q '^loading font size' "$log" || fail "start $run drew no text before it was stopped"
done
echo "ok: $RUNS starts"
