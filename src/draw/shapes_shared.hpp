// Drawing helpers shared by the entities, the craft and the HUD: sprites at
// their natural size, health bars, rotation arcs, and line widths that stay
// the same on screen at any zoom.
#pragma once

#include "core/values.hpp"
#include "platform/platform.hpp"

struct World;

inline constexpr float DEGREES_PER_RADIAN_F = 57.29578f;

// The zoom of the World's game camera.
float world_zoom(const World& world);
// k screen pixels in the units of the camera the World is being drawn
// through: the game camera during play, the preview's free camera in the
// level preview (whose zoom the keys change freely), none in screen space.
// A width given this way looks the same whatever the zoom.
float screen_px(const World& world, float k);

// The whole texture at its natural size, centred on centre, turned by angle
// (radians) about its centre, mirrored left to right when flip.
void draw_sprite(const platform::Texture& texture, Vector2 centre, float angle, bool flip, Color tint);
// A 1-pixel white outline, a black inside, and a fill of `fraction` of the
// inside's width from the left.
void draw_health_bar(Rectangle rect, float fraction, Color colour);
// An arc of `sweep` radians from `start` in the direction and rate `dir`, with
// an arrowhead at its end whose strokes are as long as the radius.
void draw_rotation_arc(const World& world, Vector2 centre, float radius, float start, float sweep,
                       float dir, Color colour);
