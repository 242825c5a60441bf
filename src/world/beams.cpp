// Beams that turn about a point: rotating lasers and accel spinners.
#include "world/behaviours.hpp"

#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/world.hpp"

Vector2 laser_end_point(const World& world, Vector2 origin, float angle) {
    Vector2 end = vec_add(origin, vec_rotate({1000000.0f, 0.0f}, angle));
    for (const Entity& e : world.entities) {
        if (e.kind.tag() != EntityKind::Tag::wall) continue;
        const Wall& wall = kind_as<Wall>(e);
        if (!wall.block_laser) continue;
        if (auto cut = segment_intersection(origin, end, wall.a, wall.b)) end = *cut;
    }
    return end;
}

void update_rotating_laser(Entity&, World&) {}

void update_accel_spinner(Entity&, World&) {}
