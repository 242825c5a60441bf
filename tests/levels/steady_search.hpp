// Plans that survive a person's hands. A plan found frame-exact proves that
// a level can be won; whether a person can win it depends on how much of the
// plan still works with each press a few frames off and each aim a few units
// off. These helpers replay a plan that way, and search for the plan that
// most often still wins.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "scripted_run.hpp"

// The last frame at which the plan's hand or keys still do something.
int last_move(const Plan& plan);

// A plan's win counts when it comes at most this long after its last move:
// long enough for the last flight to end, too short for a craft left to
// bounce round a room to pick up what the plan missed.
inline constexpr int PLAN_GRACE_FRAMES = 10 * 30;

// Trial `trial` of the plan in simulation `level`, opened from `story`: the
// hands and the World's random generator are both seeded from the trial
// number, so a trial plays the same every time.
struct Trial {
    Plan played;  // the plan as these hands make it
    std::unique_ptr<LevelPlay> play;
};
Trial start_trial(const Save& story, const std::string& level, const Plan& plan, std::uint64_t trial);
// True when the trial wins the level within PLAN_GRACE_FRAMES of the plan's last move.
bool won_with_hands(const Save& story, const std::string& level, const Plan& plan, std::uint64_t trial);
// How many of the trials first .. first + count - 1 are won.
int wins_with_hands(const Save& story, const std::string& level, const Plan& plan, std::uint64_t first,
                    int count);

struct SteadyLimits {
    // Where the candidate moves come from: presses, aims, key holds,
    // releases and the flight judged after a release, as the plain search.
    SearchLimits swings;
    // Hands played along: each candidate move is scored by how many of these
    // still reach a goal with it, each from where its own hands left the
    // craft after the moves before.
    int hands = 16;
    std::size_t scored = 24;  // candidates per step played with every hand
    // A swing that keeps fewer of the hands than this is not taken.
    double least_kept = 0.3;
    std::uint64_t seed = 1;
    // Each plan found is played whole by this many other hands (trials from
    // 1000 on, apart from the ones the tests count); the search stops at the
    // first that wins this share of them, else returns the best.
    int trials = 100;
    double good_enough = 0.7;
    // Swings in a row that only build speed for a later one, tried when no
    // swing reaches a goal.
    int pumps = 0;
    // Also moves that keep the button down: latch on, reel in or out with
    // the keys (`swings.hold_options`) while holding, let go later.
    bool keep_holding = false;
};

// Finds, move by move, a plan that reaches `goal_count` more goals than the
// World started with (and then the victory) with as many of the hands as it
// can keep, never letting the craft's health fall below `lowest_health`.
// The candidates of each step are the moves that reach a goal frame-exact,
// best surrounded by other such moves first (a few of each kind of move);
// each is then played by every hand, and the ones that keep most are tried
// first (the next ones when a later step finds nothing, or the plan is not
// good enough). Prints its progress and each plan's share of trials won; the
// first good enough plan, else the best found; none when none is found
// within the budget.
std::optional<Plan> search_steady_plan(const Save& story, const std::string& level, int goal_count,
                                       const SteadyLimits& limits, int lowest_health);
