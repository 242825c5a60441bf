// Finding plans that win a level, and trying a plan with a person's hands.
// play_tools.cpp gives the commands; find_plan reads these settings too:
//   TETHRANE_SEARCH_KEYS="down:from:to up:from:to ..."  key holds to try with each
//       swing, frames counted from the press
//   TETHRANE_SEARCH_MOVERS (set)  also aim at what moves
//   TETHRANE_SEARCH_HOLD, _WINDOW, _FLIGHT, _BRANCHES, _BUDGET  the search's limits
//   TETHRANE_SEARCH_HEALTH  the lowest health allowed (the full health when unset)
//   TETHRANE_STEADY_SCORED, _KEEP, _SEED, _PUMPS, _HOLD (set), _GOOD  the steady
//       search's settings (steady_search.hpp)
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "play_tools.hpp"
#include "scripted_run.hpp"
#include "steady_search.hpp"
#include "world/lookups.hpp"

// The search that found the win tests' plans.
void find_plan() {
    const char* spec = required_env("TETHRANE_SEARCH", "\"LEVEL SIMULATION GOALS x,y ...\"");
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
    if (const char* s = std::getenv("TETHRANE_SEARCH_BRANCHES")) limits.branches = std::strtoul(s, nullptr, 10);
    if (const char* s = std::getenv("TETHRANE_SEARCH_BUDGET")) limits.budget = std::atoi(s);
    const Save save = simulation > 0 ? story_save_for_simulation(simulation) : bonus_save(level);
    // TETHRANE_SEARCH_HEALTH: the lowest health allowed (the full health when unset).
    const char* lowest = std::getenv("TETHRANE_SEARCH_HEALTH");
    const int health = lowest ? std::atoi(lowest) : save.max_health;
    std::optional<Plan> plan;
    if (const char* steady = std::getenv("TETHRANE_STEADY")) {
        if (simulation <= 0) throw ToolInputError("TETHRANE_STEADY searches a simulation only");
        SteadyLimits s;
        s.swings = limits;
        s.hands = std::atoi(steady);
        // TETHRANE_STEADY_SCORED: candidates played by every hand at each step;
        // TETHRANE_STEADY_KEEP: the least share of hands a swing must keep.
        if (const char* n = std::getenv("TETHRANE_STEADY_SCORED")) s.scored = std::strtoul(n, nullptr, 10);
        if (const char* k = std::getenv("TETHRANE_STEADY_KEEP")) s.least_kept = std::atof(k);
        if (const char* seed = std::getenv("TETHRANE_STEADY_SEED")) s.seed = std::strtoull(seed, nullptr, 10);
        // TETHRANE_STEADY_PUMPS: swings in a row that may only build speed.
        if (const char* n = std::getenv("TETHRANE_STEADY_PUMPS")) s.pumps = std::atoi(n);
        // TETHRANE_STEADY_HOLD set: also moves that keep the button down.
        s.keep_holding = std::getenv("TETHRANE_STEADY_HOLD") != nullptr;
        // TETHRANE_STEADY_GOOD: the share of trials that ends the search.
        if (const char* g = std::getenv("TETHRANE_STEADY_GOOD")) s.good_enough = std::atof(g);
        plan = search_steady_plan(save, level, goals, s, health);
    } else {
        plan = search_plan(save, simulation > 0 ? level : "", goals, limits, health);
    }
    if (!plan) {
        std::printf("no plan found\n");
        return;
    }
    std::printf("%s\n", plan_source(*plan).c_str());
    if (simulation > 0) {
        const int wins = wins_with_hands(save, level, *plan, 0, 100);
        std::printf("won by %d of 100 pairs of hands\n", wins);
    }
}

// How a plan fares with a person's hands, trial by trial (the trials the
// hands test counts): when each goal is reached and each hit taken, and the
// coins left.
void plan_trials() {
    const char* spec = required_env("TETHRANE_TRIALS", "\"LEVEL SIMULATION TRIALS\"");
    const char* swings = required_env("TETHRANE_PLAN", "the swings, \"press,release,x,y ...\"");
    std::istringstream in(spec);
    std::string level;
    int simulation = 0;
    int trials = 0;
    in >> level >> simulation >> trials;
    Plan plan;
    std::istringstream ps(swings);
    for (std::string s; ps >> s;) {
        Swing w{};
        std::sscanf(s.c_str(), "%d,%d,%f,%f", &w.press, &w.release, &w.aim.x, &w.aim.y);
        plan.swings.push_back(w);
    }
    const Save save = story_save_for_simulation(simulation);
    for (int t = 0; t < trials; ++t) {
        Trial trial = start_trial(save, level, plan, static_cast<std::uint64_t>(t));
        LevelPlay& play = *trial.play;
        play.finish_dialogue();
        GoalTracker goals;
        goals.observe(play.world);
        std::ostringstream log;
        int health = play.player().health;
        const int end = last_move(trial.played) + PLAN_GRACE_FRAMES;
        int frame = 0;
        for (; frame < end && !play.world.outcome; ++frame) {
            apply_plan_frame(play, trial.played, frame);
            play.step();
            const std::size_t before = goals.collected().size();
            goals.observe(play.world);
            if (goals.collected().size() > before) log << " goal@" << frame;
            if (play.player().health < health) log << " hit@" << frame;
            health = play.player().health;
        }
        for (const Entity& e : play.world.entities) {
            if (e.kind.tag() != EntityKind::Tag::coin) continue;
            const Coin& c = kind_as<Coin>(e);
            log << " left(" << c.pos.x << "," << c.pos.y << ")";
        }
        const char* how = play.world.outcome == Outcome::victory ? "won" : play.world.outcome ? "lost" : "ran out";
        std::printf("trial %d: %s at %d,%s\n", t, how, frame, log.str().c_str());
    }
}
