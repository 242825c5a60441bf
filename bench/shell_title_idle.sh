#!/usr/bin/env bash
# Reports how much of one core the game itself uses while it sits on the title
# menu under Xvfb: its user and system time over SECONDS seconds, counted from
# /proc after the first frames, for every thread of the process (the GL
# driver's rasteriser threads included).
# Usage: bench/shell_title_idle.sh GAME [SECONDS]
set -euo pipefail
source "$(dirname "$0")/cpu_share.sh"
if [ -z "${TETHRANE_IN_XVFB:-}" ]; then
  TETHRANE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
game=$(realpath "$1")
seconds=${2:-10}
work=$(mktemp -d)
cd "$work"
ASAN_OPTIONS=detect_leaks=0 "$game" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$work"' EXIT
timeout 30 xdotool search --sync --name '^tethrane$' >/dev/null
sleep 2
cpu_share "$pid" "$seconds" "title menu"
