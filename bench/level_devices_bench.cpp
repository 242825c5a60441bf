// One World step on a generated level of the room devices: belts carrying
// their items, goal generators, chasers, drones, a titan game, anchors on
// routes, coins, gates, hazards, repair stations, npcs, timers, launch pads,
// talk zones, camera rooms and the gravity, space and speed zones; about 800
// entities once the belts have filled.
#include <benchmark/benchmark.h>

#include "bench_levels.hpp"

namespace {

using namespace bench_levels;

void BM_LevelDevicesStep(benchmark::State& state) {
    const BenchLevel& level = *find_level("devices");
    World world = fresh_world(level);
    for (auto _ : state) {
        bench_step(world, level);
        benchmark::DoNotOptimize(world.player.pos);
    }
    state.counters["entities"] = static_cast<double>(world.entities.size());
}
BENCHMARK(BM_LevelDevicesStep)->Unit(benchmark::kMicrosecond);

}  // namespace
