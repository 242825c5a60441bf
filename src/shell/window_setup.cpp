#include "shell/window_setup.hpp"

#include <cmath>
#include <cstdint>

#include "platform/platform.hpp"
#include "draw/textures.hpp"

WindowSize fit_window_size(int monitor_width, int monitor_height) {
    // Widened before subtracting: a nonsense monitor size must not wrap.
    const std::int64_t w = static_cast<std::int64_t>(monitor_width) - 100;
    const std::int64_t h = static_cast<std::int64_t>(monitor_height) - 100;
    const float s = std::fmin(std::fmin(static_cast<float>(w) / 1500.0f, 1.0f),
                              static_cast<float>(h) / 1000.0f);
    // A monitor of 100 pixels or less would give a zero or negative window;
    // the window keeps at least one pixel each way instead.
    const auto side = [s](float design) {
        const float scaled = std::trunc(design * s);
        return scaled >= 1.0f ? static_cast<int>(scaled) : 1;
    };
    return {side(1500.0f), side(1000.0f)};
}

void fit_window_to_monitor() {
    const WindowSize size =
        fit_window_size(platform::get_monitor_width(), platform::get_monitor_height());
    platform::set_window_size(size.width, size.height);
}

void init_window() {
    // The platform's window already has 4x multisampling, no exit key and a
    // resizable frame.
    platform::init_window(1500, 1000, "tethrane");
    fit_window_to_monitor();
    platform::set_target_fps(30);
    platform::init_audio_device();
    load_textures();
}
