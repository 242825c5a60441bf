#!/usr/bin/env bash
# Reports how much of one core a menu-like frame loop uses at the 30 frames a
# second pacing: the probe draws a title, five buttons and an outline at
# 1500x1000 for SECONDS seconds under Xvfb.
# Usage: bench/platform_idle.sh BUILD_DIR [SECONDS]
# Under Xvfb the GL driver rasterises on the CPU, so the figure includes the
# rendering itself; on a machine with a GPU it is lower still.
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-10}
probe=$build/tests/platform_probe
font=$(dirname "$0")/../assets/fonts/IBMPlexSans-Regular.ttf
[ -x "$probe" ] || { echo "no probe at $probe (build target platform_probe)" >&2; exit 1; }
out=$(ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1920x1080x24" \
  /usr/bin/time -f '%U %S %e' "$probe" idle "$seconds" "$font" 2>&1 >/dev/null | tail -1)
read -r user sys elapsed <<<"$out"
awk -v u="$user" -v s="$sys" -v e="$elapsed" \
  'BEGIN { printf "idle menu loop: %.1f s wall, %.2f s cpu, %.1f%% of one core\n", e, u + s, 100 * (u + s) / e }'
