// A broad phase for the wall searches of one entity pass: the craft's and
// every entity's swept moves and the beams stopped by walls each ask about a
// handful of walls instead of walking the whole entity list.
//
// It must never change a result. A wall is left out of a search only when the
// segment crossing test, as the game computes it in single precision, cannot
// report a crossing with it. That test bounds a crossing's x by both segments'
// x ranges, but reads y off each segment's line through its slope and
// intercept; for a steep segment far from the origin the rounding of that
// intercept is large. So every segment's reach is its box widened in x by the
// rounding of a computed x and in y by the rounding of its own line, and two
// segments whose reaches share no cell of the grid never cross.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <vector>

#include "levelfile/entity.hpp"

struct World;

// A closed box in double precision; an empty or unbounded side is allowed.
struct ReachBox {
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
};

// Where a crossing of the segment a-b with any other segment can be reported.
ReachBox segment_reach(Vector2 a, Vector2 b);
// The same for every path the swept-circle test may cast from p toward e:
// the end may be shifted by up to (mx, my) and the path is extended beyond
// it by a distance between ext_min and ext_max (a negative one shortens it),
// or by up to a quarter more along each axis when the path is so short that
// its length rounds (only where it starts very near an axis).
ReachBox swept_reach(Vector2 p, Vector2 e, double ext_min, double ext_max, double mx, double my);
bool reaches_overlap(const ReachBox& a, const ReachBox& b);

// Whether `sweep_circle_against_segment(p, q, radius, a, b, 0)` can find a
// contact. False only when it certainly finds none.
bool sweep_may_touch(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b);

// A segment that many circles are swept against in one update (a beam against
// the craft and every enemy), with what those tests share worked out once.
struct SweepTarget {
    Vector2 a{}, b{};
    double ux = 1.0, uy = 0.0, length = 0.0;  // unit direction and length of a-b
    double halo = 0.0;                        // how far a crossing can stray from a-b
    bool bounded = false;                     // false: never rules anything out
};
SweepTarget sweep_target(Vector2 a, Vector2 b);
// sweep_may_touch against a prepared target: a crossing lies within the
// path's and the target's rounding of both, so a circle whose whole path stays
// farther than that from the segment is ruled out.
bool sweep_may_touch(const SweepTarget& target, Vector2 p, Vector2 q, float radius);

// A uniform grid of bitsets over the walls' reaches, laid out at the start of
// each entity pass and reused without allocation while the list keeps its
// storage. Bits are walls in list order, so a search visits its candidates in
// the order the plain loop would.
//
// During a pass a wall's ends move only by its own motion step, which the
// grid covers (before and after it); its flags may change freely (they are
// read at each search). Code that moves a wall, or changes its velocity,
// any other way during a pass must call end_pass first: the rest of the pass
// then searches the plain way.
class WallGrid {
public:
    // Off for a reference run that walks every wall.
    bool enabled = true;

    // Lays the grid out for the pass about to run and turns it on.
    void begin_pass(const World& world);
    // Turns it off: the spawn step and everything outside a pass change the
    // entity list, and they search the plain way.
    void end_pass() { active_ = false; }

    // Whether searches may use the grid now.
    bool usable(const World& world, float dt) const;

    // Candidates for a swept move from p toward e (see swept_reach); the
    // result stays valid until the next query.
    void query_path(Vector2 p, Vector2 e, double ext_min, double ext_max) const;
    // Whether a candidate of the last query_path can be touched at all: its
    // own reach against the path's, finer than the cells. Inline: it runs
    // for every candidate of every move.
    bool path_may_reach(std::size_t ordinal) const {
        if (moving_flag_[ordinal]) return moving_path_may_reach(ordinal);
        const ReachBox& r = reach_[ordinal];
        return still_path_.x0 <= r.x1 && r.x0 <= still_path_.x1 && still_path_.y0 <= r.y1 && r.y0 <= still_path_.y1;
    }
    // Candidates for a beam that runs along the segment a-b.
    void query_segment(Vector2 a, Vector2 b) const;
    // The first candidate wall at or after ordinal `from`, or npos.
    std::size_t next(std::size_t from) const;
    // The candidates of the last query as bits, 64 walls a word in list
    // order, for a walk that visits them without a call per wall.
    std::size_t candidate_words() const { return words_; }
    std::uint64_t candidate_word(std::size_t k) const { return scratch_[k]; }
    std::size_t wall_count() const { return wall_entity_.size(); }
    std::size_t entity_index(std::size_t ordinal) const { return wall_entity_[ordinal]; }

    // A wall that stands still this pass, and the direction of its segment
    // as the contact test reduces it (segment_angle).
    bool still(std::size_t ordinal) const { return !moving_flag_[ordinal]; }
    float still_angle(std::size_t ordinal) const { return wall_angles_[ordinal]; }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    struct CellRange {
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        bool within(const CellRange& o) const { return c0 >= o.c0 && c1 <= o.c1 && r0 >= o.r0 && r1 <= o.r1; }
    };
    CellRange cells_of(const ReachBox& box) const;
    bool moving_path_may_reach(std::size_t ordinal) const;
    void or_words(const std::uint64_t* bits) const;
    void or_cells(const std::vector<std::uint64_t>& layer, const std::vector<std::uint64_t>& columns, int c,
                  int r0, int r1) const;
    void or_box(const std::vector<std::uint64_t>& layer, const std::vector<std::uint64_t>& columns,
                const ReachBox& box) const;
    int column_of(double x) const;
    int row_of(double y) const;
    template <class Visit>
    void walk_segment(Vector2 a, Vector2 b, Visit&& visit) const;
    void lay_out_still(const World& world);
    void lay_out_moving(const World& world);
    void mark(std::vector<std::uint64_t>& cells, std::vector<std::uint64_t>& columns,
              std::vector<std::uint64_t>& always, std::size_t ordinal, const Vector2 (&ends)[4][2], int count);

    bool active_ = false;
    const Entity* data_ = nullptr;
    std::size_t size_ = 0;
    float dt_ = 0.0f;

    std::vector<std::uint32_t> wall_entity_;  // ordinal -> index in the entity list
    std::size_t words_ = 0;                   // 64-bit words per bitset
    int nx_ = 1, ny_ = 1;
    double x0_ = 0.0, y0_ = 0.0, cell_ = 1.0;
    // Walls that stand still this pass, walls that move, and walls whose
    // reach is not bounded (ends that are no numbers): searched always.
    std::vector<std::uint64_t> still_;
    std::vector<std::uint64_t> moving_;
    std::vector<std::uint64_t> always_;
    std::vector<std::uint64_t> always_still_;
    // The still walls' ends when their layer was laid out, and whether it is.
    std::vector<std::array<Vector2, 2>> still_ends_;
    bool still_valid_ = false;
    // Each column's walls whatever the row, for searches whose y is unbounded.
    std::vector<std::uint64_t> still_columns_;
    std::vector<std::uint64_t> moving_columns_;
    bool any_moving_ = false;
    double move_x_ = 0.0, move_y_ = 0.0;  // largest shift of a moving wall this pass
    std::vector<ReachBox> reach_;  // per wall, reused between passes
    std::vector<std::uint8_t> moving_flag_;
    mutable std::vector<std::uint64_t> scratch_;
    mutable ReachBox still_path_{}, moving_path_{};
    // The last moving wall's own path, by its end.
    mutable ReachBox own_path_{};
    mutable Vector2 own_end_{};
    mutable bool own_known_ = false;
    mutable CellRange last_still_{}, last_moving_{};
    mutable bool last_valid_ = false;
    mutable Vector2 path_start_{}, path_end_{};
    mutable double path_ext_min_ = 0.0, path_ext_max_ = 0.0;
    std::vector<Vector2> offs_;  // each wall's step this pass
    std::vector<float> wall_angles_;
};

// Lays the grid out at the start of an entity pass and turns it off at the
// end, also when the pass stops with an error.
class WallPassScope {
public:
    explicit WallPassScope(World& world);
    ~WallPassScope();
    WallPassScope(const WallPassScope&) = delete;
    WallPassScope& operator=(const WallPassScope&) = delete;

private:
    World& world_;
};
