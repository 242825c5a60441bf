// Measuring tools over the shipped levels, run by hand on the Release build
// (configured with -DTETHRANE_TESTS=ON, which builds them beside the tests
// whose level helpers they share; ctest never runs them):
//
//   build/release/bench/play_tools TOOL
//
// Simulations, for finding out why people lose one with its plan and for
// trying plans and level files (hands_analysis.cpp). TETHRANE_SIM names the
// simulation (1 to 11); TETHRANE_PLAN stands in for its plan (moves
// separated by spaces: "s:press,release,x,y" with release -1 for held to the
// end, "d:from,to" and "u:from,to" for Down and Up held) and TETHRANE_FILE
// for its level file (such as a copy being tried):
//   TETHRANE_SIM=5 play_tools hands-one-timing-off   each timing moved alone, -3..+3 frames: which lose
//   TETHRANE_SIM=5 play_tools hands-trials           the hundred people: what each got wrong and reached
//   TETHRANE_SIM=4 TETHRANE_POLISH=2000 play_tools hands-polish
//       nudges the timings and keeps what more people win with (TETHRANE_POLISH_TRIALS,
//       default 100, and TETHRANE_POLISH_SEED, default 7)
//   TETHRANE_SIM=10 TETHRANE_PROBES="1820,800,88 1200,130,88" play_tools hands-where-people-pass
//       how many of a hundred people come within r of each point x,y,r
//   TETHRANE_SIM=10 TETHRANE_TRIAL=3 TETHRANE_CENTRE=1200,800 play_tools hands-path
//       one trial's path (the frame-exact plan without TETHRANE_TRIAL), every fifth frame
//   TETHRANE_SIM=9 play_tools hands-measure          how many win: the hands test's hundred and 300 others
//   TETHRANE_SIM=9 play_tools hands-exact            the plan frame-exact: each goal's frame, what is left
//
// Plans (plan_search.cpp):
//   TETHRANE_SEARCH="tutorial/1-box.zon 1 4 x,y x,y ..." play_tools find-plan
//       the search that found the simulations' and bonus levels' plans: level, the
//       simulation's number or 0 for a bonus level, goals to reach, anchors to aim at;
//       TETHRANE_STEADY=N (a simulation only) keeps the plan that most of N pairs of
//       hands still win with; the file lists the other TETHRANE_SEARCH_* and
//       TETHRANE_STEADY_* settings
//   TETHRANE_TRIALS="tutorial/7-dodge.zon 7 20" TETHRANE_PLAN="press,release,x,y ..." play_tools plan-trials
//       how a plan fares with a person's hands, trial by trial: each goal and hit, what is left
//
// Figures (level_figures.cpp):
//   TETHRANE_FIGHT_TRIALS=100 play_tools fight-figures
//       each fight (TETHRANE_FIGHT="Overseer Beta" for one): how long an idle craft stays
//       unhurt, the share won frame-exact and with a person's hands
//   play_tools idle-starts                            how long an idle craft is unhurt in each simulation
//   TETHRANE_GAP_TRIALS=100 TETHRANE_GAP=neon|thori [TETHRANE_ANCHOR=x,y] play_tools gap-swings
//       swings on the anchor under a gap overhead (Neon's in Beta, Thori's hatch in Gamma), let
//       go when the trajectory line runs up through it, with a person's timing: how many have
//       such a moment, how many go through
#include <cstdio>
#include <exception>
#include <string_view>

#include "play_tools.hpp"

namespace {

struct Tool {
    std::string_view name;
    void (*run)();
};

constexpr Tool tools[] = {
    {"hands-one-timing-off", hands_one_timing_off},
    {"hands-trials", hands_trials},
    {"hands-polish", hands_polish},
    {"hands-where-people-pass", hands_where_people_pass},
    {"hands-path", hands_path},
    {"hands-measure", hands_measure},
    {"hands-exact", hands_exact},
    {"find-plan", find_plan},
    {"plan-trials", plan_trials},
    {"fight-figures", fight_figures},
    {"idle-starts", idle_starts},
    {"gap-swings", gap_swings},
};

int usage() {
    std::fprintf(stderr, "usage: play_tools TOOL (the commands are in bench/play_tools.cpp)\ntools:");
    for (const Tool& tool : tools) std::fprintf(stderr, " %.*s", static_cast<int>(tool.name.size()), tool.name.data());
    std::fprintf(stderr, "\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage();
    for (const Tool& tool : tools) {
        if (tool.name != argv[1]) continue;
        try {
            tool.run();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "error: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "error: no tool named '%s'\n", argv[1]);
    return usage();
}
