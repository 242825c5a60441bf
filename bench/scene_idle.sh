#!/usr/bin/env bash
# Reports how much of one core the game uses while a small level runs with
# nothing happening (the craft at rest on a floor, the mouse still, every aid
# shown), measured like bench/shell_title_idle.sh measures the title menu: its
# user and system time over SECONDS seconds under Xvfb, every thread counted.
# Usage: bench/scene_idle.sh GAME [SECONDS]
set -euo pipefail
source "$(dirname "$0")/cpu_share.sh"
if [ -z "${TETHRANE_IN_XVFB:-}" ]; then
  TETHRANE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
game=$(realpath "$1")
seconds=${2:-10}
work=$(mktemp -d)
mkdir -p "$work/levels" "$work/saves"
cp "$game" "$work/tethrane"
cat >"$work/levels/idle.zon" <<'LEVEL'
.{ .entities = .{
  .{ .kind = .{ .spawn = .{ .name = "start", .pos = .{ .x = 0, .y = 0 } } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = -600, .y = 100 }, .b = .{ .x = 600, .y = 100 } } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = -600, .y = -500 }, .b = .{ .x = -600, .y = 100 } } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = 600, .y = -500 }, .b = .{ .x = 600, .y = 100 }, .block_orbit = true } } },
  .{ .kind = .{ .anchor = .{ .pos = .{ .x = -200, .y = -250 } } } },
  .{ .kind = .{ .anchor = .{ .pos = .{ .x = 250, .y = -300 } } } },
  .{ .kind = .{ .coin = .{ .pos = .{ .x = 400, .y = -100 } } } },
} }
LEVEL
printf '.{ .playthrough_start = 1700000000, .level = "idle.zon", .spawn = "start", .show_anchors = true, .show_trajectory_preview = true, .show_health = true, .enable_velocity_storage = true }' \
  >"$work/saves/1700000000"
cd "$work"
ASAN_OPTIONS=detect_leaks=0 ./tethrane >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$work"' EXIT
wid=$(timeout 30 xdotool search --sync --name '^tethrane$' | head -1)
xdotool windowmove "$wid" 0 0
sleep 1
xdotool key --window "$wid" 2; sleep 0.5
xdotool key --window "$wid" 1
xdotool mousemove --window "$wid" 600 300
# The craft falls to the floor and comes to rest.
sleep 3
cpu_share "$pid" "$seconds" "running level"
