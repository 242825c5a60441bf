// A small program that drives the platform layer in a real window, for the
// window tests. Modes:
//   platform_probe pixels FONT.ttf   draw each primitive, check the pixels,
//                                    exit 1 on the first wrong one
//   platform_probe input SECONDS     log key and mouse edges, one line each,
//                                    until the window closes or time is up
//   platform_probe idle SECONDS FONT draw a menu-like frame until time is up
//   platform_probe stress FRAMES FONT  time a busy frame, unpaced
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "core/error.hpp"
#include "platform/platform.hpp"

namespace {

using namespace platform;

// Counts failed checks over the whole run. check adds to it and run_pixels reads it after the last
// check to choose the verdict and the exit code.
int failures = 0;

// Reports a failure and returns normally, so the code after a failed check still runs and must
// cope with the condition being false.
void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
        ++failures;
    }
}

// Compares colours channel by channel and ignores alpha. A difference of 8 still passes: 247
// matches 255, 246 does not. That leaves room for rounding in blending and read-back.
bool near(Color a, Color b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// Reads one pixel in window coordinates, with y growing downwards, and hands the comparison to
// check with both colours in the message.
void expect_pixel(const ScreenPixels& p, int x, int y, Color want, const std::string& what) {
    const Color got = p.at(x, y);
    char where[96];
    // The size argument bounds the write, so text too long for the buffer would be cut rather than
    // run past it.
    std::snprintf(where, sizeof where, " at %d,%d: got (%d,%d,%d) want (%d,%d,%d)", x, y, got.r, got.g, got.b,
                  want.r, want.g, want.b);
    check(near(got, want), what + where);
}

constexpr Color BLUE{0, 0, 255, 255};

// One frame on a black background; returns what it drew.
ScreenPixels frame(const std::function<void()>& draw) {
    begin_drawing();
    clear_background(BLACK);
    draw();
    // The pixels are read while the frame is still open. The read therefore has to include
    // everything draw() has issued so far, even if the platform layer was still collecting it into
    // a batch.
    ScreenPixels pixels = read_screen_pixels();
    end_drawing();
    return pixels;
}

// Leftmost and rightmost columns holding any non-black pixel inside a box.
std::pair<int, int> ink_columns(const ScreenPixels& p, int x0, int y0, int x1, int y1) {
    // Both stay -1 when the box holds no ink. The box is half open: column x1 and row y1 are not
    // looked at.
    int left = -1, right = -1;
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            const Color c = p.at(x, y);
            // The sum has to exceed 60, so a very faint antialiased edge such as (20,20,20) does
            // not count as ink.
            if (c.r + c.g + c.b > 60) {
                if (left < 0) left = x;
                right = x;
                // One lit pixel settles the column. Since x only grows, the last column to get
                // here is the rightmost.
                break;
            }
        }
    }
    return {left, right};
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector and no
// error, so the caller has to test for that or let the loader reject it.
std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The iterators cannot convert to single bytes, so the braces pick the vector's range
    // constructor and not its list constructor.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks the exact edges of filled and outlined rectangles. Position plus size is exclusive: x =
// 10 with width 50 covers columns 10 to 59, and y = 10 with height 30 covers rows 10 to 39.
void check_rectangles() {
    const ScreenPixels p = frame([] {
        draw_rectangle_rec({10, 10, 50, 30}, RED);
        // The 5-pixel band lies inside the rectangle: columns 100 to 104 on the left and rows 45
        // to 49 at the bottom. Columns 99 and 105 in row 30 must stay black.
        draw_rectangle_lines_ex({100, 10, 60, 40}, 5, GREEN);
    });
    expect_pixel(p, 10, 10, RED, "filled rectangle first pixel");
    expect_pixel(p, 59, 39, RED, "filled rectangle last pixel");
    expect_pixel(p, 60, 20, BLACK, "right of filled rectangle");
    expect_pixel(p, 30, 40, BLACK, "below filled rectangle");
    expect_pixel(p, 100, 30, GREEN, "outline left band, outer pixel");
    expect_pixel(p, 104, 30, GREEN, "outline left band, inner pixel");
    expect_pixel(p, 105, 30, BLACK, "inside the outline");
    expect_pixel(p, 99, 30, BLACK, "outline never leaves its rectangle");
    expect_pixel(p, 130, 49, GREEN, "outline bottom band");
    expect_pixel(p, 130, 50, BLACK, "below the outline");
}

void check_lines_and_triangles() {
    const ScreenPixels p = frame([] {
        // A line given at y = 100 must light row 100 alone, so the rows on both sides are checked
        // as well.
        draw_line_v({10, 100}, {110, 100}, WHITE);
        // The thickness is centred on the line: 10 pixels around y = 130 cover rows 125 to 134,
        // which is why 126 and 134 are lit and 137 is not.
        draw_line_ex({10, 130}, {110, 130}, 10, YELLOW);
        // The two triangles have opposite winding and both must be filled, so a renderer that
        // culls one facing fails here. The slanted edge of this one is x + y = 360: (210,110) lies
        // inside, (250,150) outside.
        draw_triangle({200, 100}, {260, 100}, {200, 160}, GREEN);  // clockwise on screen
        draw_triangle({300, 100}, {300, 160}, {360, 100}, RED);    // counter-clockwise
    });
    expect_pixel(p, 50, 100, WHITE, "one-pixel line");
    expect_pixel(p, 50, 99, BLACK, "above one-pixel line");
    expect_pixel(p, 50, 101, BLACK, "below one-pixel line");
    expect_pixel(p, 50, 126, YELLOW, "thick line upper half");
    expect_pixel(p, 50, 134, YELLOW, "thick line lower half");
    expect_pixel(p, 50, 137, BLACK, "beyond thick line");
    expect_pixel(p, 210, 110, GREEN, "clockwise triangle");
    expect_pixel(p, 250, 150, BLACK, "outside clockwise triangle");
    expect_pixel(p, 310, 110, RED, "counter-clockwise triangle");
}

// Pixel at an angle (degrees, clockwise on screen) and distance from a centre.
Vector2 polar(Vector2 c, float degrees, float r) {
    // Because y grows downwards, a growing angle turns clockwise on screen: 45 degrees at distance
    // 45 from (100,100) is about (131.8,131.8), to the lower right.
    const float a = degrees * 3.1415927f / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

void expect_polar(const ScreenPixels& p, Vector2 c, float deg, float r, Color want, const std::string& what) {
    const Vector2 q = polar(c, deg, r);
    // The cast drops the fraction, which picks the pixel containing the point: 131.8 becomes
    // column 131.
    expect_pixel(p, static_cast<int>(q.x), static_cast<int>(q.y), want, what);
}

void check_rings_and_sectors() {
    // The centres are 200 apart and the largest radius is 60, so no shape can reach a sample point
    // that belongs to another.
    const Vector2 a{100, 100}, b{300, 100}, c{500, 100}, d{100, 300}, e{300, 300}, f{500, 300};
    const ScreenPixels p = frame([&] {
        draw_ring(a, 30, 60, 0, 90, 0, ORANGE);
        draw_circle_sector(b, 60, 30, 60, 0, ORANGE);
        // Swapped angles must give the same quarter as 0 to 90, not the remaining 270 degrees. The
        // samples at 45 and 225 degrees tell the two apart.
        draw_circle_sector(c, 60, 90, 0, 0, ORANGE);     // reversed angles
        draw_ring(d, 0, 60, 180, 270, 0, ORANGE);        // inner radius 0: a filled sector
        draw_circle_sector(e, 60, 45, 45, 0, ORANGE);    // equal angles
        // From -90 to 630 is 720 degrees, two full turns. The result must be one whole ring, with
        // no gap or empty shape from reducing the angles.
        draw_ring(f, 30, 60, -90, 630, 0, ORANGE);       // more than a turn
    });
    // Distance 45 is the middle of the band between radii 30 and 60, well away from the
    // antialiased edges. The later samples at 20 and 65 lie on either side of the band.
    expect_polar(p, a, 45, 45, ORANGE, "ring 0..90 fills the lower-right quadrant");
    expect_polar(p, a, 135, 45, BLACK, "ring 0..90 leaves the lower-left quadrant");
    expect_polar(p, a, -45, 45, BLACK, "ring 0..90 leaves the upper-right quadrant");
    expect_polar(p, a, 45, 20, BLACK, "ring leaves its hole");
    expect_polar(p, a, 45, 65, BLACK, "ring ends at its outer radius");
    expect_polar(p, b, 45, 40, ORANGE, "sector 30..60 at 45 degrees");
    expect_polar(p, b, 20, 40, BLACK, "sector 30..60 at 20 degrees");
    expect_polar(p, b, 70, 40, BLACK, "sector 30..60 at 70 degrees");
    expect_polar(p, c, 45, 40, ORANGE, "sector 90..0 as 0..90");
    expect_polar(p, c, 225, 40, BLACK, "sector 90..0 stays one quadrant");
    expect_polar(p, d, 225, 5, ORANGE, "ring with inner radius 0 fills to the centre");
    expect_polar(p, e, 45, 30, BLACK, "equal angles draw nothing");
    // Adding 45 puts one sample in the middle of each quadrant: 45, 135, 225 and 315 degrees.
    for (float deg : {0.0f, 90.0f, 180.0f, 270.0f}) {
        expect_polar(p, f, deg + 45, 45, ORANGE, "ring of more than a turn is whole");
    }
}

void check_rotated_rectangle() {
    // The origin (0,10), the middle of the left edge, is pinned at (300,200) and the rectangle
    // turns about it. Unturned it would cover x 300 to 400 and y 190 to 210; turned clockwise it
    // covers x 290 to 310 and y 200 to 300.
    const ScreenPixels p = frame([] { draw_rectangle_pro({300, 200, 100, 20}, {0, 10}, 90, PURPLE); });
    expect_pixel(p, 300, 280, PURPLE, "rectangle turned 90 degrees points down");
    expect_pixel(p, 350, 205, BLACK, "no part left where it was unturned");
    expect_pixel(p, 300, 150, BLACK, "turned clockwise, not counter-clockwise");
}

void check_camera() {
    // In order: the window point the target appears at, the world target, the rotation in degrees
    // and the zoom.
    const Camera2D camera{{300, 200}, {50, 50}, 90, 2};
    const ScreenPixels p = frame([&] {
        begin_mode_2d(camera);
        draw_rectangle_rec({50, 50, 20, 5}, GREEN);  // 40 x 10 pixels, turned to 10 x 40
        draw_line_v({0, 150}, {100, 150}, WHITE);    // still one pixel at zoom 2
        end_mode_2d();
        draw_rectangle_rec({0, 0, 4, 4}, RED);       // back in window pixels
    });
    // Worked through: minus the target gives (10,2.5), zoom 2 makes it (20,5), the 90-degree
    // clockwise turn makes it (-5,20), and adding (300,200) gives (295,220).
    const Vector2 centre = get_world_to_screen_2d({60, 52.5f}, camera);
    check(std::fabs(centre.x - 295) < 0.01f && std::fabs(centre.y - 220) < 0.01f,
          "world (60, 52.5) maps to (295, 220)");
    expect_pixel(p, 295, 220, GREEN, "rectangle through the camera");
    // Without the turn the rectangle would cover x 300 to 340 and y 200 to 210, including this
    // point.
    expect_pixel(p, 320, 205, BLACK, "camera turned the rectangle");
    expect_pixel(p, 2, 2, RED, "end_mode_2d returns to window pixels");
    // World y = 150 is 100 units below the target: 200 pixels left after the turn.
    const Vector2 line = get_world_to_screen_2d({50, 150}, camera);
    int lit = 0;
    for (int x = static_cast<int>(line.x) - 5; x <= static_cast<int>(line.x) + 5; ++x) {
        if (near(p.at(x, static_cast<int>(line.y)), WHITE)) ++lit;
    }
    // A line whose thickness was scaled by the zoom would light two columns. The exact count also
    // catches a line that vanished or was smeared over its neighbours.
    check(lit == 1, "one-pixel line under zoom 2 is one pixel wide, got " + std::to_string(lit));
}

// Draws a known picture, saves it as a PNG and loads it back, so saving and decoding are checked
// together. The file stays in the folder because check_sprites_batch_with_shapes loads it again.
void check_textures(const std::filesystem::path& folder) {
    // Quadrants: top-left red, top-right blue, bottom-left green, bottom-right white.
    const std::string path = (folder / "quadrants.png").string();
    begin_drawing();
    clear_background(BLACK);
    draw_rectangle_rec({0, 0, 20, 20}, RED);
    draw_rectangle_rec({20, 0, 20, 20}, BLUE);
    draw_rectangle_rec({0, 20, 20, 20}, GREEN);
    draw_rectangle_rec({20, 20, 20, 20}, WHITE);
    // Taken before end_drawing, so the screenshot has to contain the rectangles drawn just above.
    take_screenshot(path);
    end_drawing();

    const Texture t = load_texture_from_png(read_file(path));
    // The screenshot covers the whole window, so the texture has the window's size and the picture
    // fills only its top-left 40 by 40 pixels.
    check(t.width == get_screen_width() && t.height == get_screen_height(), "texture size");
    const ScreenPixels p = frame([&] {
        draw_texture_pro(t, {0, 0, 40, 40}, {100, 100, 40, 40}, {}, 0, WHITE);
        // A negative source width or height flips the picture but still selects the same 40 by 40
        // texels. The destination stays unflipped, so only the colours change places.
        draw_texture_pro(t, {0, 0, -40, 40}, {200, 100, 40, 40}, {}, 0, WHITE);
        draw_texture_pro(t, {0, 0, 40, -40}, {300, 100, 40, 40}, {}, 0, WHITE);
        // The destination is twice the source size. Its origin (40,40) is pinned at (120,220), so
        // the picture covers x 80 to 160 and y 180 to 260 both before and after the quarter turn.
        draw_texture_pro(t, {0, 0, 40, 40}, {120, 220, 80, 80}, {40, 40}, 90, WHITE);
        // Takes only the white quadrant. White multiplied by the tint gives the tint itself, so
        // the result must be plain GREEN.
        draw_texture_pro(t, {20, 20, 20, 20}, {300, 200, 20, 20}, {}, 0, GREEN);
    });
    expect_pixel(p, 110, 110, RED, "plain texture top-left");
    expect_pixel(p, 130, 130, WHITE, "plain texture bottom-right");
    expect_pixel(p, 210, 110, BLUE, "negative source width mirrors left to right");
    expect_pixel(p, 230, 110, RED, "negative source width mirrors left to right");
    expect_pixel(p, 210, 130, WHITE, "mirroring keeps rows");
    expect_pixel(p, 310, 110, GREEN, "negative source height mirrors top to bottom");
    expect_pixel(p, 310, 130, RED, "negative source height mirrors top to bottom");
    // Turned 90 degrees about its centre (origin = half its size, at 120, 220):
    // the top-left quadrant moves to the top-right.
    expect_pixel(p, 140, 200, RED, "texture turned clockwise about its origin");
    // The centre of the bottom-left quadrant is (-20,20) from the origin. The clockwise turn maps
    // that to (-20,-20), which is (100,200) in the window.
    expect_pixel(p, 100, 200, GREEN, "texture turned clockwise about its origin");
    expect_pixel(p, 310, 210, GREEN, "tint multiplies the texels");

    const std::vector<std::uint8_t> not_png{'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'};
    std::vector<std::uint8_t> truncated = read_file(path);
    // Forty bytes keep the 8-byte PNG signature and the 25-byte header chunk, then stop inside the
    // next chunk. This input looks valid at first and has to fail later than the others.
    truncated.resize(40);
    for (const auto& bytes : {not_png, truncated, std::vector<std::uint8_t>{}}) {
        try {
            load_texture_from_png(bytes);
            // Reached only if the loader returned normally, which counts as a failure for each of
            // the three inputs.
            check(false, "broken PNG bytes were accepted");
        } catch (const Error& e) {
            check(e.name() == "InvalidImage", "broken PNG gives InvalidImage, got " + std::string(e.name()));
        }
    }
}

// Checks measuring first, then drawing against those measurements, then the font loader's handling
// of broken data and extreme sizes.
void check_text(const std::string& font_path) {
    const std::vector<std::uint8_t> ttf = read_file(font_path);
    check(!ttf.empty(), "font file read");
    const Font font = load_font_from_ttf(ttf, 32);
    check(font.size == 32, "font keeps its size");

    const Vector2 one = measure_text_ex(font, "AB", 32, 0);
    const Vector2 spaced = measure_text_ex(font, "AB", 32, 10);
    check(one.x > 0, "text has width");
    // Spacing goes between glyphs and not after the last one, so two glyphs gain 10 and not 20.
    check(std::fabs(spaced.x - one.x - 10) < 0.01f, "spacing 10 between two glyphs adds 10");
    check(std::fabs(one.x - glyph_advance(font, 'A', 32) - glyph_advance(font, 'B', 32)) < 0.01f,
          "width of two glyphs without spacing is their advances");
    const Vector2 two_lines = measure_text_ex(font, "AB\nA", 32, 2);
    check(two_lines.y > measure_text_ex(font, "AB", 32, 2).y, "two lines are taller than one");
    // Both lines are measured with the same spacing, so the longer one, "AB", must give exactly
    // its own width.
    check(two_lines.x == measure_text_ex(font, "AB", 32, 2).x, "width is the widest line's");
    check(measure_text_ex(font, "AB\0CD", 32, 2).x == measure_text_ex(font, "AB", 32, 2).x,
          "text ends at a zero byte");
    // The same font is measured at twice its loaded size. The height of a single line must equal
    // the requested size exactly, while the width may differ by up to half a pixel.
    const Vector2 doubled = measure_text_ex(font, "AB", 64, 0);
    check(std::fabs(doubled.x - 2 * one.x) < 0.5f && doubled.y == 64, "size 64 measures twice size 32");

    const ScreenPixels p = frame([&] {
        draw_text_ex(font, "HH", {50, 50}, 32, 0, WHITE);
        draw_text_ex(font, "HH", {50, 150}, 32, 20, WHITE);
        draw_text_ex(font, "H\nH", {300, 50}, 32, 2, WHITE);
    });
    // The boxes end before x = 250 to keep out the text at 300, and their rows keep the two
    // samples on the left apart.
    const auto tight = ink_columns(p, 40, 45, 250, 90);
    const auto wide = ink_columns(p, 40, 145, 250, 190);
    check(tight.first >= 50 && tight.second < 50 + static_cast<int>(std::ceil(one.x)) + 1,
          "drawn text stays inside its measured width");
    // Both samples are the same two letters, so subtracting the ink widths cancels the glyph
    // shapes and leaves only the added spacing. One pixel is allowed for rounding.
    check(std::abs((wide.second - wide.first) - (tight.second - tight.first) - 20) <= 1,
          "spacing 20 moves the second glyph 20 pixels");
    int ink_rows_second_line = 0;
    const int h_width = static_cast<int>(std::ceil(glyph_advance(font, 'H', 32)));
    // The first line starts at y = 50 and is 32 high, so the second fills rows 82 to 113. The box
    // is one H wide.
    for (int y = 82; y < 114; ++y) {
        for (int x = 300; x < 300 + h_width; ++x) {
            if (p.at(x, y).r > 100) {
                // Counts rows, not pixels: the break leaves a row at its first bright pixel. Red
                // alone is enough because the text is white.
                ++ink_rows_second_line;
                break;
            }
        }
    }
    check(ink_rows_second_line > 10, "a newline starts a second line 32 pixels lower");

    try {
        load_font_from_ttf(std::vector<std::uint8_t>{1, 2, 3, 4}, 32);
        check(false, "broken font bytes were accepted");
    } catch (const Error& e) {
        check(e.name() == "InvalidFont", "broken font gives InvalidFont");
    }
    // Sizes the zoom can produce must neither throw nor stall.
    const Font huge = load_font_from_ttf(ttf, 5000);
    check(measure_text_ex(huge, "A", 5000, 0).x > 1000, "a huge font measures at its size");
    const Font none = load_font_from_ttf(ttf, 0);
    // There is nothing to compare at size 0, so the returned pixels are dropped. The test is that
    // drawing comes back; an Error here would end the run in main.
    frame([&] { draw_text_ex(none, "A", {0, 0}, 0, 2, WHITE); });
}

// Checks how many draw calls whole frames cost. The count is read after end_drawing, when the last
// batch has been sent too.
void check_batching(const std::string& font_path) {
    const Font font = load_font_from_ttf(read_file(font_path), 24);
    // Many shapes, through two cameras and none: one draw call.
    begin_drawing();
    clear_background(BLACK);
    for (int i = 0; i < 300; ++i) {
        // Each pass uses another rotation. A count of one therefore means that changing the
        // camera, or leaving it, must not end the batch.
        begin_mode_2d({{300, 200}, {0, 0}, static_cast<float>(i), 1});
        draw_ring({0, 0}, 10, 12, 0, 360, 0, RED);
        end_mode_2d();
        draw_line_ex({0, 0}, {100, static_cast<float>(i)}, 2, GREEN);
    }
    end_drawing();
    check(get_draw_call_count() == 1, "300 shapes in one draw call, got " + std::to_string(get_draw_call_count()));
    // Shapes, text, shapes: the texture changes twice.
    begin_drawing();
    clear_background(BLACK);
    draw_circle_v({50, 50}, 20, RED);
    // Both texts use the same font, so they share one batch between the two shape batches: circle,
    // texts, circle makes three.
    draw_text_ex(font, "menu", {10, 10}, 24, 2, WHITE);
    draw_text_ex(font, "more", {10, 40}, 24, 2, WHITE);
    draw_circle_v({90, 50}, 20, RED);
    end_drawing();
    check(get_draw_call_count() == 3, "shapes, text, shapes in three draw calls, got " +
                                          std::to_string(get_draw_call_count()));
}

// Pictures share one texture with the shapes, so sprites and shapes in turn
// (an entity's disc, its sprite, the next one's disc) stay one draw call.
void check_sprites_batch_with_shapes(const std::filesystem::path& folder) {
    // Reads the PNG that check_textures saved, so that check has to run first. Loading it twice
    // gives two separate textures.
    const std::vector<Texture> pictures{load_texture_from_png(read_file((folder / "quadrants.png").string())),
                                        load_texture_from_png(read_file((folder / "quadrants.png").string()))};
    begin_drawing();
    clear_background(BLACK);
    for (int i = 0; i < 50; ++i) {
        draw_circle_v({static_cast<float>(10 * i), 50}, 8, RED);
        // The index alternates between 0 and 1, so neighbouring sprites use different textures and
        // each is followed by a disc. One call for all 100 draws shows that neither switch breaks
        // the batch.
        draw_texture_pro(pictures[static_cast<std::size_t>(i % 2)], {0, 0, 10, 10},
                         {static_cast<float>(10 * i), 80, 10, 10}, {}, 0, WHITE);
    }
    end_drawing();
    check(get_draw_call_count() == 1,
          "shapes and sprites in turn in one draw call, got " + std::to_string(get_draw_call_count()));
}

// Shapes mostly outside the window still show the part inside it.
void check_parts_inside_the_window() {
    const ScreenPixels p = frame([] {
        // The right edge is at x = -400 + 420 = 20, so only a sliver shows and (10,200) lies
        // inside it.
        draw_circle_v({-400, 200}, 420, GREEN);                  // centre far left, edge inside
        draw_line_ex({-100000, 300}, {100000, 300}, 6, YELLOW);  // a beam across the window
        // Below its centre the ring covers y = 0 to 50 at x = 300. The sample at (300,20) is 1020
        // from the centre, between the two radii.
        draw_ring({300, -1000}, 1000, 1050, 0, 180, 0, ORANGE);  // an arc dipping in from above
        // At zoom 0.001 the radius of a million becomes 1000 pixels around (300,200). The farthest
        // window corner is about 361 away, so the disc covers everything.
        begin_mode_2d({{300, 200}, {0, 0}, 30, 0.001f});
        draw_circle_v({0, 0}, 1e6f, {0, 0, 255, 255});            // a huge disc around the view
        end_mode_2d();
        draw_circle_v({900, 200}, 100, RED);                     // wholly outside: nothing
    });
    expect_pixel(p, 10, 200, {0, 0, 255, 255}, "the huge disc covers the window");
    // The frame is drawn again without the huge disc, which hid the other shapes in the first one.
    const ScreenPixels q = frame([] {
        draw_circle_v({-400, 200}, 420, GREEN);
        draw_line_ex({-100000, 300}, {100000, 300}, 6, YELLOW);
        draw_ring({300, -1000}, 1000, 1050, 0, 180, 0, ORANGE);
    });
    expect_pixel(q, 10, 200, GREEN, "the part of an off-window circle inside the window");
    expect_pixel(q, 300, 300, YELLOW, "a beam from far outside");
    expect_pixel(q, 300, 20, ORANGE, "the part of a ring that dips into the window");
    expect_pixel(q, 300, 200, BLACK, "nothing else");
}

// Wide shapes are filled without the atlas, small ones from it: the same
// colour comes out either way, also where a wide shape reaches past the
// window, and only the change between the two costs a draw call.
void check_wide_shapes_fill_alike() {
    const Color see_through{255, 0, 0, 127};
    const ScreenPixels p = frame([&] {
        // Clears a second time, over the black from frame, so that translucent red has a colour to
        // blend with.
        clear_background(BLUE);
        draw_circle_v({60, 60}, 20, see_through);                           // small
        draw_circle_v({420, 200}, 170, see_through);                        // wide
        // The sector points right from x = -100 and reaches x = 200 at y = 330. Its sample at
        // (100,330) is 200 from the centre.
        draw_circle_sector({-100, 330}, 300, -20, 20, 0, see_through);      // wide, reaching past the left edge
        draw_rectangle_rec({100, 10, 8, 8}, see_through);                   // small
        draw_line_ex({-100000, 120}, {100000, 120}, 9, see_through);        // a beam: long but thin
    });
    // The order of drawing sets the count: the small disc, then both wide shapes together, then
    // the square and the beam together. Reordering the draws above would change it.
    check(get_draw_call_count() == 3, "small, wide, small in three draw calls, got " +
                                          std::to_string(get_draw_call_count()));
    // The small disc is the reference for the other four shapes. It should come out as roughly
    // half red and half blue.
    const Color small = p.at(60, 60);
    check(small.r > 100 && small.b > 100, "a translucent disc over blue");
    // Each sample lies where only one shape was drawn. Where two translucent shapes overlap, the
    // blend happens twice and the colours could not match.
    for (const auto& [x, y, what] : {std::tuple{420, 220, "wide disc"}, {100, 330, "wide sector"},
                                     {104, 14, "small square"}, {20, 120, "beam"}}) {
        const Color got = p.at(x, y);
        // Compared exactly and not with near, because even a small difference between the two ways
        // of filling would show as a step in colour.
        check(got.r == small.r && got.g == small.g && got.b == small.b,
              std::string(what) + " has the small disc's colour exactly");
    }
}

void check_window_size() {
    // Holds only on a 1920x1080 screen, so the test has to run on a display of that size.
    check(get_monitor_width() == 1920 && get_monitor_height() == 1080, "monitor is the 1920x1080 screen");
    set_window_size(500, 350);
    // An empty frame runs between asking for the new size and checking it, which gives the window
    // a chance to take the change in.
    frame([] {});
    check(get_screen_width() == 500 && get_screen_height() == 350, "window resized to 500x350");
    // Drawing keeps one unit per pixel after a resize, never stretched.
    const ScreenPixels p = frame([] { draw_rectangle_rec({490, 340, 10, 10}, RED); });
    check(p.width == 500 && p.height == 350, "pixels have the new size");
    expect_pixel(p, 495, 345, RED, "bottom-right corner after a resize");
    expect_pixel(p, 485, 345, BLACK, "no stretching after a resize");
    // Puts the 600x400 size from run_pixels back, with one more frame to let it take effect.
    set_window_size(600, 400);
    frame([] {});
}

// Runs the checks in one window. The order matters: check_textures writes the picture the sprite
// check loads, and the size check comes last because the others use coordinates for 600x400.
int run_pixels(const std::string& font_path) {
    init_window(600, 400, "platform probe");
    set_target_fps(30);
    // The process id keeps runs at the same time from sharing, and deleting, each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("platform_probe_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    check_rectangles();
    check_lines_and_triangles();
    check_rings_and_sectors();
    check_rotated_rectangle();
    check_camera();
    check_textures(folder);
    check_sprites_batch_with_shapes(folder);
    check_text(font_path);
    check_batching(font_path);
    check_parts_inside_the_window();
    check_wide_shapes_fill_alike();
    check_window_size();
    std::filesystem::remove_all(folder);
    close_window();
    std::printf("%s\n", failures == 0 ? "pixels ok" : "pixels FAILED");
    return failures == 0 ? 0 : 1;
}

int run_input(double seconds) {
    init_window(400, 300, "platform probe");
    set_target_fps(30);
    // Time is counted in frames at the paced 30 per second, rounded down: 0.5 seconds gives 15
    // frames. Zero or less gives no frames and goes straight to the last line.
    const int frames = static_cast<int>(seconds * 30);
    for (int f = 0; f < frames && !window_should_close(); ++f) {
        begin_drawing();
        clear_background(BLACK);
        draw_rectangle_rec({20, 20, 100, 100}, GRAY);
        end_drawing();
        // Printed after the first complete frame, so whoever reads the output can wait for this
        // line before sending input.
        if (f == 0) std::printf("ready %dx%d\n", get_screen_width(), get_screen_height());
        // Polls each key code once a frame after end_drawing, so the press and release edges seen
        // here belong to that frame.
        for (int k = 0; k < KEY_CODE_LIMIT; ++k) {
            if (is_key_pressed(k)) std::printf("key pressed %d\n", k);
            if (is_key_released(k)) std::printf("key released %d\n", k);
            // A held key is reported on every fifth frame, about six times a second. The frame of
            // the press itself is left out, so one frame does not log both.
            if (is_key_down(k) && !is_key_pressed(k) && f % 5 == 0) std::printf("key held %d\n", k);
        }
        for (int b = 0; b < MOUSE_BUTTON_LIMIT; ++b) {
            const Vector2 m = get_mouse_position();
            if (is_mouse_button_pressed(b)) std::printf("mouse pressed %d at %.0f,%.0f\n", b, m.x, m.y);
            if (is_mouse_button_released(b)) std::printf("mouse released %d\n", b);
        }
        // Output to a pipe is normally buffered in blocks. Flushing each frame lets a reader see
        // events as they happen.
        std::fflush(stdout);
    }
    // Asks again after the loop, since the loop ends the same way for both reasons.
    std::printf("%s\n", window_should_close() ? "closed" : "timeout");
    return 0;
}

// Keeps a menu-like picture on screen at a steady 30 frames per second and prints nothing. The
// audio device is opened too, although no sound is played.
int run_idle(double seconds, const std::string& font_path) {
    init_window(1500, 1000, "platform probe");
    set_target_fps(30);
    init_audio_device();
    const Font big = load_font_from_ttf(read_file(font_path), 128);
    const Font small = load_font_from_ttf(read_file(font_path), 32);
    const int frames = static_cast<int>(seconds * 30);
    for (int f = 0; f < frames && !window_should_close(); ++f) {
        begin_drawing();
        clear_background(BLACK);
        draw_text_ex(big, "tethrane", {500, 100}, 128, 2, WHITE);
        for (int i = 0; i < 5; ++i) {
            // The five boxes are 60 high and start every 80 pixels, at y = 400, 480, 560, 640 and
            // 720.
            const Rectangle r{600, 400 + 80.0f * i, 300, 60};
            draw_rectangle_rec(r, {0, 0, 0, 127});
            draw_rectangle_lines_ex(r, 1, WHITE);
            draw_text_ex(small, "(N) new game", {r.x + 10, r.y + 14}, 32, 2, WHITE);
        }
        draw_rectangle_lines_ex({0, 0, 1500, 1000}, 3, GRAY);
        end_drawing();
    }
    return 0;
}

// A busy gameplay-like frame, unpaced: 300 rings, 300 thick beams, 300
// circles and 40 lines of text through a turned camera.
int run_stress(int frames, const std::string& font_path) {
    init_window(1500, 1000, "platform probe");
    // Zero turns the pacing off, so the measured time is work and not waiting.
    set_target_fps(0);
    const Font font = load_font_from_ttf(read_file(font_path), 24);
    // The clock starts after the window and the font are ready, so their set-up is not part of the
    // average.
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames && !window_should_close(); ++f) {
        begin_drawing();
        clear_background(BLACK);
        begin_mode_2d({{750, 500}, {0, 0}, static_cast<float>(f), 0.8f});
        for (int i = 0; i < 300; ++i) {
            // Lays the 300 shapes out as 20 columns by 15 rows, 60 units apart: x from -600 to
            // 540, y from -450 to 390. The integer division i / 20 gives the row.
            const Vector2 c{static_cast<float>(i % 20) * 60 - 600, static_cast<float>(i / 20) * 60 - 450};
            draw_ring(c, 20, 22, 0, static_cast<float>(i), 0, ORANGE);
            // Dividing by the zoom of 0.8 gives 3.75 world units, which is 3 pixels on screen. The
            // far end lies a million units away, so each beam also exercises the handling of very
            // long shapes.
            draw_line_ex(c, {c.x + 1000000, c.y + 3}, 3 / 0.8f, RED);
            draw_circle_v(c, 12, GREEN);
        }
        end_mode_2d();
        for (int i = 0; i < 40; ++i) draw_text_ex(font, "press enter to proceed", {10, 24.0f * i}, 24, 2, WHITE);
        end_drawing();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The division relies on main passing at least one frame. The draw call count is the one left
    // by the last frame.
    std::printf("stress frame: %.2f ms on average over %d frames, %d draw calls each\n", ms / frames, frames,
                get_draw_call_count());
    return 0;
}

}  // namespace

// Each mode checks argc before reading its arguments, so an unknown mode or a missing argument
// falls through to the usage text and exit code 2. Failed checks and an Error give 1.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "pixels" && argc > 2) return run_pixels(argv[2]);
        if (mode == "input" && argc > 2) return run_input(std::atof(argv[2]));
        if (mode == "idle" && argc > 3) return run_idle(std::atof(argv[2]), argv[3]);
        // atoi gives 0 for text that is not a number. Raising it to 1 keeps run_stress from
        // dividing by zero.
        if (mode == "stress" && argc > 3) return run_stress(std::max(1, std::atoi(argv[2])), argv[3]);
    } catch (const Error& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: platform_probe pixels FONT | input SECONDS | idle SECONDS FONT | stress FRAMES FONT\n");
    return 2;
}
