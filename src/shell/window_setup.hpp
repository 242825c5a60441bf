// Opening the window and everything that must exist before the first frame.
#pragma once

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The 1500 by 1000 window shrunk to leave 100 pixels of the monitor free on
// each axis; it never grows beyond 1500 by 1000.
WindowSize fit_window_size(int monitor_width, int monitor_height);

void fit_window_to_monitor();
// Window, audio, the empty font cache and the textures, in that order.
void init_window();
