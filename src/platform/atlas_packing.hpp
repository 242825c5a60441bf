// Where each picture goes in the one texture the pictures share: rectangles
// placed as low as they fit along a skyline, then as far left. Free of the
// graphics library so it can be checked without a display.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

struct AtlasPlace {
    int x = 0;
    int y = 0;
};

class SkylinePacker {
public:
    SkylinePacker(int width, int height) : width_(width), height_(height), skyline_{{0, 0, width}} {}

    // The top-left corner of a free w by h place, now taken; none when no
    // place is left for it.
    std::optional<AtlasPlace> place(int w, int h) {
        if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
        std::optional<AtlasPlace> best;
        for (std::size_t i = 0; i < skyline_.size(); ++i) {
            const int x = skyline_[i].x;
            if (x + w > width_) break;
            // The rectangle rests on the highest segment under its width.
            int y = 0;
            for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < x + w; ++j) {
                y = std::max(y, skyline_[j].y);
            }
            if (y + h > height_) continue;
            if (!best || y < best->y) best = AtlasPlace{x, y};
        }
        if (best) raise(best->x, best->y + h, w);
        return best;
    }

private:
    struct Segment {
        int x;
        int y;  // the free space starts here, going down
        int width;
    };

    // The skyline over x .. x + w becomes y.
    void raise(int x, int y, int w) {
        std::vector<Segment> next;
        next.reserve(skyline_.size() + 2);
        for (const Segment& s : skyline_) {
            const int end = s.x + s.width;
            if (end <= x || s.x >= x + w) {
                next.push_back(s);
                continue;
            }
            if (s.x < x) next.push_back({s.x, s.y, x - s.x});
            if (s.x <= x) next.push_back({x, y, w});
            if (end > x + w) next.push_back({x + w, s.y, end - (x + w)});
        }
        // Neighbours of one height become one segment.
        skyline_.clear();
        for (const Segment& s : next) {
            if (!skyline_.empty() && skyline_.back().y == s.y) {
                skyline_.back().width += s.width;
            } else {
                skyline_.push_back(s);
            }
        }
    }

    int width_;
    int height_;
    std::vector<Segment> skyline_;
};

}  // namespace platform
