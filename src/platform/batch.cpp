// The vertex batch and the camera transform applied to it.
#include "platform/internal.hpp"

#include <cmath>

#include "core/error.hpp"
#include "platform/shape_math.hpp"

namespace platform::detail {

// Shapes enter in current units, pass through to_screen, are tested against the window and end up
// as loose triangles in the batch of the shared State. The texture has to be chosen with
// use_texture before vertices are pushed, because the batch holds a single texture for all its
// contents. flush_batch turns whatever has gathered into one draw.
State& state() {
    static State* const the_state = new State();
    return *the_state;
}

sf::RenderWindow& window() {
    State& s = state();
    if (!s.window) panic("drawing without a window");
    return *s.window;
}

Vector2 to_screen(Vector2 p) {
    // get_world_to_screen_2d with the turn's sine and cosine kept from
    // begin_mode_2d: a frame sends thousands of vertices through here.
    const State& s = state();
    if (!s.camera) return p;
    const Camera2D& c = *s.camera;
    // With target (100, 50), zoom 2 and offset (400, 300), the point (110, 50) becomes (20, 0)
    // here and lands on (420, 300); turned by 90 degrees it lands on (400, 320).
    const float x = (p.x - c.target.x) * c.zoom;
    const float y = (p.y - c.target.y) * c.zoom;
    return {x * s.camera_cos - y * s.camera_sin + c.offset.x, x * s.camera_sin + y * s.camera_cos + c.offset.y};
}

float current_scale() {
    const State& s = state();
    // A negative zoom still mirrors points in to_screen, but a scale used for widths has to stay
    // positive.
    return s.camera ? std::fabs(s.camera->zoom) : 1.0f;
}

void use_texture(const sf::Texture* texture) {
    Batch& b = state().batch;
    if (b.texture != texture) {
        // The waiting vertices carry coordinates of the old texture, so they must be drawn before
        // it is replaced.
        flush_batch();
        b.texture = texture;
    }
}

void push_vertex(Vector2 screen, Color color, sf::Vector2f uv) {
    state().batch.vertices.emplace_back(sf::Vector2f(screen.x, screen.y), to_sf(color), uv);
}

Fill fill_for(float window_pixels) { return window_pixels >= PLAIN_FILL_AREA ? Fill::plain : Fill::atlas; }

void push_screen_triangle(Vector2 a, Vector2 b, Vector2 c, Color color, Fill fill) {
    const State& s = state();
    const Vector2 corners[3] = {a, b, c};
    // Tested before use_texture, so a hidden triangle cannot force a flush.
    if (off_screen(corners)) return;
    use_texture(fill == Fill::plain ? nullptr : s.atlas.get());
    push_vertex(a, color, s.white_uv);
    push_vertex(b, color, s.white_uv);
    push_vertex(c, color, s.white_uv);
}

void push_triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const State& s = state();
    const Vector2 p[3] = {to_screen(a), to_screen(b), to_screen(c)};
    push_screen_triangle(p[0], p[1], p[2], color, fill_for(polygon_window_area(p, s.screen_w, s.screen_h)));
}

void push_quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    const State& s = state();
    const Vector2 p[4] = {to_screen(a), to_screen(b), to_screen(c), to_screen(d)};
    // One choice for the whole quad, so its two halves never differ in texture. The split runs
    // along a-c, so the corners must follow the outline in order.
    const Fill fill = fill_for(polygon_window_area(p, s.screen_w, s.screen_h));
    push_screen_triangle(p[0], p[1], p[2], color, fill);
    push_screen_triangle(p[0], p[2], p[3], color, fill);
}

void flush_batch() {
    State& s = state();
    Batch& b = s.batch;
    // Without a window the vertices are dropped, or they would pile up. An empty batch adds
    // nothing to the draw call count.
    if (b.vertices.empty() || !s.window) {
        b.vertices.clear();
        return;
    }
    sf::RenderStates states;
    states.texture = b.texture;
    s.window->draw(b.vertices.data(), b.vertices.size(), sf::Triangles, states);
    ++b.draw_calls;
    b.vertices.clear();
}

}  // namespace platform::detail

namespace platform {

int get_draw_call_count() { return detail::state().batch.last_frame_draw_calls; }

void begin_mode_2d(const Camera2D& camera) {
    detail::State& s = detail::state();
    // The camera is stored by value, so the caller's later changes to it have no effect until the
    // next begin_mode_2d.
    s.camera = camera;
    const float a = camera.rotation * DEGREES_TO_RADIANS;
    s.camera_cos = std::cos(a);
    s.camera_sin = std::sin(a);
}

void end_mode_2d() { detail::state().camera.reset(); }

float current_zoom() { return detail::current_scale(); }

}  // namespace platform
