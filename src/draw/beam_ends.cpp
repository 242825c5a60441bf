/*
 * Finds beam ends against one process-wide wall list that a scene's scope fills and beam lookups
 * read. The scope's constructor gathers the walls and records the World's address; beam_end_point
 * compares that address to choose between the list and the full walk. The list is a snapshot, so
 * walls changed while the scope lives go unseen.
 */
#include "draw/beam_ends.hpp"

#include <cmath>

#include "world/behaviours.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

namespace {

struct Gathered {
    const World* world = nullptr;
    BeamWalls walls;
};

Gathered& gathered() {
    static Gathered g;
    return g;
}

Vector2 box_lo(Vector2 p, Vector2 q) { return {std::fmin(p.x, q.x), std::fmin(p.y, q.y)}; }
Vector2 box_hi(Vector2 p, Vector2 q) { return {std::fmax(p.x, q.x), std::fmax(p.y, q.y)}; }

}  // namespace

void BeamWalls::gather(const World& world) {
    walls_.clear();
    for (const Entity& e : world.entities) {
        if (kind_tag(e) != EntityKind::Tag::wall) continue;
        const Wall& w = kind_as<Wall>(e);
        if (!w.block_laser) continue;
        const Vector2 d = vec_sub(w.b, w.a);
        walls_.push_back({w.a, w.b, box_lo(w.a, w.b), box_hi(w.a, w.b), d.x == 0.0f, d.y == 0.0f});
    }
}

Vector2 BeamWalls::end_point(Vector2 origin, float angle) const {
    Vector2 end = vec_add(origin, vec_rotate({BEAM_REACH, 0.0f}, angle));
    Vector2 d = vec_sub(end, origin);
    Vector2 lo = box_lo(origin, end);
    Vector2 hi = box_hi(origin, end);
    for (const Segment& w : walls_) {
        // segment_intersection tells its cases apart in this order, and each
        // case reports a crossing only where these comparisons hold: one of
        // its own conditions, or (in the last case) one they imply.
        bool may_cross;
        if (d.x == 0.0f) {
            may_cross = w.lo.x < origin.x && origin.x < w.hi.x;
        } else if (w.upright) {
            may_cross = lo.x < w.a.x && w.a.x < hi.x;
        } else if (d.y == 0.0f) {
            may_cross = w.lo.y < origin.y && origin.y < w.hi.y;
        } else if (w.level) {
            may_cross = lo.y < w.a.y && w.a.y < hi.y;
        } else {
            // The open x ranges must overlap: a beam over x 0 to 100 skips a slanted wall over 120
            // to 150, as 120 < 100 fails.
            may_cross = std::fmax(lo.x, w.lo.x) < std::fmin(hi.x, w.hi.x);
        }
        if (!may_cross) continue;
        const auto cut = segment_intersection(origin, end, w.a, w.b);
        if (!cut) continue;
        end = *cut;
        // Later walls are tested against the shortened beam. Rounding at the cut can turn a tiny
        // d.x into 0, so the next case is chosen from fresh values.
        d = vec_sub(end, origin);
        lo = box_lo(origin, end);
        hi = box_hi(origin, end);
    }
    return end;
}

BeamWallsScope::BeamWallsScope(const World& world) {
    Gathered& g = gathered();
    g.walls.gather(world);
    // Set after gathering, so a throw while the list grows leaves no World matched with a partial
    // list.
    g.world = &world;
}

BeamWallsScope::~BeamWallsScope() { gathered().world = nullptr; }

Vector2 beam_end_point(const World& world, Vector2 origin, float angle) {
    const Gathered& g = gathered();
    if (g.world == &world) return g.walls.end_point(origin, angle);
    return laser_end_point(world, origin, angle);
}
