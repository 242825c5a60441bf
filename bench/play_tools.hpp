// The measuring tools over the shipped levels: each is run by hand, prints
// its figures on standard output and checks nothing. play_tools.cpp lists
// them with the commands that run them.
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

// Input a tool cannot go on without (a missing or unknown variable): the
// program prints it and exits with status 1.
struct ToolInputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The environment variable, or ToolInputError saying what it is for.
inline const char* required_env(const char* name, const char* what) {
    const char* value = std::getenv(name);
    if (value == nullptr) throw ToolInputError(std::string(name) + " must be set: " + what);
    return value;
}

// A simulation's plan against people's hands (hands_analysis.cpp).
void hands_one_timing_off();
void hands_trials();
void hands_polish();
void hands_where_people_pass();
void hands_path();
void hands_measure();
void hands_exact();

// Finding plans and trying them (plan_search.cpp).
void find_plan();
void plan_trials();

// How the fights and the simulations treat an idle craft and a person's
// hands (level_figures.cpp).
void fight_figures();
void idle_starts();
// How often a swing under a gap overhead goes up through it.
void gap_swings();
