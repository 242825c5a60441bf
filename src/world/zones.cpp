// Camera rooms, gravity switchers, space borders and velocity normalisers:
// they change how the craft flies and how the camera frames it, never what is
// in the room.
#include "world/behaviours.hpp"

#include <cmath>

#include "core/error.hpp"
#include "world/camera_state.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

static constexpr float SPACE_ZOOM = 0.5f;

float camera_room_zoom(Rectangle view) {
    // fmin lets a quotient that is no number give way to the other one.
    return std::fmin(1500.0f / view.width, 1000.0f / view.height);
}

void update_camera_room(Entity& e, World& world) {
    const auto& room = kind_as<CameraRoom>(e);
    if (!room.trigger) panic("attempt to use null value");
    CameraState& camera = world.camera;
    bool active = camera.room && *camera.room == room.view;
    bool inside = point_in_rect(*room.trigger, world.player.pos);
    if (inside && !active) {
        set_camera_room(camera, room.view, world);
        zoom_camera_to(camera, camera_room_zoom(room.view));
    } else if (active && !inside) {
        set_camera_room(camera, std::nullopt, world);
        zoom_camera_to(camera, 1.0f);
    }
}

void update_gravity_switcher(Entity& e, World& world) {
    const auto& g = kind_as<GravitySwitcher>(e);
    if (!point_in_rect(g.zone, world.player.pos)) return;
    world.player.gravity = g.gravity;
    // Until the set-up has run once the view turns at once; afterwards the
    // camera blends toward the new gravity by itself.
    if (!g.inited) world.camera.gravity = g.gravity;
}

void update_space_border(Entity& e, World& world) {
    const auto& border = kind_as<SpaceBorder>(e);
    Player& p = world.player;
    if (!player_crossed_segment(p, border.a, border.b)) return;
    p.in_space = !p.in_space;
    zoom_camera_to(world.camera, p.in_space ? SPACE_ZOOM : 1.0f);
}

void update_vel_normalizer(Entity& e, World& world) {
    const auto& n = kind_as<VelNormalizer>(e);
    Player& p = world.player;
    if (!player_crossed_segment(p, n.a, n.b)) return;
    Vector2 v = vec_rotate({n.speed, 0.0f}, angle_to(n.a, n.b) + PI_F / 2.0f);
    // The craft leaves at right angles to the line, on the side it was
    // crossing toward.
    p.vel = is_left_turn(vec_sub(n.b, n.a), vec_sub(p.pos, p.prev_pos)) ? vec_scale(v, -1.0f) : v;
    if (n.pos) p.pos = *n.pos;
}
