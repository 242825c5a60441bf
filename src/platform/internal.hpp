// State shared by the platform's source files. Only src/platform includes it.
#pragma once

#include <SFML/Graphics.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/atlas_packing.hpp"
#include "platform/input_state.hpp"
#include "platform/platform.hpp"
#include "platform/text_layout.hpp"

namespace platform::detail {

// Vertices waiting for one draw call, already in window pixels: the camera
// transform is applied as they are added, so a camera change never needs a
// draw call of its own and one-pixel lines stay one pixel at any zoom.
struct Batch {
    std::vector<sf::Vertex> vertices;
    const sf::Texture* texture = nullptr;
    int draw_calls = 0;             // in the frame being drawn
    int last_frame_draw_calls = 0;  // in the last finished frame
};

struct GlyphInfo {
    float advance = 0.0f;
    sf::FloatRect bounds;  // relative to the pen on the baseline
    sf::IntRect texture_rect;
};

struct FontData {
    std::vector<std::uint8_t> bytes;  // the face reads from these for its whole life
    sf::Font font;
    unsigned character_size = 0;
    float line_height = 0.0f;  // pixels of one line at the rasterised size
    float baseline = 0.0f;     // from the top of a line
    std::array<GlyphInfo, GLYPH_COUNT> glyphs{};
    const sf::Texture* texture = nullptr;
};

// Where a picture's pixels are: a texture and the rectangle in it.
struct TextureSlot {
    const sf::Texture* texture = nullptr;
    sf::Vector2f origin;  // of the picture's top-left pixel in the texture
};

struct State {
    std::unique_ptr<sf::RenderWindow> window;
    bool close_requested = false;
    InputState input;
    Vector2 mouse;
    Batch batch;
    std::optional<Camera2D> camera;
    // The window's size in pixels for this frame: geometry wholly outside it
    // is left out of the batch, since it would only cost the rasteriser.
    float screen_w = 0.0f;
    float screen_h = 0.0f;
    float camera_cos = 1.0f;  // of the camera's rotation, worked out once per begin_mode_2d
    float camera_sin = 0.0f;
    // The pictures share one atlas texture, together with a white square
    // the shapes draw with, so that sprites and shapes interleaved in a frame
    // stay in one draw call. A picture that finds no room keeps a texture of
    // its own.
    std::unique_ptr<sf::Texture> atlas;
    std::unique_ptr<SkylinePacker> atlas_packer;
    sf::Vector2f white_uv;                                // the middle of the white square
    std::vector<TextureSlot> textures;                    // handle id = index + 1
    std::vector<std::unique_ptr<sf::Texture>> own_textures;
    std::vector<std::unique_ptr<FontData>> fonts;        // handle id = index + 1
};

// The one platform state. It is never destroyed: textures and fonts live to
// the end of the process, and tearing GPU objects down during static
// destruction, after the window's context is gone, is unsafe.
State& state();

// The open window; stops the program when there is none, since drawing
// before init_window is a broken invariant of the caller.
sf::RenderWindow& window();

inline sf::Color to_sf(Color c) { return {c.r, c.g, c.b, c.a}; }

// A point in current units (world units in a 2D mode) to window pixels.
Vector2 to_screen(Vector2 p);
// Screen pixels per current unit (the camera's zoom, or 1).
float current_scale();

void use_texture(const sf::Texture* texture);
void push_vertex(Vector2 screen, Color color, sf::Vector2f uv = {});
// True when every point lies beyond the same edge of the window, so that
// nothing between them can show (a point that is no number never does).
template <std::size_t N>
bool off_screen(const Vector2 (&p)[N]) {
    const State& s = state();
    bool left = true, right = true, above = true, below = true;
    for (const Vector2& v : p) {
        left = left && v.x < 0.0f;
        right = right && v.x > s.screen_w;
        above = above && v.y < 0.0f;
        below = below && v.y > s.screen_h;
    }
    return left || right || above || below;
}
// How a shape's pixels are filled: from the atlas's white square, in one
// draw call with the sprites around it, or with no texture at all, which the
// CPU rasteriser fills much faster (see PLAIN_FILL_AREA).
enum class Fill { atlas, plain };
// The fill for a shape that covers this many window pixels.
Fill fill_for(float window_pixels);
// Triangle given in window pixels.
void push_screen_triangle(Vector2 a, Vector2 b, Vector2 c, Color color, Fill fill = Fill::atlas);
// Triangle given in current units; filled as its size on screen asks.
void push_triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
// Quad a-b-c-d given in current units; filled as its size on screen asks.
void push_quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
// Draws and empties the batch.
void flush_batch();

// Turns window events into input state.
void poll_input();
// Keyboard and mouse codes of the game for the library's events (-1 = none).
int key_code_of(sf::Keyboard::Key key);
int button_code_of(sf::Mouse::Button button);

}  // namespace platform::detail
