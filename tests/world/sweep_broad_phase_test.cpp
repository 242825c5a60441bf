#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "random_draw.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"

namespace {

// The broad phase may only skip sweeps that find nothing: on random sweeps
// and walls, many of them just beyond its reach, at small and at large
// coordinates, wherever it says "cannot reach" the full test agrees.
TEST(SweepBroadPhase, SkipsOnlySweepsThatFindNothing) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
    int skipped = 0, hits = 0;
    for (float scale : {1.0f, 100.0f, 1e4f, 1e6f, 1e8f}) {
        for (int i = 0; i < 40000; ++i) {
            const Vector2 p{unit(rng) * scale, unit(rng) * scale};
            const float step = fraction(rng) < 0.5f ? 200.0f * fraction(rng) : scale * fraction(rng);
            const Vector2 q = vec_add(p, {unit(rng) * step, unit(rng) * step});
            const float radius = fraction(rng) < 0.2f ? 0.0f : 48.0f * fraction(rng);
            const float margin = fraction(rng) < 0.5f ? 0.0f : 6.0f;
            // A wall near the end of the sweep, at about the broad phase's reach.
            const float reach = radius + margin * 10.0f;
            const Vector2 towards = vec_normalize(vec_sub(q, p));
            const Vector2 near_end = vec_add(q, vec_scale(towards, reach * (0.9f + 0.2f * fraction(rng))));
            Vector2 a = vec_add(near_end, {unit(rng) * reach, unit(rng) * reach});
            if (fraction(rng) < 0.3f) a = {unit(rng) * scale, unit(rng) * scale};
            // Axis-aligned walls too: the contact test takes its own paths for them.
            const float len = 300.0f * fraction(rng);
            const int shape = static_cast<int>(fraction(rng) * 3.0f);
            const Vector2 b = shape == 0 ? vec_add(a, {len, 0}) : shape == 1 ? vec_add(a, {0, len})
                                                                             : vec_add(a, {unit(rng) * len, unit(rng) * len});
            const bool may = sweep_may_reach(p, q, radius, a, b, margin);
            const auto contact = sweep_circle_against_segment(p, q, radius, a, b, margin);
            if (contact) ++hits;
            if (!may) {
                ++skipped;
                ASSERT_FALSE(contact) << "scale " << scale << " p " << p.x << "," << p.y << " q " << q.x << ","
                                      << q.y << " a " << a.x << "," << a.y << " b " << b.x << "," << b.y;
            }
        }
    }
    // The cases are not all one-sided.
    EXPECT_GT(skipped, 20000);
    EXPECT_GT(hits, 5000);
}

// The walls' contact test also counts a wall's ends and the crossings the
// single-precision test rounds away: paths aimed through a wall's end, which
// lies short of, at or beyond the contact distance past the path's end.
TEST(SweepBroadPhase, SkipsNoSweepThatMeetsAWallsEnd) {
    Draw d(2718);
    int skipped = 0, ends_only = 0;
    for (float scale : {1.0f, 100.0f, 1e4f, 1e6f}) {
        for (int i = 0; i < 20000; ++i) {
            const Vector2 a = d.point(scale);
            const float len = d.in(1, 300);
            const int shape = static_cast<int>(d.in(0, 3));
            const Vector2 b = shape == 0 ? vec_add(a, {len, 0}) : shape == 1 ? vec_add(a, {0, len})
                                                                             : vec_add(a, d.point(len));
            const float radius = d.chance(0.2f) ? 0.0f : d.in(0, 48);
            const float margin = d.chance(0.5f) ? 0.0f : 6.0f;
            const float reach = radius + margin * 10.0f;
            const Vector2 end = d.chance(0.5f) ? a : b;
            const Vector2 p = vec_add(end, d.point(d.chance(0.5f) ? 200.0f : scale));
            // The end lies `beyond` past q along the path.
            const float beyond = d.in(-0.5f, 2.5f) * reach;
            const float to_end = distance(p, end);
            if (to_end <= beyond) continue;
            const Vector2 q = vec_move_towards(p, end, to_end - beyond);
            const auto contact = sweep_circle_against_wall(p, q, radius, a, b, margin);
            if (contact && !sweep_circle_against_segment(p, q, radius, a, b, margin)) ++ends_only;
            if (!sweep_may_reach(p, q, radius, a, b, margin)) {
                ++skipped;
                ASSERT_FALSE(contact) << "scale " << scale << " p " << p.x << "," << p.y << " q " << q.x << ","
                                      << q.y << " a " << a.x << "," << a.y << " b " << b.x << "," << b.y;
            }
        }
    }
    EXPECT_GT(skipped, 1000);
    EXPECT_GT(ends_only, 1000);
}

// A path so short that its squared length rounds is lengthened by up to
// sqrt(1.5) times the contact distance along an axis: a wall just beyond that
// distance, straight ahead, must not be ruled out.
TEST(SweepBroadPhase, SkipsNoContactOfAPathSoShortItsLengthRounds) {
    Draw d(16);
    int contacts = 0;
    for (int i = 0; i < 50000; ++i) {
        const Rider r = rider(d);
        const Vector2 end = vec_sub(vec_add(r.pos, r.step), r.off);
        const float margin = r.deadly ? 0.0f : 6.0f;
        if (sweep_circle_against_segment(r.pos, end, r.radius, r.a, r.b, margin)) {
            ++contacts;
            ASSERT_TRUE(sweep_may_reach(r.pos, end, r.radius, r.a, r.b, margin));
        }
    }
    EXPECT_GT(contacts, 1000);
}

TEST(SweepBroadPhase, NumbersThatAreNotFiniteAreLeftToTheFullTest) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    EXPECT_TRUE(sweep_may_reach({nan, 0}, {1, 0}, 24, {500, 500}, {600, 500}, 6));
    EXPECT_TRUE(sweep_may_reach({0, 0}, {inf, 0}, 24, {500, 500}, {600, 500}, 6));
    EXPECT_TRUE(sweep_may_reach({0, 0}, {1, 0}, 24, {nan, 500}, {600, 500}, 6));
    EXPECT_FALSE(sweep_may_reach({0, 0}, {1, 0}, 24, {500, 500}, {600, 500}, 6));
}

}  // namespace
