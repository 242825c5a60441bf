#include "world/entity_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/entity_queries.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int MAX_CELLS_PER_SIDE = 128;
// Cells narrower than this make a query's square walk many empty cells.
constexpr double MIN_CELL = 128.0;

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Every member of these sets has a position; one without any would be found
// by no distance test, but it is kept a candidate of every query all the same.
Vector2 position_or_nan(const Entity& e) {
    auto pos = entity_position(e);
    if (!pos) return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    return *pos;
}

}  // namespace

// ---------------------------------------------------------------------------
// PointBuckets

// Clamped before the conversion (a double beyond an int is undefined
// behaviour); within range, truncation of a non-negative value is its floor.
// Monotonic in x, so a square's cells hold every point inside it.
int PointBuckets::column_of(double x) const {
    double c = (x - x0_) / cell_;
    if (!(c >= 0.0)) return 0;
    if (c >= double(nx_)) return nx_ - 1;
    return static_cast<int>(c);
}

int PointBuckets::row_of(double y) const {
    double r = (y - y0_) / cell_;
    if (!(r >= 0.0)) return 0;
    if (r >= double(ny_)) return ny_ - 1;
    return static_cast<int>(r);
}

std::int32_t PointBuckets::cell_of(Vector2 pos) const {
    if (!finite(pos)) return NONE;
    return row_of(pos.y) * nx_ + column_of(pos.x);
}

void PointBuckets::link(std::uint32_t m, std::int32_t cell) {
    cell_of_member_[m] = cell;
    if (cell == NONE) {
        unplaced_.push_back(m);
        return;
    }
    std::int32_t first = head_[cell];
    next_[m] = first;
    prev_[m] = NONE;
    if (first != NONE) prev_[first] = static_cast<std::int32_t>(m);
    head_[cell] = static_cast<std::int32_t>(m);
}

void PointBuckets::unlink(std::uint32_t m) {
    std::int32_t cell = cell_of_member_[m];
    if (cell == NONE) {
        unplaced_.erase(std::find(unplaced_.begin(), unplaced_.end(), m));
        return;
    }
    std::int32_t n = next_[m], p = prev_[m];
    if (p != NONE) {
        next_[p] = n;
    } else {
        head_[cell] = n;
    }
    if (n != NONE) prev_[n] = p;
}

void PointBuckets::build(const std::vector<std::uint32_t>& members, const World& world) {
    count_ = members.size();
    unplaced_.clear();
    double gx0 = INF, gx1 = -INF, gy0 = INF, gy1 = -INF;
    for (std::uint32_t i : members) {
        Vector2 p = position_or_nan(world.entities[i]);
        if (!finite(p)) continue;
        gx0 = std::min(gx0, double(p.x)), gx1 = std::max(gx1, double(p.x));
        gy0 = std::min(gy0, double(p.y)), gy1 = std::max(gy1, double(p.y));
    }
    if (!(gx0 <= gx1)) gx0 = gx1 = gy0 = gy1 = 0.0;
    double wx = gx1 - gx0, wy = gy1 - gy0;
    // About one member a cell; members that leave the extent later are held
    // by the edge cells.
    double cell = std::sqrt(wx * wy / double(std::max<std::size_t>(count_, 1)));
    cell = std::max({cell, MIN_CELL, wx / MAX_CELLS_PER_SIDE, wy / MAX_CELLS_PER_SIDE});
    if (!std::isfinite(cell)) cell = std::numeric_limits<double>::max();
    cell_ = cell;
    x0_ = gx0;
    y0_ = gy0;
    auto side = [cell](double extent) {
        double n = std::ceil(extent / cell);
        if (!(n >= 1.0)) return 1;
        if (n >= double(MAX_CELLS_PER_SIDE)) return MAX_CELLS_PER_SIDE;
        return static_cast<int>(n);
    };
    nx_ = side(wx);
    ny_ = side(wy);
    head_.assign(std::size_t(nx_) * std::size_t(ny_), NONE);
    next_.resize(count_);
    prev_.resize(count_);
    cell_of_member_.resize(count_);
    // Linked back to front, so each cell's list runs in list order.
    for (std::size_t m = count_; m-- > 0;) {
        link(static_cast<std::uint32_t>(m), cell_of(position_or_nan(world.entities[members[m]])));
    }
}

void PointBuckets::moved(std::uint32_t m, Vector2 pos) {
    std::int32_t cell = cell_of(pos);
    if (cell == cell_of_member_[m]) return;
    unlink(m);
    link(m, cell);
}

void PointBuckets::query(Vector2 centre, double reach, std::vector<std::uint32_t>& out) const {
    if (count_ == 0) return;
    if (!finite(centre) || !std::isfinite(reach)) {
        for (std::uint32_t m = 0; m < count_; ++m) out.push_back(m);
        return;
    }
    // The distance tests round in single precision: a point they find within
    // reach lies within it up to a few float steps of the coordinates.
    double r = std::fabs(reach);
    r += 1e-4 * (std::fabs(double(centre.x)) + std::fabs(double(centre.y)) + r) + 1e-2;
    int c0 = column_of(centre.x - r), c1 = column_of(centre.x + r);
    int r0 = row_of(centre.y - r), r1 = row_of(centre.y + r);
    for (int row = r0; row <= r1; ++row) {
        for (int c = c0; c <= c1; ++c) {
            for (std::int32_t m = head_[std::size_t(row) * nx_ + c]; m != NONE; m = next_[m]) {
                out.push_back(static_cast<std::uint32_t>(m));
            }
        }
    }
    out.insert(out.end(), unplaced_.begin(), unplaced_.end());
}

// ---------------------------------------------------------------------------
// EntityIndex

void EntityIndex::begin_pass(const World& world) {
    active_ = false;
    if (!enabled) return;
    data_ = world.entities.data();
    size_ = world.entities.size();
    current_ = -1;
    enemies_.clear();
    beam_targets_.clear();
    anchors_.clear();
    goals_.clear();
    enemy_ordinal_.assign(size_, -1);
    anchor_ordinal_.assign(size_, -1);
    for (std::size_t i = 0; i < size_; ++i) {
        const Entity& e = world.entities[i];
        auto index = static_cast<std::uint32_t>(i);
        switch (kind_tag(e)) {
            case EntityKind::Tag::anchor:
                anchor_ordinal_[i] = static_cast<std::int32_t>(anchors_.size());
                anchors_.push_back(index);
                break;
            case EntityKind::Tag::npc: beam_targets_.push_back(index); break;
            case EntityKind::Tag::coin:
            case EntityKind::Tag::gate: goals_.push_back(index); break;
            default:
                if (is_enemy_kind(e)) {
                    enemy_ordinal_[i] = static_cast<std::int32_t>(enemies_.size());
                    enemies_.push_back(index);
                    beam_targets_.push_back(index);
                }
                break;
        }
    }
    // The buckets are laid out at a pass's first question: most passes ask
    // none (no orb, chaser, trap or bomb), and laying them out and following
    // every move would cost those passes more than the questions save.
    world_ = &world;
    enemy_buckets_ready_ = anchor_buckets_ready_ = false;
    names_ready_ = false;
    children_ready_ = false;
    active_ = true;
}

bool EntityIndex::usable(const World& world) const {
    return enabled && active_ && world.entities.data() == data_ && world.entities.size() == size_;
}

void EntityIndex::follow_move(std::size_t i, const World& world) {
    if (!active_ || i >= size_) return;
    if (enemy_ordinal_[i] >= 0) {
        if (!enemy_buckets_ready_) return;
        enemy_buckets_.moved(static_cast<std::uint32_t>(enemy_ordinal_[i]), position_or_nan(world.entities[i]));
    } else if (anchor_ordinal_[i] >= 0) {
        if (!anchor_buckets_ready_) return;
        anchor_buckets_.moved(static_cast<std::uint32_t>(anchor_ordinal_[i]), position_or_nan(world.entities[i]));
    }
}

const std::vector<std::uint32_t>& EntityIndex::near(PointBuckets& buckets, bool& ready,
                                                    const std::vector<std::uint32_t>& members,
                                                    std::int64_t current_ordinal, Vector2 centre,
                                                    float reach) const {
    // Laid out from where the members stand now: those already updated have
    // made this pass's move, the others have not, and each later update is
    // followed (updated).
    if (!ready) {
        buckets.build(members, *world_);
        ready = true;
    }
    near_.clear();
    buckets.query(centre, reach, near_);
    // The entity being updated may have moved away from its cell.
    if (current_ordinal >= 0) near_.push_back(static_cast<std::uint32_t>(current_ordinal));
    std::sort(near_.begin(), near_.end());
    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
    for (auto& m : near_) m = members[m];
    return near_;
}

const std::vector<std::uint32_t>& EntityIndex::enemies_near(Vector2 centre, float reach) const {
    std::int64_t current = current_ >= 0 ? enemy_ordinal_[std::size_t(current_)] : -1;
    return near(enemy_buckets_, enemy_buckets_ready_, enemies_, current, centre, reach);
}

const std::vector<std::uint32_t>& EntityIndex::anchors_near(Vector2 centre, float reach) const {
    std::int64_t current = current_ >= 0 ? anchor_ordinal_[std::size_t(current_)] : -1;
    return near(anchor_buckets_, anchor_buckets_ready_, anchors_, current, centre, reach);
}

std::span<const std::uint32_t> EntityIndex::named(const World& world, std::string_view name) const {
    // A pass asks for a handful of names (the titan game's walls, Silica, a
    // trigger's): one walk lays them all out.
    if (!names_ready_) {
        name_pairs_.clear();
        for (std::size_t i = 0; i < size_; ++i) {
            const Entity& e = world.entities[i];
            if (e.name) name_pairs_.emplace_back(std::string_view(*e.name), static_cast<std::uint32_t>(i));
        }
        std::sort(name_pairs_.begin(), name_pairs_.end());
        named_entities_.clear();
        for (const auto& pair : name_pairs_) named_entities_.push_back(pair.second);
        names_ready_ = true;
    }
    auto by_name = [](const std::pair<std::string_view, std::uint32_t>& pair, std::string_view n) {
        return pair.first < n;
    };
    auto first = std::lower_bound(name_pairs_.begin(), name_pairs_.end(), name, by_name);
    auto last = first;
    while (last != name_pairs_.end() && last->first == name) ++last;
    std::size_t from = static_cast<std::size_t>(first - name_pairs_.begin());
    return std::span<const std::uint32_t>(named_entities_).subspan(from, static_cast<std::size_t>(last - first));
}

std::span<const std::uint32_t> EntityIndex::children(const World& world, std::uint16_t parent) const {
    if (!children_ready_) {
        std::vector<std::pair<std::uint16_t, std::uint32_t>>& pairs = child_pairs_;
        pairs.clear();
        for (std::size_t i = 0; i < size_; ++i) {
            const Entity& e = world.entities[i];
            if (e.parent_id) pairs.emplace_back(*e.parent_id, static_cast<std::uint32_t>(i));
        }
        // By parent, then in list order.
        std::sort(pairs.begin(), pairs.end());
        child_parents_.clear();
        child_entities_.clear();
        for (const auto& [p, i] : pairs) {
            child_parents_.push_back(p);
            child_entities_.push_back(i);
        }
        children_ready_ = true;
    }
    auto first = std::lower_bound(child_parents_.begin(), child_parents_.end(), parent);
    auto last = std::upper_bound(first, child_parents_.end(), parent);
    std::size_t from = static_cast<std::size_t>(first - child_parents_.begin());
    return std::span<const std::uint32_t>(child_entities_).subspan(from, static_cast<std::size_t>(last - first));
}

EntityPassScope::EntityPassScope(World& world) : world_(world) { world_.entity_index.begin_pass(world_); }

EntityPassScope::~EntityPassScope() { world_.entity_index.end_pass(); }
