// How the fights and the simulations treat a craft left idle, and how often
// the fights are won with a person's hands. play_tools.cpp gives the commands.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fights.hpp"
#include "play_tools.hpp"
#include "simulation_plans.hpp"

namespace {

// Frames from the end of the opening dialogue (the load, when there is none)
// until a craft left alone is first hurt; `limit` when it never is.
int idle_frames_unhurt(const SimulationPlan& sim, int limit, std::uint64_t seed = 12345) {
    auto play = open_simulation(story_save_for_simulation(sim.number), sim.file, seed);
    play->finish_dialogue();
    const int health = play->player().health;
    for (int frame = 0; frame < limit; ++frame) {
        play->step();
        if (play->player().health < health || play->world.outcome) return frame;
    }
    return limit;
}

}  // namespace

// For each fight (TETHRANE_FIGHT="Overseer Beta" for one): the fewest frames
// an idle craft stays unhurt after the dialogue over five seeds (up to 900),
// and the share of TETHRANE_FIGHT_TRIALS trials (100 when unset) won
// frame-exact (up to ten) and with a person's hands.
void fight_figures() {
    const char* trials_text = std::getenv("TETHRANE_FIGHT_TRIALS");
    const int trials = trials_text ? std::atoi(trials_text) : 100;
    const char* only = std::getenv("TETHRANE_FIGHT");
    for (Fight fight : all_fights) {
        if (only && fight_name(fight) != only) continue;
        const auto t0 = std::chrono::steady_clock::now();
        int least_idle = 900;
        for (int seed = 1; seed <= 5; ++seed) least_idle = std::min(least_idle, idle_frames_unhurt(fight, seed, 900));
        const float exact = fight_win_rate(fight, std::min(trials, 10), std::nullopt);
        const float human = fight_win_rate(fight, trials, HandNoise{});
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string name(fight_name(fight));
        std::printf("%-26s idle %4d frames  exact %3.0f%%  hands %3.0f%% of %d  (%.0f s)\n", name.c_str(), least_idle,
                    100.0f * exact, 100.0f * human, trials, s);
        std::fflush(stdout);
    }
}

// For each simulation: how long an idle craft stays unhurt after the opening
// dialogue, up to a minute.
void idle_starts() {
    for (const SimulationPlan& sim : simulation_plans()) {
        const int frames = idle_frames_unhurt(sim, 30 * 60);
        if (frames == 30 * 60) {
            std::printf("simulation %2d: idle craft not hurt in 60 s\n", sim.number);
        } else {
            std::printf("simulation %2d: idle craft first hurt after %.2f s\n", sim.number, frames / 30.0);
        }
    }
}
