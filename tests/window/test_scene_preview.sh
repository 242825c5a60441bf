#!/usr/bin/env bash
# `tethrane LEVEL` opens the level preview: the whole level fitted to the
# play area, each wall style, the anchor and the spawn marker where the
# camera puts them; '-' zooms out once per press; holding Enter shows the
# edited file; a file broken while Enter is held ends the game with status 1.
source "$(dirname "$0")/shell_common.sh"

mkdir -p "$WORK/game/levels"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
LEVEL="$WORK/game/levels/preview-test.zon"

# The entities span x -317.5..317.5 and y -195..195, so the level's bounds
# (grown by 50) are 735 by 490: in the 1470x980 play area the zoom is 2 and
# a world point (x, y) shows at (735 + 2x, 490 + 2y).
write_level() {  # write_level ANCHOR_Y
  cat >"$LEVEL" <<LEVEL
.{ .entities = .{
  .{ .kind = .{ .wall = .{ .a = .{ .x = -317.5, .y = 195 }, .b = .{ .x = 317.5, .y = 195 } } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = -250, .y = -195 }, .b = .{ .x = -250, .y = 100 }, .block_movement = false, .deadly = true } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = -150, .y = -195 }, .b = .{ .x = -150, .y = 100 }, .block_movement = false, .block_laser = false, .block_orbit = true } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = -50, .y = -195 }, .b = .{ .x = -50, .y = 100 }, .block_movement = false } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = 50, .y = -195 }, .b = .{ .x = 50, .y = 100 }, .titan_game_value = 1 } } },
  .{ .kind = .{ .anchor = .{ .pos = .{ .x = 150, .y = $1 } } } },
  .{ .kind = .{ .spawn = .{ .name = "start", .pos = .{ .x = 250, .y = 0 } } } },
} }
LEVEL
}



write_level 0
start_game "$GAME" preview-test.zon
game_alive || fail "the preview did not start"
# The mouse at world (50, 50) for the corner text.
xdotool mousemove --window "$WID" 835 590
sleep 0.5
shoot preview

near "$WORK/preview.png" 735 880 200 200 200   # solid wall, 24 pixels thick
near "$WORK/preview.png" 235 490 127 0 0       # deadly wall: translucent red
near "$WORK/preview.png" 417 490 0 0 192       # orbit-blocking wall: two blue lines 18 apart
near "$WORK/preview.png" 453 490 0 0 192
near "$WORK/preview.png" 435 490 0 0 0
near "$WORK/preview.png" 635 490 100 100 100   # laser-only wall: see-through grey
near "$WORK/preview.png" 835 490 0 255 0       # titan goal wall
near "$WORK/preview.png" 1035 490 0 121 241    # anchor
near "$WORK/preview.png" 1235 490 253 249 0    # spawn marker
near "$WORK/preview.png" 1185 490 0 0 0        # ... of radius 24: 48 pixels
near "$WORK/preview.png" 1295 490 0 0 0
[ "$(ink_width "$WORK/preview.png" 6 6 300 40)" -gt 50 ] || fail "no mouse position in the corner"

# '-' held for a second zooms out once: zoom 1.6.
xdotool keydown --window "$WID" minus
sleep 1
xdotool keyup --window "$WID" minus
sleep 0.3
shoot zoomed
near "$WORK/zoomed.png" 1135 490 253 249 0     # spawn marker at 735 + 1.6 * 250
near "$WORK/zoomed.png" 1235 490 0 0 0
near "$WORK/zoomed.png" 975 490 0 121 241      # anchor at 735 + 1.6 * 150
near "$WORK/zoomed.png" 735 802 200 200 200    # solid wall at 490 + 1.6 * 195

# The file edited: nothing changes until Enter is held.
write_level -100
sleep 0.5
shoot unedited
near "$WORK/unedited.png" 975 490 0 121 241
xdotool keydown --window "$WID" Return
sleep 0.5
xdotool keyup --window "$WID" Return
sleep 0.3
shoot reloaded
near "$WORK/reloaded.png" 975 490 0 0 0
near "$WORK/reloaded.png" 975 330 0 121 241    # anchor at 490 + 1.6 * -100
near "$WORK/reloaded.png" 1135 490 253 249 0   # the camera stayed

keep_shots

# Broken while Enter is held: the game ends with the reader's error.
printf '.{ .entities = .{ .{ .kind = .{ .anchor = 12 } } } }' >"$LEVEL"
xdotool keydown --window "$WID" Return
wait_exit 20
xdotool keyup Return || true
[ "$EXIT_STATUS" = 1 ] || fail "a broken file under Enter ended with status $EXIT_STATUS"
grep -q '^error: ' "$WORK/stderr.log" || fail "no error reported"
echo "ok"
