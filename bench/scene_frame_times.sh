#!/usr/bin/env bash
# Plays the heaviest level (bench/make_heavy_level.py) from a save under Xvfb
# with every aid shown and the most health a save gives (a lost craft would
# stop the simulation behind the menu), and reports the frame times
# (simulation and drawing, until the GPU is done; the pacing sleep left out)
# and the draw calls per frame, from the game's TETHRANE_FRAME_LOG. Mesa's CPU rasteriser does the
# drawing under Xvfb.
# Usage: bench/scene_frame_times.sh GAME [SECONDS] [LAYOUT] [SCALE]
# LAYOUT and SCALE go to make_heavy_level.py: "rooms" (the default) is the
# heaviest level a player could meet; a number is the old scatter of that
# spread, a stress test (8000 seen in part, 1000 every entity in view).
# LAYOUT may also name a level file (levels/orb-flood.zon), played from its
# spawn point "start" or the first one.
set -euo pipefail
if [ -z "${TETHRANE_IN_XVFB:-}" ]; then
  TETHRANE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "$1")
seconds=${2:-10}
layout=${3:-rooms}
scale=${4:-1}
work=$(mktemp -d)
mkdir -p "$work/levels" "$work/saves"
cp "$game" "$work/tethrane"
spawn=start
if [ -f "$layout" ]; then
  cp "$layout" "$work/levels/heavy.zon"
  spawn=$(grep -o '\.spawn = \.{ \.name = "[^"]*"' "$layout" | head -1 | sed 's/.*"\(.*\)"/\1/')
else
  python3 "$here/make_heavy_level.py" "$work/levels/heavy.zon" "$layout" "$scale"
fi
printf '.{ .playthrough_start = 1700000000, .max_health = 255, .level = "heavy.zon", .spawn = "%s", .show_anchors = true, .show_trajectory_preview = true, .show_health = true, .enable_velocity_storage = true }' "$spawn" \
  >"$work/saves/1700000000"
cd "$work"
TETHRANE_FRAME_LOG="$work/frames.log" ASAN_OPTIONS=detect_leaks=0 ./tethrane >/dev/null 2>"$work/stderr.log" &
pid=$!
finish() {
  if ! kill -0 $pid 2>/dev/null; then
    echo "the game ended early:" >&2
    grep -v '^ALSA\|^AL lib' "$work/stderr.log" | tail -5 >&2
  fi
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
wid=$(timeout 30 xdotool search --sync --name '^tethrane$' | head -1)
xdotool windowmove "$wid" 0 0
sleep 1
xdotool key --window "$wid" 2; sleep 0.5
xdotool key --window "$wid" 1; sleep 0.5
# The mouse near the craft: a target ring, an orbit circle and the hints.
xdotool mousemove --window "$wid" 800 420
sleep 2
first=$(wc -l <frames.log)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
last=$(wc -l <frames.log)
sed -n "$((first + 1)),${last}p" frames.log >window.log
sort -n -k1,1 window.log | awk -v layout="$layout" -v cpu=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" '
  { t[NR] = $1; sum += $1; own += $2; calls += $3; if ($3 > most) most = $3 }
  END {
    p99 = t[int(0.99 * NR + 0.999)]
    printf "heavy level (%s): %d frames in %d s\n", layout, NR, s
    printf "frame time: mean %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n", sum / NR, p99, t[NR]
    printf "of which until the last draw call was handed to GL (simulation and batching): mean %.2f ms\n", own / NR
    printf "draw calls per frame: mean %.1f, most %d\n", calls / NR, most
    printf "cpu: %.1f%% of one core (all threads)\n", 100 * cpu / hz / s
  }'
