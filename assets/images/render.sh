#!/usr/bin/env bash
# Re-renders every picture from its SVG source in src/ at the size the game
# draws it, as an 8-bit RGBA PNG. Needs rsvg-convert (Debian: librsvg2-bin);
# ImageMagick's convert, when present, strips metadata so that unchanged
# sources give byte-identical files, and optipng, when present, shrinks them
# without changing the pixel format. The build itself only reads the PNGs.
#   render.sh            render all pictures
#   render.sh NAME...    render only these (e.g. render.sh player gamma)
set -euo pipefail
cd "$(dirname "$0")"

# name width height: the drawing code places every sprite by these sizes.
sizes="
player 70 75
laser 96 96
bomber 120 96
spinner 96 96
asteroid 79 87
launch_pad 1000 100
chaser_body 200 216
chaser_arm 200 216
beta 500 500
gamma 300 300
electro_orb 36 58
repair_station 200 200
alpha 500 500
anchor 29 29
grace_tool 30 60
silica 50 107
nickel 70 77
ferro 100 70
rubid 70 65
speaker 100 100
grace 70 110
cobalt 82 83
neon 88 46
gen 69 69
lith 90 70
mercury 80 54
zinc 68 82
thori 78 83
titan 50 71
velocity_battery 40 40
transmit_hub 900 1300
"

command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }

wanted=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

while read -r name w h; do
  [ -n "$name" ] || continue
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then
    continue
  fi
  src="src/$name.svg"
  [ -f "$src" ] || { echo "render.sh: missing $src" >&2; exit 1; }
  rsvg-convert --width "$w" --height "$h" --format png --output "$tmp/$name.png" "$src"
  if command -v convert >/dev/null; then
    convert "$tmp/$name.png" -strip -define png:exclude-chunks=date,time PNG32:"$name.png"
  else
    cp "$tmp/$name.png" "$name.png"
  fi
  if command -v optipng >/dev/null; then
    # -nc/-nb keep 8-bit RGBA even where a palette would do.
    optipng -quiet -o5 -nc -nb -strip all "$name.png"
  fi
  # IHDR: width and height (big-endian), bit depth 8, colour type 6 (RGBA).
  python3 - "$name.png" "$w" "$h" <<'PY'
import struct, sys
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read(33)
if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
    sys.exit(f"{path}: not a PNG")
pw, ph, depth, ctype = struct.unpack(">IIBB", data[16:26])
if (pw, ph, depth, ctype) != (w, h, 8, 6):
    sys.exit(f"{path}: {pw}x{ph} depth {depth} type {ctype}, want {w}x{h} depth 8 type 6")
PY
  echo "$name.png ${w}x${h}"
done <<< "$sizes"
