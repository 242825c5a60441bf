// The window, the frame cycle, pacing and screenshots.
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <dlfcn.h>
#endif
#include <filesystem>
#include <string>

#include "core/error.hpp"
#include "platform/internal.hpp"

namespace platform {

namespace {

// The window size is unsigned in the library: a zero or negative request
// (a monitor smaller than the margin the shell leaves) must not wrap to a
// giant window.
unsigned window_dimension(int value) { return static_cast<unsigned>(std::max(value, 1)); }

void fit_view_to_window() {
    sf::RenderWindow& w = detail::window();
    const sf::Vector2u size = w.getSize();
    w.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(size.x),
                                     static_cast<float>(size.y))));
    detail::state().screen_w = static_cast<float>(size.x);
    detail::state().screen_h = static_cast<float>(size.y);
}

// A GL driver that rasterises on the CPU emulates multisampling at great
// cost: at 1500x1000 it alone takes most of a core even on an idle menu.
// There the smoothing of edges is not worth it, and the window goes without.
bool software_renderer() {
    sf::Context probe;  // a hidden context, enough to ask the driver its name
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (std::strstr(name, soft)) {
            std::printf("INFO: renderer %s rasterises on the CPU: multisampling off\n", name);
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

// The library stops the whole program when it finds no display. Ask the
// display server first, so that a machine without one gets a clear error.
// The connection that asks stays open until the window has its own: a server
// that resets when its last client leaves (a plain `xvfb-run`) would
// otherwise reset in the gap, and the window library, finding it mid-reset,
// aborts the program. The X library is the one the window library loads
// anyway; it is reached at run time so the build needs none of its headers.
class DisplayHold {
public:
    DisplayHold() {
#if defined(__linux__)
        x11_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!x11_) return;  // not an X11 system: leave it to the library
        using OpenDisplay = void* (*)(const char*);
        const auto open_display = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        close_display_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        if (!open_display || !close_display_) return;
        checked_ = true;
        display_ = open_display(nullptr);
#endif
    }
    ~DisplayHold() {
#if defined(__linux__)
        if (display_) close_display_(display_);
        if (x11_) dlclose(x11_);
#endif
    }
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

    // False only when the X library answered that there is no display.
    bool reachable() const { return !checked_ || display_ != nullptr; }

private:
    using CloseDisplay = int (*)(void*);
    void* x11_ = nullptr;
    CloseDisplay close_display_ = nullptr;
    void* display_ = nullptr;
    bool checked_ = false;
};

// Frame timings for the benchmarks, only when TETHRANE_FRAME_LOG names a
// file: one line per frame with the milliseconds from begin_drawing until
// the frame's drawing is finished on the GPU (the pacing sleep left out), the
// milliseconds of that until the last draw call was handed over (the
// simulation and the building of the batch), and the draw calls it took.
struct FrameLog {
    std::FILE* file = nullptr;
    std::chrono::steady_clock::time_point start;
};

FrameLog& frame_log() {
    static FrameLog log = [] {
        FrameLog opened;
        if (const char* path = std::getenv("TETHRANE_FRAME_LOG"); path && *path) opened.file = std::fopen(path, "w");
        return opened;
    }();
    return log;
}

void log_frame_time(int draw_calls) {
    FrameLog& log = frame_log();
    if (!log.file) return;
    const std::chrono::duration<double, std::milli> handed = std::chrono::steady_clock::now() - log.start;
    glFinish();  // the rasteriser's share of the frame counts too
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - log.start;
    std::fprintf(log.file, "%.3f %.3f %d\n", took.count(), handed.count(), draw_calls);
    std::fflush(log.file);
}

}  // namespace

void init_window(int width, int height, std::string_view title) {
    detail::State& s = detail::state();
    if (s.window) return;
    // Held until the window below exists; the probe of the renderer opens and
    // closes connections of its own in between.
    const DisplayHold display;
    if (!display.reachable()) throw Error("NoDisplay");
    // Mesa's CPU rasteriser starts a worker per core by default; for frames
    // this small their hand-offs cost more than they save (an idle menu used
    // 11% of a core with eight workers, 7% with two, while a busy frame stays
    // near 12 ms). Four workers fill a crowded room some 3 ms sooner than
    // two, but an idle menu or level then costs 18% of a core against 13%:
    // every player would pay that for what only the busiest rooms gain. A GPU
    // driver ignores the variable, and a value the player set is kept.
    setenv("LP_NUM_THREADS", "2", 0);
    sf::ContextSettings settings;
    settings.antialiasingLevel = software_renderer() ? 0 : 4;
    s.window = std::make_unique<sf::RenderWindow>(
        sf::VideoMode(window_dimension(width), window_dimension(height)),
        sf::String::fromUtf8(title.begin(), title.end()), sf::Style::Default, settings);
    s.window->setKeyRepeatEnabled(false);
    s.close_requested = false;
    fit_view_to_window();
    const sf::Vector2i mouse = sf::Mouse::getPosition(*s.window);
    s.mouse = {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
}

bool is_window_ready() { return detail::state().window != nullptr; }

void close_window() {
    detail::State& s = detail::state();
    if (!s.window) return;
    s.batch.vertices.clear();
    s.batch.texture = nullptr;
    s.window->close();
    s.window.reset();
}

bool window_should_close() {
    const detail::State& s = detail::state();
    return s.close_requested || !s.window;
}

int get_monitor_width() { return static_cast<int>(sf::VideoMode::getDesktopMode().width); }

int get_monitor_height() { return static_cast<int>(sf::VideoMode::getDesktopMode().height); }

void set_window_size(int width, int height) {
    if (!is_window_ready()) return;
    detail::window().setSize({window_dimension(width), window_dimension(height)});
    fit_view_to_window();
}

void set_target_fps(int fps) {
    if (!is_window_ready()) return;
    detail::window().setFramerateLimit(static_cast<unsigned>(std::max(fps, 0)));
}

// Without a window the queries answer 0, so code that lays out a screen can
// run headless in tests.
int get_screen_width() { return is_window_ready() ? static_cast<int>(detail::window().getSize().x) : 0; }

int get_screen_height() { return is_window_ready() ? static_cast<int>(detail::window().getSize().y) : 0; }

void begin_drawing() {
    detail::State& s = detail::state();
    s.camera.reset();
    s.screen_w = static_cast<float>(get_screen_width());
    s.screen_h = static_cast<float>(get_screen_height());
    if (FrameLog& log = frame_log(); log.file) log.start = std::chrono::steady_clock::now();
}

void clear_background(Color color) {
    // Shapes gathered before the clear are wiped by it, as they would be had
    // they been drawn at once.
    detail::state().batch.vertices.clear();
    if (is_window_ready()) detail::window().clear(detail::to_sf(color));
}

void submit_drawing() {
    detail::flush_batch();
    if (is_window_ready()) glFlush();
}

void end_drawing() {
    detail::State& s = detail::state();
    detail::flush_batch();
    if (!s.window) {
        s.camera.reset();
        s.input.begin_frame();
        return;
    }
    log_frame_time(s.batch.draw_calls);
    if (s.input.key_pressed(KEY_F12)) {
        const std::string name = next_screenshot_name();
        try {
            take_screenshot(name);
            std::printf("INFO: screenshot saved: %s\n", name.c_str());
        } catch (const Error& e) {
            std::printf("WARNING: screenshot %s not saved: %s\n", name.c_str(), e.what());
        }
        std::fflush(stdout);
    }
    s.camera.reset();
    s.batch.last_frame_draw_calls = s.batch.draw_calls;
    s.batch.draw_calls = 0;
    s.window->display();  // sleeps to the frame-rate limit
    detail::poll_input();
}

ScreenPixels read_screen_pixels() {
    sf::RenderWindow& w = detail::window();
    detail::flush_batch();
    (void)w.setActive(true);
    const sf::Vector2u size = w.getSize();
    ScreenPixels out;
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA,
                 GL_UNSIGNED_BYTE, raw.data());
    out.pixels.resize(static_cast<std::size_t>(size.x) * size.y);
    // The GPU's rows run bottom to top.
    for (unsigned y = 0; y < size.y; ++y) {
        const std::uint8_t* row = raw.data() + static_cast<std::size_t>(size.y - 1 - y) * size.x * 4;
        for (unsigned x = 0; x < size.x; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            out.pixels[static_cast<std::size_t>(y) * size.x + x] = {p[0], p[1], p[2], 255};
        }
    }
    return out;
}

void take_screenshot(const std::string& path) {
    const ScreenPixels shot = read_screen_pixels();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(shot.pixels.size() * 4);
    for (const Color& c : shot.pixels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    sf::Image image;
    image.create(static_cast<unsigned>(shot.width), static_cast<unsigned>(shot.height), bytes.data());
    if (!image.saveToFile(path)) throw Error("WriteFailed");
}

std::string next_screenshot_name() {
    // Never overwrite an earlier screenshot, from this run or another.
    for (int n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot%03d.png", n);
        std::error_code ec;
        if (!std::filesystem::exists(name, ec) || n == 999999) return name;
    }
}

}  // namespace platform
