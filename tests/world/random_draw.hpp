// Random numbers for the tests that compare a fast path with the plain one
// on generated worlds, from the World's own seeded generator.
#pragma once

#include <cmath>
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
    // 1e-45 to 1e-15 either way, evenly spread over the exponent, or now and
    // then nothing: lengths whose squares round or vanish in single precision.
    float tiny() {
        if (chance(0.1f)) return 0.0f;
        float t = static_cast<float>(std::pow(10.0, double(in(-45.0f, -15.0f))));
        return chance(0.5f) ? t : -t;
    }
    // A length, either way, whose square lies between one and one and a half
    // steps of the smallest float (1.4e-45) and rounds down to one: the length
    // taken from it comes out up to a fifth short.
    float tiny_worst() {
        float t = in(3.75e-23f, 4.58e-23f);
        return chance(0.5f) ? t : -t;
    }
};

// A mover riding along with a moving wall near an axis of the level: both
// travel the same whole number of units a frame along the axis (sums that
// stay exact), and the mover drifts across it by a tiny amount a frame or not
// at all, so that the contact test's path between them is that short, or
// nothing. The wall, as the test sees it this frame, stands nearly along the
// drift at about the distance by which the test lengthens such a path.
struct Rider {
    Vector2 pos, step;  // the mover, and its displacement this frame
    Vector2 off;        // the wall's displacement this frame
    Vector2 a, b;       // the wall
    float radius;
    bool deadly;
};

inline Rider rider(Draw& d) {
    const bool drift_in_y = d.chance(0.5f);
    auto place = [&](float along, float across) {
        return drift_in_y ? Vector2{along, across} : Vector2{across, along};
    };
    const float along = d.chance(0.1f) ? d.tiny() : std::round(d.in(-1500, 1500));
    const float across = d.chance(0.5f) ? 0.0f : d.tiny();
    const float k = (d.chance(0.5f) ? 1.0f : 2.0f) * (d.chance(0.5f) ? 1.0f : -1.0f);
    const float drift = d.chance(0.7f) ? d.tiny_worst() : d.tiny();
    Rider r;
    r.pos = place(along, across);
    r.step = place(k, drift);
    r.off = place(k, 0.0f);
    r.radius = d.chance(0.4f) ? 12.0f : (d.chance(0.6f) ? d.in(0, 90) : d.in(250, 400));
    r.deadly = d.chance(r.radius > 200.0f ? 0.7f : 0.2f);
    // The contact distance along a path that grazes the wall.
    const float ext = r.deadly ? r.radius : r.radius + 60.0f;
    const float dir = drift < 0.0f || (drift == 0.0f && d.chance(0.5f)) ? -1.0f : 1.0f;
    const float reach = dir * ext * d.in(0.98f, 1.22f);
    const float tilt = d.chance(0.8f) ? d.in(-0.09f, 0.09f) : d.in(-0.5f, 0.5f);
    const float length = d.in(10, 60), before = d.in(0.2f, 4.0f);
    // The wall crosses the mover's line `reach` away from it, a little
    // beyond its near end.
    r.a = place(along - before * std::sin(tilt), across + reach - before * std::cos(tilt));
    r.b = place(along + (length - before) * std::sin(tilt), across + reach + (length - before) * std::cos(tilt));
    return r;
}
