#!/usr/bin/env bash
# The gameplay scene's screen overlays land where their layouts say: the
# health bar, the prompts, the timer and the fast-forward mark, a speech
# bubble with its pointer and proceed hint over a half fade and without them
# at full black, an unknown speaker's bubble top left, the battery charge, the
# character card and the titan game's two lines. A probe program draws a
# World set up by hand (the game's own dialogue tables are not needed).
set -euo pipefail
if [ -z "${TETHRANE_IN_XVFB:-}" ]; then
  TETHRANE_IN_XVFB=1 exec timeout 110 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi

PROBE=${OVERLAY_PROBE:-$(dirname "$(realpath "$1")")/tests/overlay_probe}
[ -x "$PROBE" ] || { echo "FAIL: no probe program at $PROBE" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if ! (cd "$WORK" && ASAN_OPTIONS=detect_leaks=0 "$PROBE" "$WORK" >probe.log 2>stderr.log); then
  grep -v '^ALSA\|^AL lib' "$WORK/stderr.log" >&2 || true
  echo "FAIL: the probe found overlays off their places" >&2
  exit 1
fi
grep -q '^overlays ok$' "$WORK/probe.log" || { echo "FAIL: the probe did not finish" >&2; exit 1; }
echo "ok"
