// The World's only source of randomness: xoshiro256++ seeded through
// SplitMix64, so a test that injects the seed replays a run exactly.
#pragma once

#include <cstdint>

#include "core/values.hpp"

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0);

    std::uint64_t next_u64();
    // Uniform in [0, 1) with the full 24 bits of single precision.
    float next_float();
    // Uniform in [0, bound); bound must be above 0.
    std::uint64_t next_below(std::uint64_t bound);

private:
    std::uint64_t s_[4];
};

// x is drawn before y.
Vector2 random_point_in_rect(Rng& rng, Rectangle rect);
