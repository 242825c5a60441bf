/*
 * Shows a level without running it, through a camera kept as a zoom and a target beside the World.
 * start_preview loads the level and fits the camera to it; from then on preview_screen_frame draws
 * the entities and the mouse position, then lets the keys change the camera or reload the level.
 * Functions that take the play area, the services or the keys as arguments do the work, and thin
 * wrappers fetch those from the window.
 */
#include "shell/preview_screen.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

#include "draw/entities.hpp"
#include "draw/play_area.hpp"
#include "draw/script_tables.hpp"
#include "draw/text.hpp"
#include "platform/platform.hpp"
#include "shell/paths.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"

namespace {

constexpr float ZOOM_STEP = 1.25f;
constexpr float PAN_PIXELS = 33.0f;
constexpr std::size_t MOUSE_TEXT_BUFFER = 20;

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Rounded down, and -0 written as 0.
double floored(float v) { return static_cast<double>(std::floor(v) + 0.0f); }

PreviewKeys read_preview_keys() {
    PreviewKeys keys;
    // Zooming reacts to the press alone, while panning and reloading go on for as long as the key
    // is held.
    keys.zoom_out = platform::is_key_pressed(platform::KEY_MINUS);
    keys.zoom_in = platform::is_key_pressed(platform::KEY_EQUAL);
    keys.up = platform::is_key_down(platform::KEY_UP);
    keys.down = platform::is_key_down(platform::KEY_DOWN);
    keys.left = platform::is_key_down(platform::KEY_LEFT);
    keys.right = platform::is_key_down(platform::KEY_RIGHT);
    keys.reload = platform::is_key_down(platform::KEY_ENTER);
    return keys;
}

}  // namespace

Save preview_save(const std::string& level) {
    Save save;
    save.playthrough_start = 0;
    save.level = level;
    save.spawn = "";
    save.speed = 1.0f;
    save.max_health = 3;
    save.show_anchors = true;
    return save;
}

float preview_fit_zoom(Rectangle bounds, Rectangle play_area) {
    // The tighter axis decides: a 3000 by 1000 level in a 1500 by 1000 area gives 0.5. A level
    // without extent divides to infinity, which the limit of 2 absorbs.
    const float zoom = std::fmin(std::fmin(play_area.width / bounds.width, 2.0f), play_area.height / bounds.height);
    if (!std::isfinite(zoom) || !(zoom > 0.0f)) return 1.0f;
    return zoom;
}

PreviewScreen start_preview(const std::string& level, WorldServices services, Rectangle play_area) {
    // The zoom of 1 is a placeholder, since the bounds can be measured only once the World is
    // loaded.
    PreviewScreen screen{start_world_from_save(preview_save(level), true, std::move(services)), 1.0f, {}};
    const Rectangle bounds = level_bounds(screen.world);
    screen.zoom = preview_fit_zoom(bounds, play_area);
    const Vector2 centre = rect_center(bounds);
    // A target that is not a number could never be panned away, because adding a step to it gives
    // the same again and move_preview_camera would refuse each move. The origin is used instead.
    screen.target = finite(centre) ? centre : Vector2{};
    return screen;
}

PreviewScreen start_preview_from_args(const std::string& level) {
    return start_preview(level, file_world_services(executable_dir(), script_steps), play_area());
}

Camera2D preview_camera_for(const PreviewScreen& screen, Rectangle play_area) {
    Camera2D camera;
    camera.offset = rect_center(play_area);
    camera.target = screen.target;
    camera.rotation = 0.0f;
    camera.zoom = screen.zoom;
    return camera;
}

Camera2D preview_camera(const PreviewScreen& screen) { return preview_camera_for(screen, play_area()); }

void move_preview_camera(PreviewScreen& screen, const PreviewKeys& keys) {
    auto zoom_to = [&screen](float zoom) {
        // isnormal refuses zero, infinity and NaN, and also the tiny subnormal values where
        // precision fades.
        if (std::isnormal(zoom) && zoom > 0.0f) screen.zoom = zoom;
    };
    if (keys.zoom_out) zoom_to(screen.zoom / ZOOM_STEP);
    if (keys.zoom_in) zoom_to(screen.zoom * ZOOM_STEP);
    // Dividing by the zoom keeps the pan the same length on screen: 16.5 world units at zoom 2, 66
    // at zoom 0.5. At extremely small zooms the step can become infinite, and pan then leaves the
    // target alone.
    const float step = PAN_PIXELS / screen.zoom;
    auto pan = [&screen](Vector2 by) {
        const Vector2 moved = vec_add(screen.target, by);
        if (finite(moved)) screen.target = moved;
    };
    if (keys.up) pan({0.0f, -step});
    if (keys.down) pan({0.0f, step});
    if (keys.left) pan({-step, 0.0f});
    if (keys.right) pan({step, 0.0f});
}

void reload_preview(PreviewScreen& screen) {
    World& world = screen.world;
    // None of the old entities survive the reload, so the new ones may be
    // numbered from 0 again: a reload every frame while Enter is held would
    // otherwise use up the World's 65535 ids within seconds on a large level.
    world.next_entity_id = 0;
    // Both strings are copied before the call, because change_level is also given the World that
    // owns them.
    change_level(world, std::string(world.save.level), std::string(world.save.spawn));
}

std::string preview_mouse_text(Vector2 world_point) {
    char buffer[MOUSE_TEXT_BUFFER];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f, %.0f", floored(world_point.x),
                                     floored(world_point.y));
    // snprintf returns the length the whole text needs, without the final null, so 19 fits and 20
    // means it was cut. Two coordinates of -100000000 need 22 characters and become "-1.0e+08,
    // -1.0e+08".
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        std::snprintf(buffer, sizeof buffer, "%.1e, %.1e", floored(world_point.x), floored(world_point.y));
    }
    return buffer;
}

void preview_screen_frame(PreviewScreen& screen) {
    const Rectangle pa = play_area();
    const Camera2D camera = preview_camera_for(screen, pa);
    platform::begin_mode_2d(camera);
    for (const Entity& e : screen.world.entities) draw_entity(e, screen.world);
    platform::end_mode_2d();

    // The mouse is converted with the camera that drew this frame, so the text names the point
    // seen under it.
    const Vector2 mouse = get_screen_to_world_2d(platform::get_mouse_position(), camera);
    draw_text(preview_mouse_text(mouse), vec_add({pa.x, pa.y}, {6.0f, 6.0f}), TextAnchor::top_left, 32, WHITE,
              plain_style);

    // The keys move the camera for the next frame.
    const PreviewKeys keys = read_preview_keys();
    move_preview_camera(screen, keys);
    if (keys.reload) reload_preview(screen);
}
