/*
 * Produces the World's random numbers: the constructor stretches one seed into four state words,
 * and next_u64 advances them and feeds every other draw here, so adding, dropping or reordering a
 * draw shifts all later results.
 */
#include "world/rng.hpp"

#include "core/error.hpp"

static std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

Rng::Rng(std::uint64_t seed) {
    std::uint64_t state = seed;
    for (auto& word : s_) word = splitmix64(state);
}

std::uint64_t Rng::next_u64() {
    std::uint64_t result = rotl(s_[0] + s_[3], 23) + s_[0];
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float Rng::next_float() {
    // The top 24 bits scaled by 2^-24 give at most 1 - 2^-24, so the result never reaches 1.
    return static_cast<float>(next_u64() >> 40) * 0x1.0p-24f;
}

std::uint64_t Rng::next_below(std::uint64_t bound) {
    if (bound == 0) panic("random bound of zero");
    // Rejection keeps the draw unbiased for bounds that do not divide 2^64.
    std::uint64_t limit = -bound % bound;
    for (;;) {
        std::uint64_t x = next_u64();
        // For a bound of 3 the limit is 2^64 mod 3 = 1, so just x = 0 is drawn again.
        if (x >= limit) return x % bound;
    }
}

Vector2 random_point_in_rect(Rng& rng, Rectangle rect) {
    float x = rect.x + rng.next_float() * rect.width;
    float y = rect.y + rng.next_float() * rect.height;
    return {x, y};
}
