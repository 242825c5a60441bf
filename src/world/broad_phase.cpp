#include "world/broad_phase.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The contact test lengthens a path by a distance along it: it scales the
// path by that distance over the path's computed length. When both sides of
// a path are shorter than 2^-60, its squared length lies below the smallest
// normal float and rounds to a whole number of the smallest subnormal's
// steps, so the computed length can be far too short and the lengthening too
// long. A square just under 1.5 steps rounds to one: along an axis the
// lengthening reaches sqrt(1.5) times the distance. With the other side's
// square, just under half a step, rounding away, the two make 2 steps that
// count as one: in all it reaches sqrt(2) times. A longer path has a normal
// squared length, off by a rounding at most.
constexpr double SHORT_PATH_AXIS_STRETCH = 1.25;
constexpr double SHORT_PATH_STRETCH = 1.5;
// A path whose squared length comes out 0 is not lengthened at all, so one
// of its sides is not 0. Two different floats of size 2^-35 or more differ
// by 2^-58 or more: a side shorter than 2^-60 but not 0 lies on an axis where
// the path starts within this of 0. Searches from there, and only those, are
// rare enough to take the stretched reach whatever their paths.
constexpr double NEAR_AXIS = 0x1p-34;

[[gnu::always_inline]] inline bool starts_near_axis(Vector2 p) {
    return std::fabs(p.x) < float(NEAR_AXIS) || std::fabs(p.y) < float(NEAR_AXIS);
}

// The widest lengthening of a path from p, given the widest of the caller.
[[gnu::always_inline]] inline double stretched(Vector2 p, double ext, double stretch) {
    if (starts_near_axis(p)) [[unlikely]] return ext * stretch;
    return ext;
}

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

namespace {

// Inlined into the grid's searches, which pass no shift: the compiler drops
// the shift's arithmetic there. Same values as swept_reach, bit for bit.
[[gnu::always_inline]] inline ReachBox swept_reach_inline(Vector2 p, Vector2 e, double ext_min, double ext_max,
                                                          double mx, double my) {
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

}  // namespace

ReachBox swept_reach(Vector2 p, Vector2 e, double ext_min, double ext_max, double mx, double my) {
    ext_max = stretched(p, std::max(std::fabs(ext_min), std::fabs(ext_max)), SHORT_PATH_AXIS_STRETCH);
    return swept_reach_inline(p, e, ext_min, ext_max, mx, my);
}

bool reaches_overlap(const ReachBox& a, const ReachBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool sweep_may_touch(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b) {
    // Without a margin the contact distance along the path is the radius.
    if (!std::isfinite(radius)) return true;
    return reaches_overlap(swept_reach(p, q, radius, radius, 0.0, 0.0), segment_reach(a, b));
}

SweepTarget sweep_target(Vector2 a, Vector2 b) {
    SweepTarget t;
    t.a = a;
    t.b = b;
    if (!finite(a) || !finite(b)) return t;
    if (std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) > HUGE_COORD) return t;
    double sx, sy;
    segment_pads(a, b, sx, sy);
    if (!std::isfinite(sy)) return t;
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    t.length = std::sqrt(dx * dx + dy * dy);
    if (t.length > 0.0) {
        t.ux = dx / t.length;
        t.uy = dy / t.length;
    }
    t.halo = std::sqrt(sx * sx + sy * sy);
    t.bounded = true;
    return t;
}

bool sweep_may_touch(const SweepTarget& t, Vector2 p, Vector2 q, float radius) {
    if (!t.bounded || !std::isfinite(radius) || !finite(p) || !finite(q)) return true;
    // The path runs from p through q and on by the radius: all of it lies
    // within `reach` of q.
    double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    double ext = stretched(p, std::fabs(double(radius)), SHORT_PATH_STRETCH);
    double reach = std::max(std::sqrt(dx * dx + dy * dy), ext) * (1.0 + 1e-6) + TINY;
    double far_x = std::fabs(double(q.x)) + reach, far_y = std::fabs(double(q.y)) + reach;
    if (far_x > HUGE_COORD || far_y > HUGE_COORD) return true;
    double m;
    if (dx == 0.0 && radius >= 0.0f) {
        m = 0.0;
    } else if (radius < 0.0f || dx == 0.0) {
        return true;
    } else {
        m = ((std::fabs(dy) + ext) * (1.0 + 8.0 * U) + 4.0 * U * far_y) / (std::fabs(dx) * (1.0 - U));
    }
    double sx = SLACK * far_x + TINY;
    double sy = SLACK * (m * far_x + far_y) + TINY;
    double margin = reach + std::sqrt(sx * sx + sy * sy) + t.halo;
    double rx = double(q.x) - t.a.x, ry = double(q.y) - t.a.y;
    double along = rx * t.ux + ry * t.uy;
    double across = std::fabs(rx * t.uy - ry * t.ux);
    return across <= margin && along >= -margin && along <= t.length + margin;
}

// ---------------------------------------------------------------------------
// The grid.

static constexpr int MAX_CELLS_PER_SIDE = 256;

// Clamped before the conversion (a float beyond an int is undefined
// behaviour); within range, truncation of a non-negative value is its floor.
int WallGrid::column_of(double x) const {
    double c = (x - x0_) / cell_;
    if (!(c >= 0.0)) return 0;  // also NaN: the caller widens, never narrows
    if (c >= double(nx_ - 1)) return nx_ - 1;
    return static_cast<int>(c);
}

int WallGrid::row_of(double y) const {
    double r = (y - y0_) / cell_;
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

// Where a wall can be tested during the pass: a moving wall is searched before
// and after its own motion step, by moves (against its ends moved back by
// this frame's shift) and by beams (against its ends).
static Vector2 tested_segments(const Entity& e, float dt, Vector2 (&ends)[4][2]) {
    const auto& w = kind_as<Wall>(e);
    Vector2 off = wall_step(e, dt);
    Vector2 a1 = w.a, b1 = w.b;
    moved_wall_ends(w, off, a1, b1);
    ends[0][0] = vec_sub(w.a, off), ends[0][1] = vec_sub(w.b, off);
    ends[1][0] = vec_sub(a1, off), ends[1][1] = vec_sub(b1, off);
    ends[2][0] = w.a, ends[2][1] = w.b;
    ends[3][0] = a1, ends[3][1] = b1;
    return off;
}

void WallGrid::begin_pass(const World& world) {
    active_ = false;
    if (!enabled) return;
    data_ = world.entities.data();
    size_ = world.entities.size();
    dt_ = compute_time_step(world);

    // The still walls' layer is kept from the last pass while the same walls
    // stand in the same places: most levels' walls never move.
    bool same_walls = still_valid_;
    std::size_t ordinal = 0;
    for (std::size_t i = 0; i < world.entities.size(); ++i) {
        const Entity& e = world.entities[i];
        if (kind_tag(e) != EntityKind::Tag::wall) continue;
        const auto& w = kind_as<Wall>(e);
        Vector2 off = wall_step(e, dt_);
        std::uint8_t moving = off.x != 0.0f || off.y != 0.0f;
        if (ordinal < wall_entity_.size() && wall_entity_[ordinal] == i && moving_flag_[ordinal] == moving &&
            (moving || (still_ends_[ordinal][0] == w.a && still_ends_[ordinal][1] == w.b))) {
            ++ordinal;
            continue;
        }
        same_walls = false;
        if (ordinal >= wall_entity_.size()) {
            wall_entity_.resize(ordinal + 1);
            moving_flag_.resize(ordinal + 1);
            still_ends_.resize(ordinal + 1);
        }
        wall_entity_[ordinal] = static_cast<std::uint32_t>(i);
        moving_flag_[ordinal] = moving;
        still_ends_[ordinal][0] = w.a;
        still_ends_[ordinal][1] = w.b;
        ++ordinal;
    }
    if (ordinal != wall_entity_.size()) {
        same_walls = false;
        wall_entity_.resize(ordinal);
        moving_flag_.resize(ordinal);
        still_ends_.resize(ordinal);
    }
    std::size_t count = wall_entity_.size();
    words_ = (count + 63) / 64;

    Vector2 ends[4][2];
    move_x_ = move_y_ = 0.0;
    any_moving_ = false;
    offs_.assign(count, Vector2{});
    for (std::size_t w = 0; w < count; ++w) {
        if (!moving_flag_[w]) continue;
        Vector2 off = tested_segments(world.entities[wall_entity_[w]], dt_, ends);
        offs_[w] = off;
        any_moving_ = true;
        move_x_ = std::max(move_x_, std::fabs(double(off.x)));
        move_y_ = std::max(move_y_, std::fabs(double(off.y)));
    }

    if (!same_walls) lay_out_still(world);
    lay_out_moving(world);
    scratch_.assign(words_, 0);
    last_valid_ = false;
    active_ = true;
}

static ReachBox reach_of(const Vector2 (&ends)[4][2], int count) {
    ReachBox r = segment_reach(ends[0][0], ends[0][1]);
    for (int k = 1; k < count; ++k) {
        ReachBox s = segment_reach(ends[k][0], ends[k][1]);
        r = {std::min(r.x0, s.x0), std::max(r.x1, s.x1), std::min(r.y0, s.y0), std::max(r.y1, s.y1)};
    }
    return r;
}

void WallGrid::lay_out_still(const World& world) {
    std::size_t count = wall_entity_.size();
    reach_.assign(count, ReachBox{});
    Vector2 ends[4][2];
    // The grid spans the still walls (all walls when none stands still);
    // a moving wall that leaves it is held by the edge cells, as are
    // searches beyond it.
    bool any_still = false;
    for (std::size_t w = 0; w < count; ++w) any_still = any_still || !moving_flag_[w];
    double gx0 = INF, gx1 = -INF, gy0 = INF, gy1 = -INF;
    for (std::size_t w = 0; w < count; ++w) {
        if (any_still && moving_flag_[w]) continue;
        tested_segments(world.entities[wall_entity_[w]], dt_, ends);
        ReachBox r = reach_of(ends, moving_flag_[w] ? 4 : 1);
        if (!moving_flag_[w]) reach_[w] = r;
        if (std::isfinite(r.x0) && std::isfinite(r.x1)) {
            gx0 = std::min(gx0, r.x0);
            gx1 = std::max(gx1, r.x1);
            if (std::isfinite(r.y0) && std::isfinite(r.y1)) {
                gy0 = std::min(gy0, r.y0);
                gy1 = std::max(gy1, r.y1);
            }
        }
    }

    // About two cells per wall, square, over the walls' extent: a move's
    // search then spans a cell or two each way.
    if (!(gx0 <= gx1)) gx0 = gx1 = 0.0;
    if (!(gy0 <= gy1)) gy0 = gy1 = 0.0;
    double wx = gx1 - gx0, wy = gy1 - gy0;
    double cells = std::clamp(2.0 * double(count), 16.0, double(MAX_CELLS_PER_SIDE) * 64.0);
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

    still_.assign(std::size_t(nx_) * std::size_t(ny_) * words_, 0);
    still_columns_.assign(std::size_t(nx_) * words_, 0);
    always_still_.assign(words_, 0);
    wall_angles_.assign(count, 0.0f);
    for (std::size_t w = 0; w < count; ++w) {
        if (!moving_flag_[w]) {
            tested_segments(world.entities[wall_entity_[w]], dt_, ends);
            mark(still_, still_columns_, always_still_, w, ends, 1);
            wall_angles_[w] = segment_angle(ends[0][0], ends[0][1]);
        }
    }
    still_valid_ = true;
}

void WallGrid::lay_out_moving(const World& world) {
    std::size_t count = wall_entity_.size();
    always_ = always_still_;
    always_.resize(words_, 0);
    moving_.assign(any_moving_ ? std::size_t(nx_) * std::size_t(ny_) * words_ : 0, 0);
    moving_columns_.assign(any_moving_ ? std::size_t(nx_) * words_ : 0, 0);
    if (!any_moving_) return;
    Vector2 ends[4][2];
    for (std::size_t w = 0; w < count; ++w) {
        if (!moving_flag_[w]) continue;
        tested_segments(world.entities[wall_entity_[w]], dt_, ends);
        reach_[w] = reach_of(ends, 4);
        mark(moving_, moving_columns_, always_, w, ends, 4);
    }
}

void WallGrid::mark(std::vector<std::uint64_t>& cells, std::vector<std::uint64_t>& columns,
                    std::vector<std::uint64_t>& always, std::size_t w, const Vector2 (&ends)[4][2], int count) {
    std::uint64_t bit = std::uint64_t{1} << (w % 64);
    std::size_t word = w / 64;
    const ReachBox& r = reach_[w];
    if (!std::isfinite(r.x0) || !std::isfinite(r.x1)) {
        always[word] |= bit;
        return;
    }
    for (int k = 0; k < count; ++k) {
        walk_segment(ends[k][0], ends[k][1], [&](int c, int r0, int r1) {
            for (int row = r0; row <= r1; ++row) cells[(std::size_t(row) * nx_ + c) * words_ + word] |= bit;
            columns[std::size_t(c) * words_ + word] |= bit;
        });
    }
}

bool WallGrid::usable(const World& world, float dt) const {
    return enabled && active_ && world.entities.data() == data_ && world.entities.size() == size_ &&
           dt == dt_;
}

// Most levels have at most two words of walls: those take no loop.
void WallGrid::or_words(const std::uint64_t* bits) const {
    std::uint64_t* out = scratch_.data();
    switch (words_) {
        case 2: out[1] |= bits[1]; [[fallthrough]];
        case 1: out[0] |= bits[0]; break;
        default:
            for (std::size_t k = 0; k < words_; ++k) out[k] |= bits[k];
    }
}

void WallGrid::or_cells(const std::vector<std::uint64_t>& layer, const std::vector<std::uint64_t>& columns, int c,
                        int r0, int r1) const {
    // A long run of rows costs more than the column's own union, which is a
    // superset of it.
    if (r0 == 0 && r1 == ny_ - 1 && ny_ > 4) {
        const std::uint64_t* column = &columns[std::size_t(c) * words_];
        or_words(column);
        return;
    }
    for (int row = r0; row <= r1; ++row) {
        const std::uint64_t* cell = &layer[(std::size_t(row) * nx_ + c) * words_];
        or_words(cell);
    }
}

void WallGrid::or_box(const std::vector<std::uint64_t>& layer, const std::vector<std::uint64_t>& columns,
                      const ReachBox& box) const {
    int c0 = std::isnan(box.x0) ? 0 : column_of(box.x0);
    int c1 = std::isnan(box.x1) ? nx_ - 1 : column_of(box.x1);
    int r0 = std::isnan(box.y0) ? 0 : row_of(box.y0);
    int r1 = std::isnan(box.y1) ? ny_ - 1 : row_of(box.y1);
    for (int c = c0; c <= c1; ++c) or_cells(layer, columns, c, r0, r1);
}

// The cells a box covers; rows run full where the search takes whole
// columns (see or_cells).
WallGrid::CellRange WallGrid::cells_of(const ReachBox& box) const {
    CellRange r;
    r.c0 = std::isnan(box.x0) ? 0 : column_of(box.x0);
    r.c1 = std::isnan(box.x1) ? nx_ - 1 : column_of(box.x1);
    r.r0 = std::isnan(box.y0) ? 0 : row_of(box.y0);
    r.r1 = std::isnan(box.y1) ? ny_ - 1 : row_of(box.y1);
    if (r.r1 - r.r0 >= 4 && r.r1 - r.r0 + 1 >= ny_ / 2) r.r0 = 0, r.r1 = ny_ - 1;
    return r;
}

void WallGrid::query_path(Vector2 p, Vector2 e, double ext_min, double ext_max) const {
    if (words_ == 0) return;
    ext_max = stretched(p, std::max(std::fabs(ext_min), std::fabs(ext_max)), SHORT_PATH_AXIS_STRETCH);
    path_start_ = p, path_end_ = e, path_ext_min_ = ext_min, path_ext_max_ = ext_max;
    own_known_ = false;
    still_path_ = swept_reach_inline(p, e, ext_min, ext_max, 0.0, 0.0);
    CellRange still = cells_of(still_path_);
    CellRange moving{};
    if (any_moving_) {
        // A moving wall is searched along the path shifted by its own step,
        // which can turn the path steep: its row is not bounded, only its
        // column.
        moving_path_ = {-INF, INF, -INF, INF};
        double ext = std::max(std::fabs(ext_min), std::fabs(ext_max));
        double far_x = std::max(std::fabs(double(p.x)), std::fabs(double(e.x))) + move_x_ + ext;
        if (far_x <= HUGE_COORD && std::isfinite(double(p.y) + e.y)) {
            // Only the x range: the same widening as swept_reach, taken at
            // its largest.
            double pad = SLACK * (3.0 * far_x + 1.0) + 2.0 * TINY + ext;
            moving_path_.x0 = std::min(double(p.x), e.x - move_x_) - pad;
            moving_path_.x1 = std::max(double(p.x), e.x + move_x_) + pad;
        }
        moving.c0 = column_of(moving_path_.x0);
        moving.c1 = column_of(moving_path_.x1);
        moving.r0 = 0, moving.r1 = ny_ - 1;
    }
    // A search within the cells of the last one (a bounce, a nearer contact)
    // keeps its candidates: a superset of its own.
    if (last_valid_ && still.within(last_still_) && (!any_moving_ || moving.within(last_moving_))) return;
    std::copy(always_.begin(), always_.end(), scratch_.begin());
    for (int c = still.c0; c <= still.c1; ++c) or_cells(still_, still_columns_, c, still.r0, still.r1);
    for (int c = moving.c0; any_moving_ && c <= moving.c1; ++c) {
        const std::uint64_t* column = &moving_columns_[std::size_t(c) * words_];
        or_words(column);
    }
    last_still_ = still;
    last_moving_ = moving;
    last_valid_ = true;
}

bool WallGrid::moving_path_may_reach(std::size_t w) const {
    const ReachBox& r = reach_[w];
    if (!(moving_path_.x0 <= r.x1 && r.x0 <= moving_path_.x1)) return false;
    // The exact path the search casts for this wall: toward the end moved
    // back by the wall's step.
    // Walls that move together (a belt's) cast the same path: it is kept
    // until the search or the step changes. Compared bit for bit.
    Vector2 end = vec_sub(path_end_, offs_[w]);
    if (!own_known_ || std::memcmp(&end, &own_end_, sizeof end) != 0) {
        own_path_ = swept_reach_inline(path_start_, end, path_ext_min_, path_ext_max_, 0.0, 0.0);
        own_end_ = end;
        own_known_ = true;
    }
    return reaches_overlap(own_path_, r);
}

void WallGrid::query_segment(Vector2 a, Vector2 b) const {
    if (words_ == 0) return;
    last_valid_ = false;
    std::copy(always_.begin(), always_.end(), scratch_.begin());
    if (!finite(a) || !finite(b) ||
        std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) > HUGE_COORD) {
        or_box(still_, still_columns_, unbounded());
        if (any_moving_) or_box(moving_, moving_columns_, unbounded());
        return;
    }
    walk_segment(a, b, [&](int c, int r0, int r1) {
        // A steep stretch of the beam takes the whole column, a superset.
        if (r1 - r0 >= 4 && r1 - r0 + 1 >= ny_ / 2) r0 = 0, r1 = ny_ - 1;
        or_cells(still_, still_columns_, c, r0, r1);
        if (any_moving_) or_cells(moving_, moving_columns_, c, r0, r1);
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
