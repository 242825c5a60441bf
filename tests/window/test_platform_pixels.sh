#!/usr/bin/env bash
# Every drawing primitive of the platform layer lands on the expected pixels:
# rectangles and outlines, lines, triangles, rings and sectors, turned
# rectangles, the camera, mirrored and turned textures, text and its
# measurement, and the batching of vertices into few draw calls.
source "$(dirname "$0")/platform_common.sh"
trap 'rm -rf "$WORK"' EXIT

(cd "$WORK" && "$PROBE" pixels "$FONT" >probe.log 2>stderr.log) || fail "probe found wrong pixels"
grep -q '^pixels ok$' "$WORK/probe.log" || fail "probe did not finish"
