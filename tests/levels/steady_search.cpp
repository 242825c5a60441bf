#include "steady_search.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"

namespace {

// Keeps the hands' draws apart from the World's for the same trial number.
constexpr std::uint64_t WORLD_SEED_BASE = 0x5eed0000;
// Frames of a swing whose button is still held.
constexpr int HELD_ON = 1 << 30;

}  // namespace

int last_move(const Plan& plan) {
    int last = 0;
    // A button held to the end (its release pushed a few frames either way
    // by the hands) has no last move of its own.
    for (const Swing& s : plan.swings) last = std::max({last, s.press, s.release < HELD_ON / 2 ? s.release : 0});
    for (const KeyHold& h : plan.holds) last = std::max(last, h.to);
    for (const KeyPress& p : plan.presses) last = std::max(last, p.frame);
    return last;
}

Trial start_trial(const Save& story, const std::string& level, const Plan& plan, std::uint64_t trial) {
    Hands hands(trial);
    return Trial{jitter_plan(plan, hands), open_simulation(story, level, WORLD_SEED_BASE + trial)};
}

bool won_with_hands(const Save& story, const std::string& level, const Plan& plan, std::uint64_t trial) {
    Trial t = start_trial(story, level, plan, trial);
    play_plan(*t.play, t.played, last_move(t.played) + PLAN_GRACE_FRAMES);
    return t.play->world.outcome == Outcome::victory;
}

int wins_with_hands(const Save& story, const std::string& level, const Plan& plan, std::uint64_t first,
                    int count) {
    int wins = 0;
    for (int k = 0; k < count; ++k) {
        if (won_with_hands(story, level, plan, first + static_cast<std::uint64_t>(k))) ++wins;
    }
    return wins;
}

namespace {

bool holding(const Plan& plan) { return !plan.swings.empty() && plan.swings.back().release >= HELD_ON; }

// One person's play so far, up to the frame its state stands at: the swings
// as these hands made them, and the goals reached once the last move's
// flight is judged.
struct Hand {
    SearchState state;
    Plan played;
    std::size_t goals = 0;
};

Hand copy_hand(const Hand& h) { return Hand{copy_state(h.state), h.played, h.goals}; }

// What one step of a plan adds. A swing presses and lets go; with the
// button kept down, a latch presses and holds on, keys reel in or out while
// it holds, and a let-go ends it.
enum class MoveKind { swing, latch, keys, let_go };

struct Move {
    MoveKind kind = MoveKind::swing;
    Swing swing;                  // swing, latch: the press (and release); let-go: the release
    std::vector<KeyHold> holds;   // frames counted from the level's start
};

void add_move(Plan& plan, const Move& m) {
    if (m.kind == MoveKind::swing || m.kind == MoveKind::latch) plan.swings.push_back(m.swing);
    if (m.kind == MoveKind::let_go) plan.swings.back().release = m.swing.release;
    plan.holds.insert(plan.holds.end(), m.holds.begin(), m.holds.end());
}

// The move as hands with these errors make it, from frame `now` on.
Move jittered(const Move& m, Hands& errors, int now) {
    Move j = m;
    Swing& s = j.swing;
    if (m.kind == MoveKind::swing || m.kind == MoveKind::latch) {
        s.press = std::max(s.press + errors.shift(), now);
        if (m.kind == MoveKind::swing) s.release = std::max(s.release + errors.shift(), s.press + 1);
        const Vector2 d = errors.offset();
        s.aim = {s.aim.x + d.x, s.aim.y + d.y};
    }
    if (m.kind == MoveKind::let_go) s.release = std::max(s.release + errors.shift(), now);
    for (KeyHold& k : j.holds) {
        k.from = std::max(k.from + errors.shift(), now);
        k.to = std::max(k.to + errors.shift(), k.from + 1);
    }
    return j;
}

struct Candidate {
    Move move;
    int reach = 0;       // the frame-exact play reaches the goal then
    int neighbours = 0;  // nearby moves that also reach one
};

// Orbitable things that do not stay where the level put them: anchors on a
// route, and whatever else the craft can latch onto (an Enforcer, say).
bool moves(const Entity& e) {
    if (e.kind.tag() != EntityKind::Tag::anchor) return true;
    return !kind_as<Anchor>(e).path.empty();
}

bool hurt(const World& w, int lowest_health) { return w.player.health < lowest_health || w.outcome == Outcome::defeat; }

// The craft's speed and height in one figure, per unit of mass: the tether
// keeps the speed while the craft climbs, so a swing can raise it, and free
// flight (bounces included) keeps it.
float energy(const World& w) {
    const Player& p = w.player;
    Vector2 g{0.0f, 0.0f};
    if (p.gravity.tag() == Gravity::Tag::dir && !p.in_space) g = union_field<Vector2>(p.gravity);
    return 0.5f * vec_dot(p.vel, p.vel) - vec_dot(g, p.pos);
}

// What a step asks of a move: to reach goals, or to let go with more energy
// than the craft had (a swing that builds speed for a later one).
struct StepGoal {
    std::size_t goals = 0;
    std::optional<float> gain;  // energy gained by the release, when it is asked for
};

// Plays `hand` on with `move` added (made exactly as given) and judges it:
// the hand where the next step starts (just after a release, or where the
// goal is reached while the button stays down), or none when the goal is
// not reached or the craft is hurt. A pump is judged just after its release
// (energy stays the same in flight).
std::optional<Hand> play_move(LevelPlay& play, const Hand& hand, const Move& move, const StepGoal& goal,
                              const SearchLimits& limits, int lowest_health) {
    Hand next{copy_state(hand.state), hand.played, hand.goals};
    add_move(next.played, move);
    const bool releases = move.kind == MoveKind::swing || move.kind == MoveKind::let_go;
    if (releases) {
        while (next.state.frame <= move.swing.release) {
            advance(play, next.state, next.played);
            if (hurt(next.state.world, lowest_health)) return std::nullopt;
        }
        if (goal.gain) {
            if (energy(next.state.world) - energy(hand.state.world) < *goal.gain) return std::nullopt;
            return next;
        }
        SearchState flying = copy_state(next.state);
        for (int t = 0; t < limits.flight && flying.goals.collected().size() < goal.goals; ++t) {
            advance(play, flying, next.played);
            if (hurt(flying.world, lowest_health)) return std::nullopt;
        }
        next.goals = flying.goals.collected().size();
        if (next.goals < goal.goals) return std::nullopt;
        return next;
    }
    if (goal.gain) return std::nullopt;
    // Held on: the step ends where the goal is reached.
    int last = move.kind == MoveKind::latch ? move.swing.press + limits.max_hold : next.state.frame;
    for (const KeyHold& k : move.holds) last = std::max(last, k.to + limits.flight);
    while (next.state.goals.collected().size() < goal.goals) {
        if (next.state.frame > last) return std::nullopt;
        advance(play, next.state, next.played);
        if (hurt(next.state.world, lowest_health)) return std::nullopt;
    }
    next.goals = next.state.goals.collected().size();
    return next;
}

// Every move from the guide's state that reaches the goal frame-exact (or,
// for a pump, raises the energy by most), the ones with most successful
// neighbours first. A pump step's gain asked is set here: most of the best.
std::vector<Candidate> frame_exact_moves(LevelPlay& play, const Hand& guide, StepGoal& goal,
                                         const SearchLimits& limits, bool keep_holding, int lowest_health) {
    const bool pump = goal.gain.has_value();
    // (kind, aim, hold option, press index, hold frames) -> the move, and for a pump its energy
    using Key = std::tuple<int, std::size_t, std::size_t, int, int>;
    std::map<Key, std::pair<Candidate, float>> found;
    const int now = guide.state.frame;
    auto judged = [&](const Key& key, const Move& m) {
        if (auto h = play_move(play, guide, m, pump ? StepGoal{0, -1e30f} : goal, limits, lowest_health))
            found[key] = {Candidate{m, h->state.frame, 0}, energy(h->state.world)};
    };
    if (holding(guide.played)) {
        for (int k = 0; k <= limits.max_hold; k += limits.hold_step) {
            Move m{MoveKind::let_go, {0, now + k, {}}, {}};
            judged({int(MoveKind::let_go), 0, 0, 0, k}, m);
        }
        if (!pump) {
            for (int w = 0; w < limits.press_window; w += limits.press_step) {
                for (std::size_t o = 0; o < limits.hold_options.size(); ++o) {
                    if (limits.hold_options[o].empty()) continue;
                    Move m{MoveKind::keys, {}, {}};
                    for (KeyHold h : limits.hold_options[o]) m.holds.push_back({h.from + now + w, h.to + now + w, h.key});
                    judged({int(MoveKind::keys), 0, o, w / limits.press_step, 0}, m);
                }
            }
        }
    } else {
        SearchState waiting = copy_state(guide.state);
        for (int wait = 0; wait < limits.press_window; ++wait) {
            const int press = waiting.frame;
            if (wait % limits.press_step == 0) {
                std::vector<Vector2> aims = limits.aims;
                for (const Entity& e : waiting.world.entities) {
                    if (limits.aim_at_movers && is_orbitable(e) && moves(e)) aims.push_back(*entity_position(e));
                }
                for (std::size_t a = 0; a < aims.size(); ++a) {
                    for (std::size_t o = 0; o < limits.hold_options.size(); ++o) {
                        Move held_on{MoveKind::latch, {press, HELD_ON, aims[a]}, {}};
                        for (KeyHold h : limits.hold_options[o]) held_on.holds.push_back({h.from + press, h.to + press, h.key});
                        Plan trial = guide.played;
                        add_move(trial, held_on);
                        SearchState held = copy_state(waiting);
                        bool latched = false;
                        for (int k = 1; k <= limits.max_hold; ++k) {
                            advance(play, held, trial);
                            if (hurt(held.world, lowest_health)) break;
                            if (keep_holding && !pump && !latched && held.goals.collected().size() >= goal.goals) {
                                latched = true;
                                found[{int(MoveKind::latch), a, o, wait / limits.press_step, 0}] = {
                                    Candidate{held_on, held.frame, 0}, 0.0f};
                            }
                            if (k % limits.hold_step != 0) continue;
                            Move m = held_on;
                            m.kind = MoveKind::swing;
                            m.swing.release = held.frame;
                            const Key key{int(MoveKind::swing), a, o, wait / limits.press_step, k};
                            SearchState flying = copy_state(held);
                            Plan released = guide.played;
                            add_move(released, m);
                            advance(play, flying, released);
                            if (hurt(flying.world, lowest_health)) continue;
                            if (pump) {
                                found[key] = {Candidate{m, flying.frame, 0}, energy(flying.world)};
                                continue;
                            }
                            for (int t = 0; t < limits.flight; ++t) {
                                if (flying.goals.collected().size() >= goal.goals) {
                                    found[key] = {Candidate{m, flying.frame, 0}, 0.0f};
                                    break;
                                }
                                advance(play, flying, released);
                                if (hurt(flying.world, lowest_health)) break;
                            }
                        }
                    }
                }
            }
            advance(play, waiting, guide.played);
            if (hurt(waiting.world, lowest_health)) break;
        }
    }
    if (pump) {
        const float before = energy(guide.state.world);
        float best = before;
        for (const auto& [key, f] : found) best = std::max(best, f.second);
        goal.gain = 0.6f * (best - before);
        if (!(*goal.gain > 0.0f)) return {};
        for (auto it = found.begin(); it != found.end();) {
            it = it->second.second - before >= *goal.gain ? std::next(it) : found.erase(it);
        }
        // A hand need not gain quite as much as the best frame-exact swing.
        *goal.gain *= 0.8f;
    }
    // Neighbours out of 15: presses a step either side, releases two steps
    // either side; a latch or keys has no release, a let-go no press.
    std::vector<Candidate> out;
    for (auto& [key, f] : found) {
        Candidate c = f.first;
        const auto [kind, a, o, p, k] = key;
        const bool pressed = c.move.kind != MoveKind::let_go;
        const bool released = c.move.kind == MoveKind::swing || c.move.kind == MoveKind::let_go;
        for (int dp = pressed ? -1 : 0; dp <= (pressed ? 1 : 0); ++dp) {
            for (int dk = released ? -2 : 0; dk <= (released ? 2 : 0); ++dk) {
                if (found.count({kind, a, o, p + dp, k + dk * limits.hold_step})) ++c.neighbours;
            }
        }
        c.neighbours = c.neighbours * 15 / ((pressed ? 3 : 1) * (released ? 5 : 1));
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Candidate& x, const Candidate& y) {
        return std::tie(y.neighbours, x.reach) < std::tie(x.neighbours, y.reach);
    });
    // Each kind of move takes its turn at the front, so that a few of every
    // kind are played by the hands.
    std::vector<Candidate> turns;
    std::vector<std::size_t> next(4, 0);
    while (turns.size() < out.size()) {
        for (int kind = 0; kind < 4; ++kind) {
            std::size_t& i = next[static_cast<std::size_t>(kind)];
            while (i < out.size() && static_cast<int>(out[i].move.kind) != kind) ++i;
            if (i < out.size()) turns.push_back(out[i++]);
        }
    }
    return turns;
}

// The seed of one hand's errors in one step: the same for every candidate,
// so that candidates are compared under the same hands.
std::uint64_t hand_seed(std::uint64_t seed, std::size_t step, int hand) {
    return seed * 1000003u + step * 1009u + static_cast<std::uint64_t>(hand);
}

bool reaches_victory(LevelPlay& play, const Hand& h, int frames, int lowest_health) {
    SearchState tail = copy_state(h.state);
    for (int t = 0; t < frames; ++t) {
        advance(play, tail, h.played);
        if (tail.world.outcome == Outcome::victory) return true;
        if (hurt(tail.world, lowest_health)) return false;
    }
    return false;
}

const char* move_name(MoveKind k) {
    switch (k) {
        case MoveKind::swing: return "swing";
        case MoveKind::latch: return "latch";
        case MoveKind::keys: return "keys";
        case MoveKind::let_go: return "let go";
    }
    return "?";
}

}  // namespace

std::optional<Plan> search_steady_plan(const Save& story, const std::string& level, int goal_count,
                                       const SteadyLimits& limits, int lowest_health) {
    auto owned = open_simulation(story, level);
    LevelPlay& play = *owned;
    play.finish_dialogue();
    Hand start{SearchState{clone_world(play.world), play.mouse, {}, 0}, {}, 0};
    start.state.goals.observe(start.state.world);
    start.goals = start.state.goals.collected().size();
    const std::size_t last = start.goals + static_cast<std::size_t>(goal_count);
    int budget = limits.swings.budget;
    std::optional<Plan> best;
    double best_share = -1.0;

    struct Scored {
        Candidate c;
        std::vector<Hand> kept;
        long reach_sum = 0;
    };
    // The step's candidates played by every hand, the ones that keep most
    // first (and then the ones whose hands get there soonest).
    auto score = [&](const Hand& guide, const std::vector<Hand>& hands, StepGoal& goal, std::size_t step) {
        std::vector<Candidate> candidates =
            frame_exact_moves(play, guide, goal, limits.swings, limits.keep_holding, lowest_health);
        const std::size_t found = candidates.size();
        if (candidates.size() > limits.scored) candidates.resize(limits.scored);
        std::size_t most = 0;
        std::vector<Scored> scored;
        for (const Candidate& c : candidates) {
            Scored s{c, {}, 0};
            for (std::size_t i = 0; i < hands.size(); ++i) {
                Hands errors(hand_seed(limits.seed, step, static_cast<int>(i)));
                const Move made = jittered(c.move, errors, hands[i].state.frame);
                if (auto next = play_move(play, hands[i], made, goal, limits.swings, lowest_health)) {
                    s.reach_sum += next->state.frame;
                    s.kept.push_back(std::move(*next));
                }
            }
            most = std::max(most, s.kept.size());
            if (static_cast<double>(s.kept.size()) >= limits.least_kept * static_cast<double>(hands.size()))
                scored.push_back(std::move(s));
        }
        std::printf("steady: step %zu (%s): %zu found frame-exact from frame %d, at best %zu of %zu hands kept\n",
                    step + 1, goal.gain ? "speed" : "goal", found, guide.state.frame, most, hands.size());
        std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
            if (a.kept.size() != b.kept.size()) return a.kept.size() > b.kept.size();
            return a.reach_sum * static_cast<long>(b.kept.size()) < b.reach_sum * static_cast<long>(a.kept.size());
        });
        return scored;
    };

    // guide: the hand the candidates are found from, the frame-exact play
    // while it keeps up; plan: the moves as planned; hands: every hand kept;
    // steps: moves so far; pumps: swings in a row so far that only built speed.
    std::function<std::optional<Plan>(const Hand&, const Plan&, const std::vector<Hand>&, double, std::size_t, int)>
        extend = [&](const Hand& guide, const Plan& plan, const std::vector<Hand>& hands, double kept,
                     std::size_t steps, int pumps) -> std::optional<Plan> {
        std::size_t least = hands.front().goals;
        for (const Hand& h : hands) least = std::min(least, h.goals);
        if (least >= last) {
            int wins = 0;
            for (const Hand& h : hands) wins += reaches_victory(play, h, 2 * limits.swings.flight, lowest_health);
            if (wins == 0) return std::nullopt;
            const int won = wins_with_hands(story, level, plan, 1000, limits.trials);
            const double share = static_cast<double>(won) / static_cast<double>(limits.trials);
            std::printf("steady: plan of %zu moves wins %d of %d trials (the hands kept suggested %.0f%%)\n", steps,
                        won, limits.trials, 100.0 * kept * wins / static_cast<double>(hands.size()));
            std::printf("%s\n", plan_source(plan).c_str());
            std::fflush(stdout);
            if (share > best_share) {
                best_share = share;
                best = plan;
            }
            if (share >= limits.good_enough) return plan;
            return std::nullopt;
        }
        if (budget-- <= 0) return std::nullopt;
        StepGoal reach{std::max(least + 1, guide.goals + 1), std::nullopt};
        // Moves that reach a goal first; swings that only build speed when those run out.
        for (const bool pump : {false, true}) {
            if (pump && pumps >= limits.pumps) break;
            StepGoal goal = pump ? StepGoal{0, 0.0f} : reach;
            const std::vector<Scored> scored = score(guide, hands, goal, steps);
            for (std::size_t b = 0; b < scored.size() && b < limits.swings.branches; ++b) {
                const Scored& s = scored[b];
                const Candidate& c = s.c;
                Plan next_plan = plan;
                add_move(next_plan, c.move);
                // The guide plays the move frame-exact when it can; otherwise
                // a kept hand leads the next step.
                auto next_guide = play_move(play, guide, c.move, goal, limits.swings, lowest_health);
                std::string reached;
                if (next_guide) {
                    for (std::uint16_t id : next_guide->state.goals.collected()) {
                        if (guide.state.goals.collected().count(id)) continue;
                        for (const Entity& e : start.state.world.entities) {
                            const auto p = entity_position(e);
                            if (e.id != id || !p) continue;
                            reached += " (" + std::to_string(static_cast<int>(p->x)) + ", " +
                                       std::to_string(static_cast<int>(p->y)) + ")";
                        }
                    }
                }
                // Every hand kept, then copies of them round again to fill
                // the places of those lost.
                std::vector<Hand> next_hands;
                for (std::size_t i = 0; i < hands.size(); ++i) next_hands.push_back(copy_hand(s.kept[i % s.kept.size()]));
                const double share = static_cast<double>(s.kept.size()) / static_cast<double>(hands.size());
                const Swing& w = c.move.swing;
                std::printf("steady: step %zu %s press %d release %d aim (%.0f, %.0f) keys %zu: %zu of %zu hands %s "
                            "(%d neighbours)%s%s\n",
                            steps + 1, move_name(c.move.kind), w.press, w.release, w.aim.x, w.aim.y,
                            c.move.holds.size(), s.kept.size(), hands.size(), pump ? "gain speed" : "reach the goal",
                            c.neighbours, next_guide ? "" : ", guide lost", reached.c_str());
                std::fflush(stdout);
                if (auto done = extend(next_guide ? *next_guide : s.kept.front(), next_plan, next_hands, kept * share,
                                       steps + 1, pump ? pumps + 1 : 0))
                    return done;
            }
        }
        std::printf("steady: back from step %zu\n", steps);
        return std::nullopt;
    };
    std::vector<Hand> hands;
    for (int i = 0; i < limits.hands; ++i) hands.push_back(copy_hand(start));
    if (auto good = extend(start, Plan{}, hands, 1.0, 0, 0)) return good;
    return best;
}
