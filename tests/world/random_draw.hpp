// Random numbers for the tests that compare a fast path with the plain one
// on generated worlds, from the World's own seeded generator.
#pragma once

#include <cstdint>

#include "core/values.hpp"
#include "world/rng.hpp"

// A uniform float in [lo, hi), a coin with chance p, a point in a square.
struct Draw {
    Rng rng;
    explicit Draw(std::uint64_t seed) : rng(seed) {}
    float in(float lo, float hi) { return lo + rng.next_float() * (hi - lo); }
    bool chance(float p) { return rng.next_float() < p; }
    Vector2 point(float r) { return {in(-r, r), in(-r, r)}; }
};
