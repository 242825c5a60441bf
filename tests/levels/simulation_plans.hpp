// The eleven simulations as the win tests play them: where each is offered
// in the story, the flag that marks it done, and a plan that wins it. The
// plans were found by the steady search (steady_search.hpp), which keeps the
// plan that most often still wins with a person's hands on it, not only
// frame-exact, or worked out from the level's shape, and then polished
// against other people's hands (bench/hands_analysis.cpp).
#pragma once

#include <span>

#include "scripted_run.hpp"

struct SimulationPlan {
    int number;         // 1 to 11, as the simulations menu numbers them
    const char* file;   // the level file
    SaveFlag completion;
    Plan plan;
    // Of the hundred people of the hands test (trials 0 to 99), how many win
    // with this plan: at least half, for every simulation.
    int won_of_100;
};

std::span<const SimulationPlan> simulation_plans();
