#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "draw/beam_ends.hpp"
#include "draw_world.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"

namespace {

Entity wall_entity(Vector2 a, Vector2 b, bool block_laser) {
    Wall w;
    w.a = a;
    w.b = b;
    w.block_laser = block_laser;
    Entity e;
    e.kind = w;
    return e;
}

Entity coin_entity(Vector2 pos) {
    Coin c;
    c.pos = pos;
    Entity e;
    e.kind = c;
    return e;
}

bool same_bits(Vector2 a, Vector2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

}  // namespace

// The gathered walls must stop every beam exactly where the simulation's own
// walk of the entity list does: the same end to the last bit, over walls of
// every slant (upright and level ones take their own branch of the crossing
// test), beams far from the origin (where a beam's run in x rounds to 0),
// walls that stop no beams, and other entities between the walls.
TEST(BeamEnds, GatheredWallsGiveTheSimulationsEndPoints) {
    DrawWorld d(level_with({START_AT_ORIGIN}));
    World& world = d.world;
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<float> near(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> length(-400.0f, 400.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> turn(-7.0f, 7.0f);
    for (int i = 0; i < 400; ++i) {
        const Vector2 a{near(rng), near(rng)};
        const float shape = unit(rng);
        Vector2 b{a.x + length(rng), a.y + length(rng)};
        if (shape < 0.2f) b.x = a.x;                  // upright
        else if (shape < 0.4f) b.y = a.y;             // level
        else if (shape < 0.45f) b = a;                // a point
        else if (shape < 0.5f) b = {a.x * 1e5f, b.y};  // reaching far out
        world.entities.push_back(wall_entity(a, b, unit(rng) < 0.8f));
        if (i % 3 == 0) world.entities.push_back(coin_entity(a));
    }
    // Beams along the walls' own lines and through their ends too.
    const std::size_t count = world.entities.size();
    BeamWalls walls;
    walls.gather(world);
    int cut = 0;
    for (int i = 0; i < 3000; ++i) {
        Vector2 origin{near(rng), near(rng)};
        float angle = turn(rng);
        const float pick = unit(rng);
        if (pick < 0.1f) {
            angle = static_cast<float>(i % 4) * 1.5707964f;  // the axes, as floats give them
        } else if (pick < 0.2f) {
            origin = {origin.x * 1e6f, origin.y};  // so far out that a steep beam's run is lost
        } else if (pick < 0.3f) {
            const Entity& e = world.entities[static_cast<std::size_t>(i) % count];
            if (const Wall* w = std::get_if<Wall>(&e.kind)) origin = w->a;
        }
        const Vector2 want = laser_end_point(world, origin, angle);
        const Vector2 got = walls.end_point(origin, angle);
        ASSERT_TRUE(same_bits(got, want)) << "beam from " << origin.x << "," << origin.y << " at " << angle
                                          << ": got " << got.x << "," << got.y << " want " << want.x << ","
                                          << want.y;
        if (distance(origin, want) < 100000.0f) ++cut;
    }
    EXPECT_GT(cut, 1000);  // most beams met a wall: the comparison saw cuts
}

// Within a scene the beams use the walls gathered for it; afterwards a wall
// that moved is seen at once, never a stale copy.
TEST(BeamEnds, WallsAreGatheredForOneSceneOnly) {
    DrawWorld d(level_with({START_AT_ORIGIN, ".wall = .{ .a = .{ .x = 100, .y = -50 }, .b = .{ .x = 100, .y = 50 } }"}));
    World& world = d.world;
    {
        const BeamWallsScope scope(world);
        EXPECT_NEAR(beam_end_point(world, {0, 0}, 0.0f).x, 100.0f, 1e-3f);
    }
    for (Entity& e : world.entities) {
        if (Wall* w = std::get_if<Wall>(&e.kind)) w->a.x = w->b.x = 300.0f;
    }
    EXPECT_NEAR(beam_end_point(world, {0, 0}, 0.0f).x, 300.0f, 1e-3f);
    const BeamWallsScope scope(world);
    EXPECT_NEAR(beam_end_point(world, {0, 0}, 0.0f).x, 300.0f, 1e-3f);
}
