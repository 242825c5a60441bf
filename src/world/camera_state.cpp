/*
 * Treats the camera's view rectangle and zoom as blends between a starting value and a target,
 * where a weight of 1 means the target alone. Starting a blend stores what the camera shows at
 * that moment and sets the weight to 0, so interrupting a running blend causes no jump; snapping
 * sets the weight to 1. The functions here only read or reset the weights and never advance them.
 */
#include "world/camera_state.hpp"

#include <cmath>

#include "levelfile/union_access.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"

float clamp_camera_zoom(float z) {
    return std::fmin(std::fmax(z, CAMERA_MIN_ZOOM), CAMERA_MAX_ZOOM);
}

float camera_zoom(const CameraState& camera) {
    return camera.zoom_to * camera.zoom_blend + camera.zoom_from * (1.0f - camera.zoom_blend);
}

// min/max whose first operand, when NaN, yields the second.
static float min_first(float a, float b) { return std::isnan(a) ? b : (a < b ? a : b); }
static float max_first(float a, float b) { return std::isnan(a) ? b : (a > b ? a : b); }

Rectangle camera_view_rect(const CameraState& camera, const World& world) {
    float side = 1000.0f / camera_zoom(camera);
    Rectangle r = rect_from_center(world.player.pos, {side, side});
    if (camera.room) {
        const Rectangle& room = *camera.room;
        r.width = min_first(r.width, room.width);
        r.height = min_first(r.height, room.height);
        // Width and height are cut to the room first, so the far limit does not fall before the
        // near edge. With a room from 0 to 800 and a view 500 wide starting at 450, x becomes
        // min(450, 800 - 500) = 300.
        r.x = min_first(max_first(r.x, room.x), room.x + room.width - r.width);
        r.y = min_first(max_first(r.y, room.y), room.y + room.height - r.height);
    }
    float t = camera.room_blend;
    const Rectangle& f = camera.view_from;
    return {r.x * t + f.x * (1.0f - t), r.y * t + f.y * (1.0f - t),
            r.width * t + f.width * (1.0f - t), r.height * t + f.height * (1.0f - t)};
}

float gravity_view_angle(const World& world, const Gravity& gravity) {
    switch (gravity.tag()) {
        case Gravity::Tag::dir: return -vec_angle(union_field<Vector2>(gravity));
        case Gravity::Tag::point:
            return -angle_to(world.player.pos, union_field<GravityPoint>(gravity).source);
    }
    panic("switch on corrupt value");
}

void zoom_camera_to(CameraState& camera, float z) {
    // Read before zoom_to and zoom_blend change: halfway from 1 to 2 this stores 1.5.
    camera.zoom_from = camera_zoom(camera);
    camera.zoom_to = clamp_camera_zoom(z);
    camera.zoom_blend = 0.0f;
}

void set_camera_zoom(CameraState& camera, float z) {
    camera.zoom_to = clamp_camera_zoom(z);
    camera.zoom_blend = 1.0f;
}

void set_camera_room(CameraState& camera, std::optional<Rectangle> room, const World& world) {
    // Taken while the old room is still set, since the view is computed from it.
    camera.view_from = camera_view_rect(camera, world);
    camera.room = room;
    camera.room_blend = 0.0f;
}

void snap_camera_room(CameraState& camera, Rectangle room) {
    camera.room = room;
    camera.room_blend = 1.0f;
}

float camera_show_zoom(const std::vector<std::string>& names, const World& world) {
    float z = INFINITY;
    for (const auto& name : names) {
        const Entity* e = find_entity_by_name(world, name);
        if (!e) continue;
        // An entity without a position cannot be framed; it is skipped like a
        // missing one.
        auto p = entity_position(*e);
        if (!p) continue;
        float dx = p->x - world.player.pos.x;
        float dy = p->y - world.player.pos.y;
        // A dx of 0 gives +infinity and leaves z as it was; 1500 limits it to 0.5. The result is
        // not clamped here.
        z = std::fmin(z, 750.0f / std::fabs(dx));
        z = std::fmin(z, 500.0f / std::fabs(dy));
    }
    return z;
}
