// The game's only door to the window, the GPU, the keyboard, the mouse and the
// sound device. Everything here runs on the frame loop's thread. Before
// init_window (as in headless tests) frames and shapes draw nothing, the
// window answers a size of 0 and no input; loading a texture or a font then
// is a broken invariant. This header includes nothing from the graphics library.
//
// Conventions: positions are window pixels (or world units inside a 2D mode);
// angles are degrees, 0 along +x, growing clockwise on the y-down screen.
// Shapes and textures are gathered into one vertex batch; a draw call is made
// only when the texture changes, the drawing is submitted or the frame ends.
// The pictures share one texture with the shapes, so only text (a texture per
// font size) and shapes wide enough to be filled without a texture (some
// 20000 square pixels and more on screen) change it. Geometry wholly outside
// the window is left out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/camera_math.hpp"
#include "platform/keys.hpp"
#include "core/values.hpp"

namespace platform {

// ---- Window -----------------------------------------------------------------

// Opens the window (4x multisampling, resizable, no key repeat) with the given
// size in pixels and title. No key closes it; only the close button does.
// A GL driver that rasterises on the CPU gets no multisampling: there it
// would cost most of a core. Throws Error("NoDisplay") when there is no
// display to open a window on.
void init_window(int width, int height, std::string_view title);
// True once the window exists (init_window has run and close_window has not).
bool is_window_ready();
// Closes the window. The game never needs it; tools and tests do.
void close_window();
// True once the user asked the window to close (its close button).
bool window_should_close();
// Size of the desktop mode of the monitor, in pixels.
int get_monitor_width();
int get_monitor_height();
// Resizes the window's drawing area to width by height pixels.
void set_window_size(int width, int height);
// Frames per second that end_drawing paces to by sleeping (0 = no pacing).
void set_target_fps(int fps);
// Current drawing size of the window, in pixels.
int get_screen_width();
int get_screen_height();

// ---- Frame ------------------------------------------------------------------

// Starts a frame: no 2D mode is active afterwards.
void begin_drawing();
// Fills the whole window with the colour.
void clear_background(Color color);
// Hands what has been drawn so far to the graphics driver without waiting
// for it. Mesa's CPU rasteriser then fills those pixels on its own threads
// while the caller goes on, e.g. with the simulation step; the frame ends no
// later for it. Costs a draw call when more is drawn after it.
void submit_drawing();
// Ends the frame: draws the batch, saves a screenshot when F12 went down this
// frame, shows the frame, sleeps to the target rate and polls input for the
// next frame.
void end_drawing();
// Saves what has been drawn so far in this frame as a PNG file at path.
// Throws Error("WriteFailed") when the file cannot be written.
void take_screenshot(const std::string& path);
// Next free "screenshotNNN.png" name in the working directory (000, 001, ...).
std::string next_screenshot_name();

// Pixels of what has been drawn so far in this frame, top row first.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
    // The pixel at (x, y); a point outside the window gives a zero colour.
    Color at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
ScreenPixels read_screen_pixels();
// Draw calls issued by the last finished frame (the batching's measure).
int get_draw_call_count();

// ---- Input (sampled once a frame, in end_drawing) ----------------------------

// The key (a code from keys.hpp) went down during the last frame. A key tapped
// and let go within one frame is both pressed and released in that frame.
bool is_key_pressed(int key);
// The key is held now.
bool is_key_down(int key);
// The key went up during the last frame.
bool is_key_released(int key);
// The same three for mouse buttons (MOUSE_BUTTON_LEFT 0, MOUSE_BUTTON_RIGHT 1).
bool is_mouse_button_pressed(int button);
bool is_mouse_button_down(int button);
bool is_mouse_button_released(int button);
// The mouse position in window pixels.
Vector2 get_mouse_position();

// ---- 2D camera --------------------------------------------------------------

// Shapes, textures and text drawn until end_mode_2d are in world units seen
// through the camera (see camera_math.hpp for the transform).
void begin_mode_2d(const Camera2D& camera);
void end_mode_2d();
// Screen pixels per current unit: the size of the active camera's zoom, or 1
// outside a 2D mode. Widths meant to look the same at any zoom divide by it.
float current_zoom();

// ---- Shapes -----------------------------------------------------------------

// A line one screen pixel wide, whatever the camera's zoom.
void draw_line_v(Vector2 start, Vector2 end, Color color);
// A line of the given thickness (in current units), with square-cut ends.
void draw_line_ex(Vector2 start, Vector2 end, float thickness, Color color);
// A filled triangle; the order of the corners does not matter.
void draw_triangle(Vector2 v1, Vector2 v2, Vector2 v3, Color color);
// A filled axis-aligned rectangle.
void draw_rectangle_rec(Rectangle rect, Color color);
// The outline of a rectangle; the band of the given thickness lies inside it.
void draw_rectangle_lines_ex(Rectangle rect, float thickness, Color color);
// A filled rectangle of rect's size whose point `origin` (relative to its top
// left corner) sits at (rect.x, rect.y), turned about that point by rotation
// degrees clockwise.
void draw_rectangle_pro(Rectangle rect, Vector2 origin, float rotation, Color color);
// A filled circle.
void draw_circle_v(Vector2 center, float radius, Color color);
// A circle's outline, one screen pixel wide.
void draw_circle_lines_v(Vector2 center, float radius, Color color);
// A filled pie slice from start_angle to end_angle (degrees, clockwise on
// screen; the smaller angle is the start). Equal angles draw nothing; the span
// is at most 360; segments <= 0 picks enough segments for the radius on screen.
void draw_circle_sector(Vector2 center, float radius, float start_angle, float end_angle,
                        int segments, Color color);
// The part of an annulus between the two radii and the two angles (as for
// draw_circle_sector), radii in either order. An inner radius of 0 or less
// draws a filled sector.
void draw_ring(Vector2 center, float inner_radius, float outer_radius, float start_angle,
               float end_angle, int segments, Color color);

// ---- Textures ---------------------------------------------------------------

// A GPU texture handle. Textures live until the process ends; copying the
// handle copies no pixels. A default handle draws nothing.
struct Texture {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
};

// Decodes PNG bytes into a texture. Throws Error("InvalidImage") when the
// bytes are not a PNG image that can be decoded.
Texture load_texture_from_png(std::span<const std::uint8_t> png_bytes);
// Draws the source rectangle of the texture (in texture pixels; a negative
// width mirrors left to right, a negative height top to bottom) into dest.
// origin is relative to dest's top-left corner and is placed at (dest.x,
// dest.y); the quad turns about it by rotation degrees clockwise; tint
// multiplies every texel.
void draw_texture_pro(Texture texture, Rectangle source, Rectangle dest, Vector2 origin,
                      float rotation, Color tint);

// ---- Fonts and text -----------------------------------------------------------

// A font rasterised at one pixel size (the 95 printable ASCII characters).
// Fonts live until the process ends. A default handle draws nothing.
struct Font {
    std::uint32_t id = 0;
    int size = 0;  // the pixel size it was loaded at
};

// Rasterises TrueType bytes at a pixel size: a line of text is `size` pixels
// high. The bytes are copied. Throws Error("InvalidFont") when they are not a
// font that can be read.
Font load_font_from_ttf(std::span<const std::uint8_t> ttf_bytes, int size);
// Draws text with its top-left corner at position. font_size scales the font;
// each glyph is followed by its advance plus spacing pixels; '\n' starts a new
// line font_size pixels lower. Bytes outside printable ASCII show as '?'.
// The text ends at its end or at its first zero byte.
void draw_text_ex(Font font, std::string_view text, Vector2 position, float font_size,
                  float spacing, Color tint);
// Size of the text as draw_text_ex lays it out: the widest line's width
// (advances plus spacing between glyphs, none after the last) and font_size
// times the number of lines.
Vector2 measure_text_ex(Font font, std::string_view text, float font_size, float spacing);
// Advance of one character at font_size, without spacing.
float glyph_advance(Font font, char character, float font_size);

// ---- Audio ------------------------------------------------------------------

// Opens the default sound device once and plays nothing. A machine without
// sound goes on without it.
void init_audio_device();

}  // namespace platform
