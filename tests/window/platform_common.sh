# Helpers for the platform layer's window tests: run the probe program under
# Xvfb in a temporary working folder. Sourced by tests/window/test_platform_*.sh.

set -euo pipefail

if [ -z "${TETHRANE_IN_XVFB:-}" ]; then
  TETHRANE_IN_XVFB=1 exec timeout 110 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi

source "$(dirname "$0")/find_window.sh"

# $1 is the game; the probe is built beside the tests.
PROBE=${PLATFORM_PROBE:-$(dirname "$(realpath "$1")")/tests/platform_probe}
FONT=${TETHRANE_SOURCE_DIR:-$(dirname "$0")/../..}/assets/fonts/IBMPlexSans-Regular.ttf
[ -x "$PROBE" ] || { echo "FAIL: no probe program at $PROBE" >&2; exit 1; }
WORK=$(mktemp -d)
export ASAN_OPTIONS=detect_leaks=0

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/*.log; do
    [ -f "$f" ] && { echo "--- $f" >&2; grep -v '^ALSA\|^AL lib' "$f" >&2 || true; }
  done
  exit 1
}
