// How the fights and the simulations treat a craft left idle, how often the
// fights are won with a person's hands, and how often a swing goes up into
// Neon's chamber. play_tools.cpp gives the commands.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "beta_pilot.hpp"
#include "fights.hpp"
#include "gamma_play.hpp"
#include "scripted_run.hpp"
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

namespace {

// A gap overhead that a player swings up through from the anchor under it.
struct Gap {
    std::string_view name;
    Save (*save)();  // the story when the player first needs the gap
    Vector2 anchor;
    float above;  // through the gap once the craft is higher than this
    float floor;  // the room's floor under the anchor: swings start above it
};

const Gap gaps[] = {
    {"neon", [] { return beta_play::save_with({SaveFlag::grace, SaveFlag::neon}); }, {4500, -1320}, -2150.0f, 0.0f},
    {"thori",
     [] {
         return gamma_save({SaveFlag::mercury, SaveFlag::enable_velocity_storage, SaveFlag::zinc, SaveFlag::thori});
     },
     {2050, -1520},
     -2100.0f,
     -1200.0f},
};

// One swing on the gap's anchor: the craft set going at `start` with `vel`,
// tethered at once, let go `release` frames later (never: -1). True when it
// is then carried up through the gap within 8 s.
bool swing_through(const Gap& gap, Vector2 anchor, Vector2 start, Vector2 vel, int release) {
    using namespace beta_play;
    LevelPlay play(gap.save(), 7);
    Pilot pilot(play);
    pilot.place(start, vel);
    pilot.latch(anchor);
    pilot.step(release);
    pilot.let_go();
    return pilot.fly_until([&] { return pilot.pos().y < gap.above; }, 240);
}

}  // namespace

// A gap overhead from below, as a player tries it (TETHRANE_GAP=neon, the
// ceiling gap into Neon's chamber in Beta, or thori, the hatch in Thori's
// ceiling in Gamma): swinging on the anchor under the gap (TETHRANE_ANCHOR=x,y
// to try another), the craft caught at a random point below it (150 to 450
// units out, up to 70 degrees either side of straight down, above the room's
// floor) at a random speed (250 to 600 units/s) either way round. The player
// watches the trajectory line and lets go in the middle of the first stretch
// of the next four seconds in which it runs up through the gap; the hand
// lands up to 3 frames early or late. Prints how many of TETHRANE_GAP_TRIALS
// (default 100) swings had such a stretch, its mean length, and how many of
// those went through.
void gap_swings() {
    const char* trials_text = std::getenv("TETHRANE_GAP_TRIALS");
    const int trials = trials_text ? std::atoi(trials_text) : 100;
    const char* name = std::getenv("TETHRANE_GAP");
    const Gap* gap = &gaps[0];
    for (const Gap& g : gaps)
        if (name && g.name == name) gap = &g;
    Vector2 anchor = gap->anchor;
    if (const char* a = std::getenv("TETHRANE_ANCHOR")) std::sscanf(a, "%f,%f", &anchor.x, &anchor.y);
    int with_moment = 0, through = 0, window_frames = 0;
    for (int k = 0; k < trials; ++k) {
        std::mt19937_64 rng(1000 + k);
        std::uniform_real_distribution<float> radius(150.0f, 450.0f), side(-1.22f, 1.22f), speed(250.0f, 600.0f);
        float r = radius(rng), a = side(rng);
        // A craft swinging below the floor is no swing a player can make.
        // (An anchor asked for too near the floor has none: its trials are
        // counted as swings without a moment.)
        auto below_floor = [&] { return anchor.y + r * std::cos(a) > gap->floor - 30.0f; };
        for (int tries = 0; tries < 1000 && below_floor(); ++tries) {
            r = radius(rng);
            a = side(rng);
        }
        if (below_floor()) continue;
        const float s = speed(rng);
        const float turn = (rng() & 1) ? 1.0f : -1.0f;
        const Vector2 start{anchor.x + r * std::sin(a), anchor.y + r * std::cos(a)};
        const Vector2 vel{turn * s * std::cos(a), -turn * s * std::sin(a)};
        int moment = -1;
        for (int f = 3; f <= 120 && moment < 0; ++f) {
            if (swing_through(*gap, anchor, start, vel, f)) moment = f;
        }
        if (moment < 0) continue;
        ++with_moment;
        int last = moment;
        while (last < moment + 30 && swing_through(*gap, anchor, start, vel, last + 1)) ++last;
        window_frames += last - moment + 1;
        Hands hands(k);
        if (swing_through(*gap, anchor, start, vel, std::max(1, (moment + last) / 2 + hands.shift()))) ++through;
    }
    std::printf("the %s gap from the anchor at (%.0f, %.0f): %d of %d swings had a moment to let go, "
                "on average %.1f frames long; let go in its middle, %d of those went through\n",
                std::string(gap->name).c_str(), anchor.x, anchor.y, with_moment, trials,
                with_moment ? float(window_frames) / with_moment : 0.0f, through);
}
