// Not a test: the search that found the win tests' plans, run by hand as
//   TETHRANE_SEARCH="tutorial/1-box.zon 1 4 x,y x,y ..." test_levels
//       --gtest_also_run_disabled_tests --gtest_filter='*FindPlan*'
// (level, the simulation number or 0 for a bonus level, goals to reach, the
// anchors to aim at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "scripted_run.hpp"

TEST(PlanSearch, DISABLED_FindPlan) {
    const char* spec = std::getenv("TETHRANE_SEARCH");
    ASSERT_NE(spec, nullptr);
    std::istringstream in(spec);
    std::string level;
    int simulation = 0;
    int goals = 0;
    in >> level >> simulation >> goals;
    SearchLimits limits;
    for (std::string aim; in >> aim;) {
        const auto comma = aim.find(',');
        limits.aims.push_back({std::stof(aim.substr(0, comma)), std::stof(aim.substr(comma + 1))});
    }
    // Key holds to try with each swing, "down:from:to up:from:to ...", frames
    // counted from the press.
    if (const char* s = std::getenv("TETHRANE_SEARCH_KEYS")) {
        std::istringstream keys(s);
        for (std::string k; keys >> k;) {
            const auto c1 = k.find(':');
            const auto c2 = k.find(':', c1 + 1);
            const HeldKey key = k.substr(0, c1) == "up" ? HeldKey::up : HeldKey::down;
            limits.hold_options.push_back(
                {{std::stoi(k.substr(c1 + 1, c2 - c1 - 1)), std::stoi(k.substr(c2 + 1)), key}});
        }
    }
    limits.aim_at_movers = std::getenv("TETHRANE_SEARCH_MOVERS") != nullptr;
    if (const char* s = std::getenv("TETHRANE_SEARCH_HOLD")) limits.max_hold = std::atoi(s);
    if (const char* s = std::getenv("TETHRANE_SEARCH_WINDOW")) limits.press_window = std::atoi(s);
    if (const char* s = std::getenv("TETHRANE_SEARCH_FLIGHT")) limits.flight = std::atoi(s);
    const Save save = simulation > 0 ? story_save_for_simulation(simulation) : bonus_save(level);
    // TETHRANE_SEARCH_HEALTH: the lowest health allowed (the full health when unset).
    const char* lowest = std::getenv("TETHRANE_SEARCH_HEALTH");
    const auto plan = search_plan(save, simulation > 0 ? level : "", goals, limits,
                                  lowest ? std::atoi(lowest) : save.max_health);
    ASSERT_TRUE(plan.has_value());
    std::printf("%s\n", plan_source(*plan).c_str());
}
