#!/usr/bin/env bash
# Reports the time of a busy gameplay-like frame (300 rings, 300 beams a
# million units long, 300 circles and 40 lines of text through a turned
# camera), drawn unpaced at 1500x1000 under Xvfb, and its draw calls.
# Usage: bench/platform_stress.sh BUILD_DIR [FRAMES]
# Under Xvfb the GL driver rasterises on the CPU, so the time includes the
# rasterising; the draw calls show the batching.
set -euo pipefail
build=$(realpath "$1")
frames=${2:-300}
probe=$build/tests/platform_probe
font=$(dirname "$0")/../assets/fonts/IBMPlexSans-Regular.ttf
[ -x "$probe" ] || { echo "no probe at $probe (build target platform_probe)" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1920x1080x24" "$probe" stress "$frames" "$font" 2>/dev/null |
  grep '^stress frame'
