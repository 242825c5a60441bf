// A simulation's plan against people's hands: for finding out why people
// lose a simulation with its plan, and for trying plans and level files.
// play_tools.cpp gives the commands.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "play_tools.hpp"
#include "simulation_plans.hpp"
#include "steady_search.hpp"

namespace {

// TETHRANE_PLAN, when set, stands for the simulation's own plan: moves
// separated by spaces, "s:press,release,x,y" (release -1: held to the end),
// "d:from,to" and "u:from,to" (Down and Up held).
Plan plan_from_text(const char* text) {
    Plan plan;
    std::istringstream in(text);
    for (std::string m; in >> m;) {
        if (m.rfind("s:", 0) == 0) {
            Swing w{};
            std::sscanf(m.c_str() + 2, "%d,%d,%f,%f", &w.press, &w.release, &w.aim.x, &w.aim.y);
            if (w.release < 0) w.release = 1 << 30;
            plan.swings.push_back(w);
        } else {
            KeyHold h{};
            std::sscanf(m.c_str() + 2, "%d,%d", &h.from, &h.to);
            h.key = m[0] == 'u' ? HeldKey::up : HeldKey::down;
            plan.holds.push_back(h);
        }
    }
    return plan;
}

SimulationPlan chosen;

// The simulation TETHRANE_SIM names, with TETHRANE_PLAN and TETHRANE_FILE in
// place of its plan and its level.
const SimulationPlan* chosen_simulation() {
    const char* n = required_env("TETHRANE_SIM", "the simulation's number, 1 to 11");
    for (const SimulationPlan& s : simulation_plans()) {
        if (s.number != std::atoi(n)) continue;
        chosen = s;
        if (const char* p = std::getenv("TETHRANE_PLAN")) chosen.plan = plan_from_text(p);
        if (const char* f = std::getenv("TETHRANE_FILE")) chosen.file = f;
        return &chosen;
    }
    throw ToolInputError(std::string("no simulation numbered ") + n);
}

// Every frame of the plan a person can be early or late with, by name.
std::vector<std::pair<std::string, int*>> timings(Plan& plan) {
    std::vector<std::pair<std::string, int*>> out;
    for (std::size_t i = 0; i < plan.swings.size(); ++i) {
        out.push_back({"swing " + std::to_string(i) + " press", &plan.swings[i].press});
        if (plan.swings[i].release < (1 << 29))
            out.push_back({"swing " + std::to_string(i) + " release", &plan.swings[i].release});
    }
    for (std::size_t i = 0; i < plan.holds.size(); ++i) {
        out.push_back({"hold " + std::to_string(i) + " from", &plan.holds[i].from});
        out.push_back({"hold " + std::to_string(i) + " to", &plan.holds[i].to});
    }
    return out;
}

// Plays `plan` as given in `play`: the frames at which goals are reached,
// and the coins left at the end.
std::string play_logged(LevelPlay& level, const Plan& plan, bool* won) {
    LevelPlay* play = &level;
    play->finish_dialogue();
    GoalTracker goals;
    goals.observe(play->world);
    std::ostringstream log;
    const int end = last_move(plan) + PLAN_GRACE_FRAMES;
    for (int frame = 0; frame < end && !play->world.outcome; ++frame) {
        apply_plan_frame(*play, plan, frame);
        play->step();
        const std::size_t before = goals.collected().size();
        goals.observe(play->world);
        if (goals.collected().size() > before) log << " goal@" << frame;
    }
    *won = play->world.outcome == Outcome::victory;
    for (const Entity& e : play->world.entities) {
        if (e.kind.tag() != EntityKind::Tag::coin || e.dead) continue;
        const Coin& c = kind_as<Coin>(e);
        log << " left(" << c.pos.x << "," << c.pos.y << ")";
    }
    return log.str();
}

}  // namespace

// Each timing of the plan moved alone, -3..+3 frames: which of them lose.
void hands_one_timing_off() {
    const SimulationPlan* sim = chosen_simulation();
    Plan plan = sim->plan;
    for (auto& [name, t] : timings(plan)) {
        std::printf("%-18s", name.c_str());
        const int was = *t;
        for (int d = -3; d <= 3; ++d) {
            *t = was + d;
            bool won = false;
            play_logged(*open_simulation(story_save_for_simulation(sim->number), sim->file), plan, &won);
            std::printf(" %+d:%s", d, won ? "won " : "LOST");
        }
        *t = was;
        std::printf("\n");
    }
}

// The hundred people of the hands test: what each got wrong and what each reached.
void hands_trials() {
    const SimulationPlan* sim = chosen_simulation();
    const Save story = story_save_for_simulation(sim->number);
    for (std::uint64_t t = 0; t < 100; ++t) {
        Trial trial = start_trial(story, sim->file, sim->plan, t);
        Plan planned = sim->plan;
        Plan played = trial.played;
        auto a = timings(planned);
        auto b = timings(played);
        std::ostringstream shifts;
        for (std::size_t i = 0; i < a.size(); ++i) shifts << (i ? "," : "") << (*b[i].second - *a[i].second);
        bool won = false;
        const std::string log = play_logged(*trial.play, trial.played, &won);
        std::printf("trial %2d %s shifts [%s]%s\n", static_cast<int>(t), won ? "won " : "LOST",
                    shifts.str().c_str(), log.c_str());
    }
}

namespace {

bool plan_is_sound(const Plan& p) {
    for (std::size_t i = 0; i < p.swings.size(); ++i) {
        const Swing& s = p.swings[i];
        if (s.press < 0 || s.release <= s.press) return false;
        if (i + 1 < p.swings.size() && p.swings[i + 1].press <= s.release) return false;
    }
    for (const KeyHold& h : p.holds)
        if (h.from < 0 || h.to <= h.from) return false;
    return true;
}

}  // namespace

// Nudges the plan's timings one way and another and keeps what more people
// win with (counted over trials other than the hands test's own).
void hands_polish() {
    const SimulationPlan* sim = chosen_simulation();
    const char* n = std::getenv("TETHRANE_POLISH");
    const int rounds = n ? std::atoi(n) : 500;
    const char* t = std::getenv("TETHRANE_POLISH_TRIALS");
    const int trials = t ? std::atoi(t) : 100;
    const Save story = story_save_for_simulation(sim->number);
    auto score = [&](const Plan& p) {
        if (!plan_is_sound(p)) return -1;
        auto exact = open_simulation(story, sim->file);
        play_plan(*exact, p, 30 * 120);
        if (exact->world.outcome != Outcome::victory) return -1;
        return wins_with_hands(story, sim->file, p, 5000, trials);
    };
    std::mt19937_64 rng(std::getenv("TETHRANE_POLISH_SEED") ? std::strtoull(std::getenv("TETHRANE_POLISH_SEED"), nullptr, 10) : 7);
    Plan best = sim->plan;
    int best_score = score(best);
    std::printf("start: %d of %d\n", best_score, trials);
    for (int r = 0; r < rounds; ++r) {
        Plan cand = best;
        auto ts = timings(cand);
        const int k = static_cast<int>(rng() % ts.size());
        const int d = static_cast<int>(rng() % 7) - 3;
        if (d == 0) continue;
        switch (rng() % 3) {
            case 0: *ts[static_cast<std::size_t>(k)].second += d; break;
            case 1:  // everything from this timing on
                for (std::size_t i = 0; i < ts.size(); ++i) {
                    if (*ts[i].second >= *ts[static_cast<std::size_t>(k)].second && *ts[i].second < (1 << 29))
                        *ts[i].second += d;
                }
                break;
            default:  // a whole swing, or a whole hold
                if (k + 1 < static_cast<int>(ts.size())) {
                    *ts[static_cast<std::size_t>(k)].second += d;
                    *ts[static_cast<std::size_t>(k) + 1].second += d;
                }
        }
        const int s = score(cand);
        if (s >= best_score) {
            if (s > best_score) {
                std::printf("round %d: %d of %d  %s\n", r, s, trials, plan_source(cand).c_str());
                std::fflush(stdout);
            }
            best_score = s;
            best = cand;
        }
    }
    std::printf("best: %d of %d on the polishing trials, %d of 100 on the hands test's\n%s\n", best_score, trials,
                wins_with_hands(story, sim->file, best, 0, 100), plan_source(best).c_str());
}

// Where the hundred people's crafts pass: for each point asked (x,y,r), how
// many of them come within r of it (plus the craft's own radius).
void hands_where_people_pass() {
    const SimulationPlan* sim = chosen_simulation();
    const char* spec = required_env("TETHRANE_PROBES", "the points asked, x,y,r separated by spaces");
    struct Probe { float x, y, r; int hits = 0; };
    std::vector<Probe> probes;
    std::istringstream in(spec);
    for (std::string p; in >> p;) {
        Probe q{};
        std::sscanf(p.c_str(), "%f,%f,%f", &q.x, &q.y, &q.r);
        probes.push_back(q);
    }
    const Save story = story_save_for_simulation(sim->number);
    for (std::uint64_t t = 5000; t < 5100; ++t) {
        Trial trial = start_trial(story, sim->file, sim->plan, t);
        LevelPlay& play = *trial.play;
        play.finish_dialogue();
        std::vector<bool> hit(probes.size(), false);
        const int end = last_move(trial.played) + PLAN_GRACE_FRAMES;
        for (int frame = 0; frame < end && !play.world.outcome; ++frame) {
            apply_plan_frame(play, trial.played, frame);
            play.step();
            for (std::size_t i = 0; i < probes.size(); ++i) {
                const float dx = play.player().pos.x - probes[i].x, dy = play.player().pos.y - probes[i].y;
                if (dx * dx + dy * dy <= (probes[i].r + 24) * (probes[i].r + 24)) hit[i] = true;
            }
        }
        for (std::size_t i = 0; i < probes.size(); ++i) probes[i].hits += hit[i];
    }
    for (const Probe& p : probes) std::printf("probe %g,%g r %g: %d of 100\n", p.x, p.y, p.r, p.hits);
}

// One trial's path (TETHRANE_TRIAL, the frame-exact plan when unset): every
// fifth frame, where the craft is seen from TETHRANE_CENTRE (x,y).
void hands_path() {
    const SimulationPlan* sim = chosen_simulation();
    float cx = 0, cy = 0;
    if (const char* c = std::getenv("TETHRANE_CENTRE")) std::sscanf(c, "%f,%f", &cx, &cy);
    const Save story = story_save_for_simulation(sim->number);
    const char* t = std::getenv("TETHRANE_TRIAL");
    Trial trial = t ? start_trial(story, sim->file, sim->plan, std::strtoull(t, nullptr, 10))
                    : Trial{sim->plan, open_simulation(story, sim->file)};
    LevelPlay& play = *trial.play;
    play.finish_dialogue();
    const int end = last_move(trial.played) + PLAN_GRACE_FRAMES;
    for (int frame = 0; frame < end && !play.world.outcome; ++frame) {
        apply_plan_frame(play, trial.played, frame);
        play.step();
        const Player& p = play.player();
        if (frame % 5 == 0) {
            const float dx = p.pos.x - cx, dy = p.pos.y - cy;
            std::printf("%4d pos %5.0f,%5.0f r %4.0f angle %4.0f speed %4.0f %s%s%s\n", frame, p.pos.x, p.pos.y,
                        std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx) * 57.29578f, std::sqrt(p.vel.x * p.vel.x + p.vel.y * p.vel.y),
                        p.tethered ? "tethered" : "", play.keys.down ? " down" : "", play.keys.up ? " up" : "");
        }
    }
    std::printf("%s\n", plan_source(trial.played).c_str());
}

// How many people win with the plan: the hands test's hundred and three
// hundred others, and whether the frame-exact plan wins.
void hands_measure() {
    const SimulationPlan* sim = chosen_simulation();
    const Save story = story_save_for_simulation(sim->number);
    auto exact = open_simulation(story, sim->file);
    const int frames = play_plan(*exact, sim->plan, 30 * 120);
    std::printf("frame-exact: %s after %d frames\n", exact->world.outcome == Outcome::victory ? "won" : "LOST", frames);
    std::printf("hands test: %d of 100; others: %d of 300\n", wins_with_hands(story, sim->file, sim->plan, 0, 100),
                wins_with_hands(story, sim->file, sim->plan, 5000, 300));
}

// The plan frame-exact: when each goal is reached, and what is left.
void hands_exact() {
    const SimulationPlan* sim = chosen_simulation();
    bool won = false;
    const std::string log =
        play_logged(*open_simulation(story_save_for_simulation(sim->number), sim->file), sim->plan, &won);
    std::printf("exact: %s%s\n", won ? "won " : "LOST", log.c_str());
}
