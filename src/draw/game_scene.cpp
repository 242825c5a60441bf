/*
 * Moves the camera's blends forward and draws a whole frame. update_camera changes the
 * CameraState, which world_camera_for turns into a Camera2D fitted to the play area.
 * draw_game_scene draws the entities and player through that camera, then the overlays and HUD in
 * screen space. world_to_screen builds the same camera, so its points match the picture.
 */
#include "draw/game_scene.hpp"

#include <algorithm>
#include <cmath>

#include "draw/beam_ends.hpp"
#include "draw/dialogue_overlay.hpp"
#include "draw/entities.hpp"
#include "draw/hud.hpp"
#include "draw/play_area.hpp"
#include "draw/player_aids.hpp"
#include "platform/platform.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

namespace {

// A blend goes from 0 to 1 in 30 calls of update_camera, however long those take.
constexpr float BLEND_STEP = 1.0f / 30.0f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;

float advance_blend(float value) { return std::min(value + BLEND_STEP, 1.0f); }

}  // namespace

void update_camera(CameraState& camera, const World& world) {
    camera.room_blend = advance_blend(camera.room_blend);
    camera.zoom_blend = advance_blend(camera.zoom_blend);
    camera.angle_blend = advance_blend(camera.angle_blend);
    if (world.player.gravity != camera.gravity) {
        // The turn starts from where the old gravity's turn was heading, not
        // from the angle on screen, so a change mid-turn jumps to that target.
        camera.angle_from = gravity_view_angle(world, camera.gravity);
        // Must follow the line that sets angle_from, which still needs the old gravity.
        camera.gravity = world.player.gravity;
        camera.angle_blend = 0.0f;
    }
}

Camera2D world_camera_for(const CameraState& camera, const World& world, Rectangle pa) {
    const Rectangle view = camera_view_rect(camera, world);
    Camera2D cam;
    cam.offset = rect_center(pa);
    cam.target = rect_center(view);
    const float by_width = pa.width / view.width;
    const float by_height = pa.height / view.height;
    // Equal to min for ordinary sizes: ratios 0.5 and 1 give 0.5 * 5 / 6, about 0.417. A NaN width
    // ratio (0 / 0) would win inside std::min, hence the test; a NaN height ratio loses there by
    // itself.
    cam.zoom = (std::isnan(by_width) ? by_height : std::min(by_width, by_height)) * 5.0f / 6.0f;
    const float target_angle = gravity_view_angle(world, camera.gravity);
    const float angle = camera.angle_from + (target_angle - camera.angle_from) * camera.angle_blend;
    // The quarter turn makes a view angle of -pi/2 an upright picture.
    cam.rotation = angle * DEGREES_PER_RADIAN + 90.0f;
    return cam;
}

Camera2D world_camera(const CameraState& camera, const World& world) {
    return world_camera_for(camera, world, play_area());
}

Vector2 world_to_screen(Vector2 world_point, const World& world) {
    return get_world_to_screen_2d(world_point, world_camera(world.camera, world));
}

void draw_game_scene(const World& world) {
    // Has to stay alive until the entities are drawn, as some look up their beam ends.
    const BeamWallsScope beam_walls(world);
    platform::begin_mode_2d(world_camera(world.camera, world));
    for (const Entity& e : world.entities) draw_entity(e, world);
    draw_player(world.player, world);
    platform::end_mode_2d();
    for (const Entity& e : world.entities) draw_entity_overlay(e, world);
    draw_player_hud(world.player, world);
    draw_character_card(world);
    if (world.script) draw_dialogue(*world.script, world);
    draw_fast_forward_indicator(world);
    // The simulation step follows the scene: let the rasteriser fill it
    // meanwhile.
    platform::submit_drawing();
}
