// One World step (craft update, common motion and behaviour of every entity,
// spawn pass) on the generated levels of bench_levels.hpp. Each runs a fixed
// number of steps from a fresh level, and again from the level as it stands
// after 10,000 steps (movers wedge themselves between walls, shooters fill
// the bonus arena with orbs).
#include <benchmark/benchmark.h>

#include "bench_levels.hpp"

namespace {

using namespace bench_levels;

constexpr int MEASURED_STEPS = 1000;
constexpr int SETTLING_STEPS = 10000;

void run_steps(benchmark::State& state, std::string_view name, int settle) {
    const BenchLevel& level = *find_level(name);
    World world = fresh_world(level);
    for (int i = 0; i < settle; ++i) bench_step(world, level);
    for (auto _ : state) {
        bench_step(world, level);
        benchmark::DoNotOptimize(world.player.pos);
    }
    state.counters["entities"] = static_cast<double>(world.entities.size());
}

void BM_Movers(benchmark::State& s) { run_steps(s, "movers", 0); }
void BM_MoversAfter10k(benchmark::State& s) { run_steps(s, "movers", SETTLING_STEPS); }
void BM_EveryKind(benchmark::State& s) { run_steps(s, "every_kind", 0); }
void BM_EveryKindAfter10k(benchmark::State& s) { run_steps(s, "every_kind", SETTLING_STEPS); }
void BM_Bonus(benchmark::State& s) { run_steps(s, "bonus", 0); }
void BM_BonusAfter10k(benchmark::State& s) { run_steps(s, "bonus", SETTLING_STEPS); }
void BM_BonusDrained(benchmark::State& s) { run_steps(s, "bonus_drained", 0); }
void BM_BonusDrainedAfter10k(benchmark::State& s) { run_steps(s, "bonus_drained", SETTLING_STEPS); }

BENCHMARK(BM_Movers)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_MoversAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_EveryKind)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_EveryKindAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_Bonus)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_BonusAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_BonusDrained)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_BonusDrainedAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);

}  // namespace
