// What the behaviours ask about the other entities during one entity pass,
// answered without walking the whole list: the enemies, the npcs, the anchors
// and the goals in list order; the entities near a point (an orb's reach, a
// chaser's, a blast's); the entities of a name; the children of a parent.
//
// Like the walls' grid it must never change a result. It only narrows the
// entities a behaviour tests, and always to a superset of those that the full
// walk would find, in list order; the behaviour then tests each candidate as
// the walk would, on the entity's current fields.
//
// What holds during a pass, and what the index relies on:
// - the list keeps its entities, their order and its storage (new entities
//   wait in the spawn queue), so indices stay valid;
// - no entity's kind, name, id or parent changes;
// - an entity's position changes only during its own update (its motion and
//   its kind's behaviour). The pass reports each update (updating / updated)
//   and the index moves the entity to its new cell afterwards; while it
//   updates, it is a candidate of every query of its own set.
// Code that moves another entity, or renames or re-parents one, during a pass
// must call end_pass first: the rest of the pass then walks the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "levelfile/entity.hpp"

struct World;

// Entities of one set bucketed by position on a uniform grid, kept current as
// they move; a query gives the members whose position may lie in a square.
class PointBuckets {
public:
    // members: entity indices in list order; positions: theirs.
    void build(const std::vector<std::uint32_t>& members, const World& world);
    // Entity `index` (member `ordinal`) may have moved: re-bucket it.
    void moved(std::uint32_t ordinal, Vector2 pos);
    // Members (as ordinals) whose position may lie within `reach` of centre
    // in x and in y, every member whose position is no finite number, and
    // every member when the square itself is not finite; unsorted.
    void query(Vector2 centre, double reach, std::vector<std::uint32_t>& out) const;

private:
    static constexpr std::int32_t NONE = -1;
    std::int32_t cell_of(Vector2 pos) const;
    void link(std::uint32_t ordinal, std::int32_t cell);
    void unlink(std::uint32_t ordinal);
    int column_of(double x) const;
    int row_of(double y) const;

    std::size_t count_ = 0;
    int nx_ = 1, ny_ = 1;
    double x0_ = 0.0, y0_ = 0.0, cell_ = 1.0;
    std::vector<std::int32_t> head_;  // first member of each cell
    std::vector<std::int32_t> next_, prev_, cell_of_member_;
    // Members whose position is no finite number: every query holds them.
    std::vector<std::uint32_t> unplaced_;
};

class EntityIndex {
public:
    // Off for a reference run that walks the whole list.
    bool enabled = true;

    void begin_pass(const World& world);
    void end_pass() { active_ = false; }
    bool usable(const World& world) const;

    // The pass is about to update entity i, and has updated it.
    void updating(std::size_t i) { current_ = static_cast<std::int64_t>(i); }
    void updated(std::size_t i, const World& world) {
        current_ = -1;
        // Nothing follows the moves before a pass's first question.
        if (enemy_buckets_ready_ || anchor_buckets_ready_) follow_move(i, world);
    }

    // In list order.
    const std::vector<std::uint32_t>& enemies() const { return enemies_; }
    // The npcs and enemies: what beams hurt.
    const std::vector<std::uint32_t>& beam_targets() const { return beam_targets_; }
    const std::vector<std::uint32_t>& anchors() const { return anchors_; }
    // Coins and gates.
    const std::vector<std::uint32_t>& goals() const { return goals_; }

    // Enemies (anchors) whose position may lie within `reach` of centre, in
    // list order; valid until the next query.
    const std::vector<std::uint32_t>& enemies_near(Vector2 centre, float reach) const;
    const std::vector<std::uint32_t>& anchors_near(Vector2 centre, float reach) const;

    // Every entity with this name, in list order.
    std::span<const std::uint32_t> named(const World& world, std::string_view name) const;
    // Every entity whose parent is this id, in list order.
    std::span<const std::uint32_t> children(const World& world, std::uint16_t parent) const;

private:
    void follow_move(std::size_t i, const World& world);
    const std::vector<std::uint32_t>& near(PointBuckets& buckets, bool& ready,
                                           const std::vector<std::uint32_t>& members, std::int64_t current_ordinal,
                                           Vector2 centre, float reach) const;

    bool active_ = false;
    const Entity* data_ = nullptr;
    std::size_t size_ = 0;
    std::int64_t current_ = -1;

    std::vector<std::uint32_t> enemies_, beam_targets_, anchors_, goals_;
    // Per entity: its ordinal among the enemies or the anchors, or -1.
    std::vector<std::int32_t> enemy_ordinal_, anchor_ordinal_;
    const World* world_ = nullptr;
    mutable PointBuckets enemy_buckets_, anchor_buckets_;
    mutable bool enemy_buckets_ready_ = false, anchor_buckets_ready_ = false;
    mutable std::vector<std::uint32_t> near_;

    // Every named entity, by name and then in list order; laid out at the
    // first question of a pass. The views point into the entities' names,
    // which a pass leaves alone.
    mutable std::vector<std::pair<std::string_view, std::uint32_t>> name_pairs_;
    mutable std::vector<std::uint32_t> named_entities_;
    mutable bool names_ready_ = false;
    // Entities that have a parent, by parent and in list order; laid out at
    // the first question of a pass.
    mutable std::vector<std::pair<std::uint16_t, std::uint32_t>> child_pairs_;
    mutable std::vector<std::uint16_t> child_parents_;
    mutable std::vector<std::uint32_t> child_entities_;
    mutable bool children_ready_ = false;
};

// Lays the index out at the start of an entity pass and turns it off at the
// end, also when the pass stops with an error.
class EntityPassScope {
public:
    explicit EntityPassScope(World& world);
    ~EntityPassScope();
    EntityPassScope(const EntityPassScope&) = delete;
    EntityPassScope& operator=(const EntityPassScope&) = delete;

private:
    World& world_;
};
