// The World's camera: the blends between camera rooms, zoom levels and view
// angles. The drawing turns it into a Camera2D each frame; the World and its
// actions only start and snap the blends.
#pragma once

#include <optional>

#include "levelfile/geometry_records.hpp"
#include "core/values.hpp"

struct World;

inline constexpr float CAMERA_MIN_ZOOM = 0.5f;
inline constexpr float CAMERA_MAX_ZOOM = 2.0f;

struct CameraState {
    Rectangle view_from{0.0f, 0.0f, 0.0f, 0.0f};
    std::optional<Rectangle> room;
    float room_blend = 1.0f;
    float zoom_from = 1.0f;
    float zoom_to = 1.0f;
    float zoom_blend = 1.0f;
    float angle_from = 0.0f;
    Gravity gravity;
    float angle_blend = 1.0f;
};

// max(z, 0.5) first, then min(.., 2.0): NaN gives 0.5, +infinity 2.0.
float clamp_camera_zoom(float z);
float camera_zoom(const CameraState& camera);
// The world rectangle the camera shows: a square of side 1000 / zoom around
// the craft, held inside the camera room and blended from `view_from`.
Rectangle camera_view_rect(const CameraState& camera, const World& world);
// The view angle that puts this gravity down the screen.
float gravity_view_angle(const World& world, const Gravity& gravity);

void zoom_camera_to(CameraState& camera, float z);
void set_camera_zoom(CameraState& camera, float z);
void set_camera_room(CameraState& camera, std::optional<Rectangle> room, const World& world);
void snap_camera_room(CameraState& camera, Rectangle room);
// The zoom that shows every named entity that exists around the craft;
// +infinity when none exists.
float camera_show_zoom(const std::vector<std::string>& names, const World& world);
