// World steps of a crowded battle: 400 live electro orbs and 20 shooters
// adding more, 60 spinners, 60 bombers with their bombs, four each of beta and
// gamma (with its spinner), two alphas and ten explosion traps, among 100
// anchors and 104 walls. The enemies are invincible so the crowd lasts; each
// run starts from a fresh World and times one second (30 frames) of play.
#include <benchmark/benchmark.h>

#include "bench_levels.hpp"

namespace {

using namespace bench_levels;

void BM_BattleStep(benchmark::State& state) {
    const BenchLevel& level = *find_level("battle");
    std::size_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world = fresh_world(level);
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) bench_step(world, level);
        benchmark::DoNotOptimize(world.player.pos);
        state.PauseTiming();
        entities = world.entities.size();
        world = World();
        state.ResumeTiming();
    }
    state.counters["entities_after"] = static_cast<double>(entities);
    state.counters["s_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 30.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMillisecond);

}  // namespace
