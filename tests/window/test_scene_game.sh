#!/usr/bin/env bash
# A level played from a save shows the world through the game camera: the
# craft at the centre, an anchor, and the tether while the left button is
# held on the anchor.
source "$(dirname "$0")/shell_common.sh"

mkdir -p "$WORK/game/levels" "$WORK/game/saves"
cp "$GAME" "$WORK/game/tethrane"
GAME="$WORK/game/tethrane"
# The craft floats in space, still, where the camera zooms out to 0.5: its
# view is a 2000 unit square around the craft filling 5/6 of the 1470x980
# play area (zoom 0.98 * 5/6 / 2), so a world point (x, y) shows at
# (735 + 0.40833x, 490 + 0.40833y).
cat >"$WORK/game/levels/scene-test.zon" <<'LEVEL'
.{ .entities = .{
  .{ .kind = .{ .spawn = .{ .name = "here", .pos = .{ .x = 0, .y = 0 }, .in_space = true } } },
  .{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = -200 } } } },
  .{ .kind = .{ .wall = .{ .a = .{ .x = -400, .y = 300 }, .b = .{ .x = 400, .y = 300 } } } },
} }
LEVEL
printf '.{ .playthrough_start = 1700000000, .level = "scene-test.zon", .spawn = "here", .show_anchors = true }' \
  >"$WORK/game/saves/1700000000"

start_game
press 2
press 1
game_alive || fail "starting the saved level ended the game"
# The mouse on the anchor, so the target ring and the tether go there.
xdotool mousemove --window "$WID" 735 408
sleep 0.5
shoot playing

# The craft's sprite is centred 7.5 above it: something is drawn there.
# The craft's sprite (29 by 31 pixels here) is centred 7.5 units above it.
[ "$(ink_width "$WORK/playing.png" 710 460 50 50)" -gt 20 ] || fail "no craft at the centre"
near "$WORK/playing.png" 735 408 0 121 241    # anchor at y = 490 - 81.7
near "$WORK/playing.png" 735 612 200 200 200  # wall at y = 490 + 122.5
near "$WORK/playing.png" 735 440 0 0 0        # no tether yet

xdotool mousedown --window "$WID" 1
sleep 0.7
shoot tethered
xdotool mouseup --window "$WID" 1
near "$WORK/tethered.png" 735 440 0 228 48    # the tether, anchor to craft
near "$WORK/tethered.png" 738 408 0 121 241    # the anchor beside it
[ "$(ink_width "$WORK/tethered.png" 710 460 50 50)" -gt 20 ] || fail "no craft while tethered"
sleep 0.5
shoot released
near "$WORK/released.png" 735 440 0 0 0       # let go: no tether
keep_shots

close_window
echo "ok"
