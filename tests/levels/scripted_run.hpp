// A scripted player for whole levels: a plan of tether swings (where the
// mouse points when the button goes down, when it comes up) and key holds,
// counted in frames from the moment the level's opening dialogue has been
// read. The win tests replay hard-coded plans; the plans were found with the
// search below, which tries release timings swing by swing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "level_play.hpp"

struct Swing {
    int press;    // the frame the left button goes down, pointing at `aim`
    int release;  // the frame it comes up
    Vector2 aim;
};

enum class HeldKey { up, down, fast_forward };

struct KeyHold {
    int from;  // first frame held
    int to;    // first frame no longer held
    HeldKey key;
};

struct KeyPress {
    int frame;
    enum class Which { jump, store_velocity, release_velocity } which;
};

struct Plan {
    std::vector<Swing> swings;
    std::vector<KeyHold> holds;
    std::vector<KeyPress> presses;
};

// A person's hands: a press or a release lands up to `frames` frames early
// or late, and the mouse points up to `aim` world units off.
struct HandNoise {
    int frames = 3;
    float aim = 40.0f;
};

// Draws a person's errors from a seed, the same ones for the same seed.
class Hands {
public:
    explicit Hands(std::uint64_t seed, HandNoise noise = {}) : rng_(seed), noise_(noise) {}
    int shift();        // frames early (negative) or late, -frames..+frames
    Vector2 offset();   // spread evenly over the disc of radius `aim`

private:
    std::mt19937_64 rng_;
    HandNoise noise_;
};

// The plan as a person plays it: every press and release of a swing, a key
// hold or a key press moved by `hands.shift()`, every aim moved by
// `hands.offset()`. A press never lands before the release of the swing
// before it, and a release comes at least a frame after its press.
Plan jitter_plan(const Plan& plan, Hands& hands);

// The story Save as it stands when simulation `n` (1 to 11) is opened from
// the pause menu: the earlier simulations done, the aids and abilities the
// story has handed out by then (simulations 10 and 11 come after Silica's
// driver for the distance regulator, on Beta).
Save story_save_for_simulation(int n);

// The Save the bonus screen hands out for a bonus level ("control-room.zon"
// or "orb-flood.zon").
Save bonus_save(const std::string& level);

// A player inside simulation `level`, entered from the story Save `story` as
// the pause menu does. The story level itself is not read, so these tests
// hold whatever the story levels' own scripts do on the way back.
std::unique_ptr<LevelPlay> open_simulation(const Save& story, const std::string& level,
                                           std::uint64_t seed = 12345);

// Sets the hand and the keys for frame `frame` of the plan.
void apply_plan_frame(LevelPlay& play, const Plan& plan, int frame);

// Reads the opening dialogue, then plays the plan until the level has an
// outcome or `max_frames` frames have run. Returns the frames run.
int play_plan(LevelPlay& play, const Plan& plan, int max_frames);

// A copy of a running World: the search tries many futures of one state.
World clone_world(const World& world);

// The goals (coins and gates) the craft has reached and the enemies gone, by entity id.
// Collection is judged here from the craft's path, so a plan can be searched
// for whatever the goal behaviours do.
class GoalTracker {
public:
    void observe(const World& world);  // call after every frame
    const std::set<std::uint16_t>& collected() const { return collected_; }
    // Goals still standing and not yet reached.
    int remaining(const World& world) const;

private:
    std::set<std::uint16_t> collected_;
    std::set<std::uint16_t> seen_;
};

// One state of a search: a World between frames and what it has reached.
struct SearchState {
    World world;
    ScriptedPointer mouse;
    GoalTracker goals;
    int frame = 0;  // frames played since the opening dialogue
};

SearchState copy_state(const SearchState& s);
// Steps `play` (whose World becomes the state's for the frame) one frame of
// `plan`, tracking goals.
void advance(LevelPlay& play, SearchState& s, const Plan& plan);

struct SearchLimits {
    int press_window = 45;   // frames after the last release to try pressing in
    int press_step = 3;
    int max_hold = 120;      // frames a swing may last
    int hold_step = 2;
    int flight = 120;        // frames of free flight judged after a release
    std::vector<Vector2> aims;  // the anchors to try
    bool aim_at_movers = false; // also every orbitable entity that is no anchor, where it is at the press
                                // (the steady search: also anchors on a route)
    std::vector<std::vector<KeyHold>> hold_options{{}};  // key holds to try, relative to the press
    std::size_t branches = 3;  // swings tried at each step before giving up on it
    int budget = 200;          // steps searched in all
};

// `save` names the level played; when `level` is not empty it is a
// simulation opened from that save.
// Finds, swing by swing, a plan that reaches `goal_count` more goals than the
// World started with (goals reached or enemies destroyed), never letting
// the craft's health fall below `lowest_health`. Each step tries the swings
// that reach a new goal soonest and goes back when a later step finds
// nothing. Prints its progress; returns none when the budget runs out.
std::optional<Plan> search_plan(const Save& save, const std::string& level, int goal_count,
                                const SearchLimits& limits, int lowest_health);

// The plan as C++ source, to paste into a test.
std::string plan_source(const Plan& plan);
