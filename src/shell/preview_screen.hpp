// The level preview: `tethrane LEVEL` loads the level as the game would,
// spawns its entities and only draws them, through a free camera that '-'
// and '=' zoom and the arrow keys pan, with the world point under the mouse
// in the top left corner. Holding Enter reads the file again every frame, so
// a level can be edited and looked at side by side. Nothing moves and
// nothing is saved.
#pragma once

#include <string>

#include "core/values.hpp"
#include "world/world.hpp"

struct PreviewScreen {
    // Built with is_preview set: spawn points and camera rooms stay and show.
    World world;
    // Screen pixels per world unit.
    float zoom = 1.0f;
    // The world point shown at the centre of the play area.
    Vector2 target;
};

// The Save a preview plays: the named level from its start, every aid off
// but the anchors, no story flag, no history.
Save preview_save(const std::string& level);

// The zoom at which the level's bounds fit the play area, magnified at most
// twice. Bounds that give no positive finite zoom (a level whose positions
// are not numbers, a window of no size) give 1, so the camera still works.
float preview_fit_zoom(Rectangle bounds, Rectangle play_area);

// The preview of a level, with its camera fitted to the play area. Throws
// the level reader's error when the level cannot be read.
PreviewScreen start_preview(const std::string& level, WorldServices services, Rectangle play_area);
// The same for the level named on the command line, read from the levels
// folder beside the executable, fitted to the window's play area.
PreviewScreen start_preview_from_args(const std::string& level);

// The camera: the target at the centre of the play area, no rotation.
Camera2D preview_camera_for(const PreviewScreen& screen, Rectangle play_area);
Camera2D preview_camera(const PreviewScreen& screen);

// The keys the preview reads in one frame.
struct PreviewKeys {
    bool zoom_out = false;  // '-' went down
    bool zoom_in = false;   // '=' went down
    bool up = false;        // held
    bool down = false;
    bool left = false;
    bool right = false;
    bool reload = false;    // Enter held
};

// One frame of zoom and pan: each press zooms by 1.25 once, each held arrow
// pans 33 screen pixels at the zoom the presses left. A change that would
// leave the camera without a finite positive zoom or a finite target (after
// hundreds of presses, or a pan to the end of the floats) is not made.
void move_preview_camera(PreviewScreen& screen, const PreviewKeys& keys);

// Reads the level file again and respawns every entity. Throws the level
// reader's error (which ends the game).
void reload_preview(PreviewScreen& screen);

// The mouse's world position as the corner shows it: each coordinate rounded
// down, written without a fractional part, joined by ", ", as long as the
// text fits the 19 characters of its 20-byte buffer. Coordinates too large
// for that (zoomed far out or panned far away) are written with two
// significant digits, as in "-3.4e+38, 1.2e+09", which always fits.
std::string preview_mouse_text(Vector2 world_point);

// One frame of the preview in the window.
void preview_screen_frame(PreviewScreen& screen);
