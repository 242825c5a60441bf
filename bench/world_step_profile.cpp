// Steps one of the benchmark levels and reports what a step costs, for
// profiling under callgrind, whose instruction counts hold steady on a busy
// machine where timings do not:
//
//   valgrind --tool=callgrind --instr-atstart=no
//            build/bench/bench/world_step_profile bonus 10000 100
//
// runs 10,000 steps of the "bonus" level uninstrumented (fast), then counts
// the instructions of the next 100 steps only. Divide the "Collected" total by
// the step count. Outside valgrind it prints the wall time per step.
//
// Usage: world_step_profile LEVEL SETTLE STEPS [HASH]
//   LEVEL is one of bench_levels.hpp's levels; with HASH it also prints a hash
//   of the World after the run, to hold two builds to the same results.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#endif

#include "bench_levels.hpp"
#include "world/entity_queries.hpp"

using namespace bench_levels;

namespace {

// Every bit of the craft and of every entity's common fields and position.
std::uint64_t world_hash(const World& w) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto vec = [&](Vector2 v) { mix(&v.x, sizeof v.x), mix(&v.y, sizeof v.y); };
    vec(w.player.pos), vec(w.player.vel), mix(&w.player.hurt_time, 4);
    for (const Entity& e : w.entities) {
        mix(&e.id, sizeof e.id), mix(&e.dead, 1), vec(e.vel), mix(&e.angle, 4), mix(&e.angle_vel, 4);
        if (auto pos = entity_position(e)) vec(*pos);
    }
    std::uint64_t n = w.entities.size();
    mix(&n, sizeof n);
    return h;
}

int usage() {
    std::fprintf(stderr, "usage: world_step_profile LEVEL SETTLE STEPS [HASH]\nlevels:");
    for (const auto& level : LEVELS) std::fprintf(stderr, " %.*s", int(level.name.size()), level.name.data());
    std::fprintf(stderr, "\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "HASH") != 0)) return usage();
    const BenchLevel* level = find_level(argv[1]);
    const int settle = std::atoi(argv[2]);
    const int steps = std::atoi(argv[3]);
    if (!level || settle < 0 || steps < 1) return usage();

    World world = fresh_world(*level);
    for (int i = 0; i < settle; ++i) bench_step(world, *level);
    std::size_t before = world.entities.size();

    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) bench_step(world, *level);
    auto t1 = std::chrono::steady_clock::now();
    CALLGRIND_STOP_INSTRUMENTATION;

    double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
    std::printf("%s: %d steps after %d: %.1f us a step, entities %zu -> %zu\n", argv[1], steps, settle, us,
                before, world.entities.size());
    if (argc == 5) std::printf("hash %016llx\n", static_cast<unsigned long long>(world_hash(world)));
    return 0;
}
