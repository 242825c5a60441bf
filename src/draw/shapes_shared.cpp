/*
 * Helpers that turn sizes, fractions and angles into platform draw calls, taking angles in radians
 * and converting them to degrees only when handing them over.
 */
#include "draw/shapes_shared.hpp"

#include "draw/game_scene.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

float world_zoom(const World& world) { return world_camera(world.camera, world).zoom; }

// Uses the zoom in force at the moment of the call, so a result must not be kept across a camera
// change. At zoom 2, k = 2 gives 1 unit, which covers 2 pixels.
float screen_px(const World&, float k) { return k / platform::current_zoom(); }

void draw_sprite(const platform::Texture& texture, Vector2 centre, float angle, bool flip, Color tint) {
    const float w = static_cast<float>(texture.width);
    const float h = static_cast<float>(texture.height);
    // A negative source width is what mirrors the picture; dest keeps the positive size.
    const Rectangle source{0.0f, 0.0f, flip ? -w : w, h};
    const Rectangle dest{centre.x, centre.y, w, h};
    platform::draw_texture_pro(texture, source, dest, {w / 2.0f, h / 2.0f}, angle * DEGREES_PER_RADIAN_F, tint);
}

void draw_health_bar(Rectangle rect, float fraction, Color colour) {
    platform::draw_rectangle_lines_ex(rect, 1.0f, WHITE);
    Rectangle inner = rect_grow(rect, -1.0f);
    platform::draw_rectangle_rec(inner, BLACK);
    // Nothing clamps fraction, so callers keep it within 0 to 1.
    inner.width *= fraction;
    platform::draw_rectangle_rec(inner, colour);
}

void draw_rotation_arc(const World& world, Vector2 centre, float radius, float start, float sweep,
                       float dir, Color colour) {
    const float end = start + sweep * dir;
    const float px2 = screen_px(world, 2.0f);
    platform::draw_ring(centre, radius, radius + px2, start * DEGREES_PER_RADIAN_F, end * DEGREES_PER_RADIAN_F,
                        0, colour);
    const Vector2 tip = vec_add(centre, vec_rotate({radius, 0.0f}, end));
    // With dir 1 or -1, h is the heading of travel at the tip. The strokes leave it at 225 and 135
    // degrees, 45 degrees either side of straight back.
    const float h = end + dir * PI_F / 2.0f;
    platform::draw_line_ex(tip, vec_add(tip, vec_rotate({radius, 0.0f}, h + 5.0f * PI_F / 4.0f)), px2, colour);
    platform::draw_line_ex(tip, vec_add(tip, vec_rotate({radius, 0.0f}, h + 3.0f * PI_F / 4.0f)), px2, colour);
}
