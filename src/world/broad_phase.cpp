#include "world/broad_phase.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/world.hpp"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// One rounding of a single-precision operation.
constexpr double U = 1.0 / 16777216.0;
// The rounding a crossing test can pile up on one segment is a few U times
// its coordinates (and times its slope for y read off its line); this allows
// for 32 U.
constexpr double SLACK = 32.0 * U;
// Keeps subnormal and zero-sized cases from having no margin at all.
constexpr double TINY = 1e-6;
// Coordinates beyond this are left to the plain search: the single-precision
// arithmetic on them overflows.
constexpr double HUGE_COORD = 1e30;

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

ReachBox unbounded() { return {-INF, INF, -INF, INF}; }

// How far a computed crossing can stray from a segment: in x by rounding
// alone, in y also by the rounding of the intercept of its line.
void segment_pads(Vector2 a, Vector2 b, double& sx, double& sy) {
    double ax = std::fabs(double(a.x)), bx = std::fabs(double(b.x));
    double ay = std::fabs(double(a.y)), by = std::fabs(double(b.y));
    double x = std::max(ax, bx), y = std::max(ay, by);
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    // A vertical segment's y is never read off its own line.
    double m = dx == 0.0f ? 0.0 : std::fabs(double(dy) / double(dx));
    sx = SLACK * x + TINY;
    sy = SLACK * (m * x + y) + TINY;
}

}  // namespace

ReachBox segment_reach(Vector2 a, Vector2 b) {
    if (!finite(a) || !finite(b)) return unbounded();
    if (std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) > HUGE_COORD) {
        return unbounded();
    }
    double sx, sy;
    segment_pads(a, b, sx, sy);
    return {std::min(a.x, b.x) - sx, std::max(a.x, b.x) + sx, std::min(a.y, b.y) - sy,
            std::max(a.y, b.y) + sy};
}

ReachBox swept_reach(Vector2 p, Vector2 e, double ext_min, double ext_max, double mx, double my) {
    if (!finite(p) || !finite(e) || !std::isfinite(ext_min) || !std::isfinite(ext_max) ||
        !std::isfinite(mx) || !std::isfinite(my)) {
        return unbounded();
    }
    double ext = std::max(std::fabs(ext_min), std::fabs(ext_max));
    double far_x = std::max(std::fabs(double(p.x)), std::fabs(double(e.x))) + mx + ext;
    double far_y = std::max(std::fabs(double(p.y)), std::fabs(double(e.y))) + my + ext;
    if (far_x > HUGE_COORD || far_y > HUGE_COORD) return unbounded();
    // The shifted and extended end is rounded: allow for it.
    double rx = SLACK * far_x + TINY, ry = SLACK * far_y + TINY;
    ReachBox r{std::min(double(p.x), e.x - mx) - ext - rx, std::max(double(p.x), e.x + mx) + ext + rx,
               std::min(double(p.y), e.y - my) - ext - ry, std::max(double(p.y), e.y + my) + ext + ry};

    // The steepest slope any of these paths can have. The extension runs
    // along the path, so it keeps the slope; only the shift and the rounding
    // of the shifted end can make the path steeper.
    double dx = std::fabs(double(e.x) - double(p.x));
    double dy = std::fabs(double(e.y) - double(p.y));
    double m;
    if (mx == 0.0 && e.x == p.x && ext_min >= 0.0) {
        m = 0.0;  // exactly vertical, or no path at all: no line is read off it
    } else if (ext_min < 0.0) {
        m = INF;  // a path shortened toward its start can come out at any slope
    } else {
        double den = (dx - mx - U * (std::fabs(double(e.x)) + mx)) * (1.0 - U);
        double num = (dy + my + U * (std::fabs(double(e.y)) + my) + ext) * (1.0 + 8.0 * U) +
                     4.0 * U * far_y;
        m = den > 0.0 ? num / den : INF;
    }
    double x = std::max(std::fabs(r.x0), std::fabs(r.x1));
    double y = std::max(std::fabs(r.y0), std::fabs(r.y1));
    double sx = SLACK * x + TINY;
    double sy = std::isinf(m) ? INF : SLACK * (m * x + y) + TINY;
    return {r.x0 - sx, r.x1 + sx, r.y0 - sy, r.y1 + sy};
}

bool reaches_overlap(const ReachBox& a, const ReachBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool sweep_may_touch(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b) {
    // Without a margin the contact distance along the path is the radius.
    if (!std::isfinite(radius)) return true;
    return reaches_overlap(swept_reach(p, q, radius, radius, 0.0, 0.0), segment_reach(a, b));
}

// ---------------------------------------------------------------------------
// The grid.

static constexpr int MAX_CELLS_PER_SIDE = 256;

int WallGrid::column_of(double x) const {
    double c = std::floor((x - x0_) / cell_);
    if (!(c >= 0.0)) return 0;  // also NaN: the caller widens, never narrows
    if (c >= double(nx_ - 1)) return nx_ - 1;
    return static_cast<int>(c);
}

int WallGrid::row_of(double y) const {
    double r = std::floor((y - y0_) / cell_);
    if (!(r >= 0.0)) return 0;
    if (r >= double(ny_ - 1)) return ny_ - 1;
    return static_cast<int>(r);
}

// Visits, column by column, every cell that the segment's reach touches.
template <class Visit>
void WallGrid::walk_segment(Vector2 a, Vector2 b, Visit&& visit) const {
    double sx, sy;
    segment_pads(a, b, sx, sy);
    double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    int c0 = column_of(std::min(ax, bx) - sx);
    int c1 = column_of(std::max(ax, bx) + sx);
    if (std::isnan(std::min(ax, bx) - sx) || std::isnan(std::max(ax, bx) + sx)) {
        c0 = 0;
        c1 = nx_ - 1;
    }
    for (int c = c0; c <= c1; ++c) {
        // The part of the segment whose reach can fall into this column; the
        // edge columns also hold everything beyond the grid.
        double edge = 1e-9 * (std::fabs(x0_) + cell_ * nx_);
        double lo = c == 0 ? -INF : x0_ + c * cell_ - sx - edge;
        double hi = c == nx_ - 1 ? INF : x0_ + (c + 1) * cell_ + sx + edge;
        double ylo, yhi;
        if (ax == bx || std::isinf(sy)) {
            ylo = std::min(ay, by);
            yhi = std::max(ay, by);
        } else {
            double t0 = std::clamp((lo - ax) / (bx - ax), 0.0, 1.0);
            double t1 = std::clamp((hi - ax) / (bx - ax), 0.0, 1.0);
            if (std::isnan(t0)) t0 = 0.0;
            if (std::isnan(t1)) t1 = 1.0;
            double y0 = ay + t0 * (by - ay), y1 = ay + t1 * (by - ay);
            ylo = std::min(y0, y1);
            yhi = std::max(y0, y1);
        }
        double pad = sy + 1e-9 * (std::fabs(ylo) + std::fabs(yhi) + cell_);
        int r0 = std::isinf(sy) ? 0 : row_of(ylo - pad);
        int r1 = std::isinf(sy) ? ny_ - 1 : row_of(yhi + pad);
        visit(c, r0, r1);
    }
}

void WallGrid::begin_pass(const World& world) {
    active_ = false;
    if (!enabled) return;
    data_ = world.entities.data();
    size_ = world.entities.size();
    dt_ = compute_time_step(world);

    wall_entity_.clear();
    for (std::size_t i = 0; i < world.entities.size(); ++i) {
        if (kind_tag(world.entities[i]) == EntityKind::Tag::wall) {
            wall_entity_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    std::size_t count = wall_entity_.size();
    words_ = (count + 63) / 64;

    // Where each wall can be tested during the pass: a moving wall is
    // searched before and after its own motion step, by moves (against its
    // ends moved back by this frame's shift) and by beams (against its ends).
    struct Ends {
        Vector2 a, b;
    };
    auto tested = [&](const Entity& e, Ends out[4]) {
        const auto& w = kind_as<Wall>(e);
        Vector2 off = wall_step(e, dt_);
        Vector2 a1 = w.a, b1 = w.b;
        moved_wall_ends(w, off, a1, b1);
        out[0] = {vec_sub(w.a, off), vec_sub(w.b, off)};
        out[1] = {vec_sub(a1, off), vec_sub(b1, off)};
        out[2] = {w.a, w.b};
        out[3] = {a1, b1};
        return off;
    };

    reach_.assign(count, ReachBox{});
    move_x_ = move_y_ = 0.0;
    any_moving_ = false;
    double gx0 = INF, gx1 = -INF, gy0 = INF, gy1 = -INF;
    moving_flag_.assign(count, 0);
    for (std::size_t w = 0; w < count; ++w) {
        Ends ends[4];
        Vector2 off = tested(world.entities[wall_entity_[w]], ends);
        if (off.x != 0.0f || off.y != 0.0f) {
            moving_flag_[w] = 1;
            any_moving_ = true;
            move_x_ = std::max(move_x_, std::fabs(double(off.x)));
            move_y_ = std::max(move_y_, std::fabs(double(off.y)));
        }
        ReachBox r = segment_reach(ends[0].a, ends[0].b);
        for (int k = 1; k < 4; ++k) {
            ReachBox s = segment_reach(ends[k].a, ends[k].b);
            r = {std::min(r.x0, s.x0), std::max(r.x1, s.x1), std::min(r.y0, s.y0), std::max(r.y1, s.y1)};
        }
        reach_[w] = r;
        if (std::isfinite(r.x0) && std::isfinite(r.x1)) {
            gx0 = std::min(gx0, r.x0);
            gx1 = std::max(gx1, r.x1);
            if (std::isfinite(r.y0) && std::isfinite(r.y1)) {
                gy0 = std::min(gy0, r.y0);
                gy1 = std::max(gy1, r.y1);
            }
        }
    }

    // About eight cells per wall, square, over the walls' extent.
    if (!(gx0 <= gx1)) gx0 = gx1 = 0.0;
    if (!(gy0 <= gy1)) gy0 = gy1 = 0.0;
    double wx = gx1 - gx0, wy = gy1 - gy0;
    double cells = std::clamp(8.0 * double(count), 16.0, double(MAX_CELLS_PER_SIDE) * 64.0);
    double cell = std::sqrt(wx * wy / cells);
    cell = std::max(cell, std::max(wx, wy) / MAX_CELLS_PER_SIDE);
    if (!(cell > 0.0) || !std::isfinite(cell)) cell = 1.0;
    cell_ = cell;
    x0_ = gx0;
    y0_ = gy0;
    auto side = [](double n) {
        // Clamped before the conversion: a count that is no number or too
        // large has no int.
        n = std::ceil(n);
        if (!(n >= 1.0)) return 1;
        if (n >= double(MAX_CELLS_PER_SIDE)) return MAX_CELLS_PER_SIDE;
        return static_cast<int>(n);
    };
    nx_ = side(wx / cell);
    ny_ = side(wy / cell);

    std::size_t layer = std::size_t(nx_) * std::size_t(ny_) * words_;
    still_.assign(layer, 0);
    moving_.assign(any_moving_ ? layer : 0, 0);
    always_.assign(words_, 0);
    scratch_.assign(words_, 0);

    for (std::size_t w = 0; w < count; ++w) {
        std::uint64_t bit = std::uint64_t{1} << (w % 64);
        std::size_t word = w / 64;
        const ReachBox& r = reach_[w];
        if (!std::isfinite(r.x0) || !std::isfinite(r.x1)) {
            always_[word] |= bit;
            continue;
        }
        std::vector<std::uint64_t>& cellsv = moving_flag_[w] ? moving_ : still_;
        Ends ends[4];
        tested(world.entities[wall_entity_[w]], ends);
        int distinct = moving_flag_[w] ? 4 : 1;
        for (int k = 0; k < distinct; ++k) {
            walk_segment(ends[k].a, ends[k].b, [&](int c, int r0, int r1) {
                for (int row = r0; row <= r1; ++row) {
                    cellsv[(std::size_t(row) * nx_ + c) * words_ + word] |= bit;
                }
            });
        }
    }
    active_ = true;
}

bool WallGrid::usable(const World& world, float dt) const {
    return enabled && active_ && world.entities.data() == data_ && world.entities.size() == size_ &&
           dt == dt_;
}

void WallGrid::clear_scratch() const { std::fill(scratch_.begin(), scratch_.end(), 0); }

void WallGrid::or_cells(const std::vector<std::uint64_t>& layer, int c, int r0, int r1) const {
    for (int row = r0; row <= r1; ++row) {
        const std::uint64_t* cell = &layer[(std::size_t(row) * nx_ + c) * words_];
        for (std::size_t k = 0; k < words_; ++k) scratch_[k] |= cell[k];
    }
}

void WallGrid::or_box(const std::vector<std::uint64_t>& layer, const ReachBox& box) const {
    int c0 = std::isnan(box.x0) ? 0 : column_of(box.x0);
    int c1 = std::isnan(box.x1) ? nx_ - 1 : column_of(box.x1);
    int r0 = std::isnan(box.y0) ? 0 : row_of(box.y0);
    int r1 = std::isnan(box.y1) ? ny_ - 1 : row_of(box.y1);
    for (int c = c0; c <= c1; ++c) or_cells(layer, c, r0, r1);
}

void WallGrid::query_path(Vector2 p, Vector2 e, double ext_min, double ext_max) const {
    if (words_ == 0) return;
    std::copy(always_.begin(), always_.end(), scratch_.begin());
    // Still walls are searched along the path itself; moving walls along the
    // path shifted by their motion of this frame.
    or_box(still_, swept_reach(p, e, ext_min, ext_max, 0.0, 0.0));
    if (any_moving_) or_box(moving_, swept_reach(p, e, ext_min, ext_max, move_x_, move_y_));
}

void WallGrid::query_segment(Vector2 a, Vector2 b) const {
    if (words_ == 0) return;
    std::copy(always_.begin(), always_.end(), scratch_.begin());
    if (!finite(a) || !finite(b) ||
        std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) > HUGE_COORD) {
        or_box(still_, unbounded());
        if (any_moving_) or_box(moving_, unbounded());
        return;
    }
    walk_segment(a, b, [&](int c, int r0, int r1) {
        or_cells(still_, c, r0, r1);
        if (any_moving_) or_cells(moving_, c, r0, r1);
    });
}

std::size_t WallGrid::next(std::size_t from) const {
    std::size_t count = wall_entity_.size();
    if (from >= count) return npos;
    std::size_t word = from / 64;
    std::uint64_t bits = scratch_[word] & (~std::uint64_t{0} << (from % 64));
    for (;;) {
        if (bits) {
            std::size_t w = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            return w < count ? w : npos;
        }
        if (++word >= words_) return npos;
        bits = scratch_[word];
    }
}

WallPassScope::WallPassScope(World& world) : world_(world) { world_.wall_grid.begin_pass(world_); }

WallPassScope::~WallPassScope() { world_.wall_grid.end_pass(); }
