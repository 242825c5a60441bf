// The gameplay scene and the camera it is seen through.
#pragma once

#include "core/values.hpp"
#include "world/camera_state.hpp"

struct World;

// Advances the room, zoom and view-angle blends by one frame (a fixed step
// per frame, whatever the game speed) and starts turning the view when the
// craft's gravity changed. Runs once per gameplay frame, before drawing.
void update_camera(CameraState& camera, const World& world);

// The game camera for a play area: the camera's view rectangle fills 5/6 of
// the play area, centred on it, turned so the gravity the view follows
// points down the screen.
Camera2D world_camera_for(const CameraState& camera, const World& world, Rectangle play_area);
// The same for the window's current play area.
Camera2D world_camera(const CameraState& camera, const World& world);
// Where a world point lands in the window under that camera, for what is
// drawn over the scene (prompts, bubbles, cards).
Vector2 world_to_screen(Vector2 world_point, const World& world);

// Draws the World as the previous frame's simulation left it.
void draw_game_scene(const World& world);
