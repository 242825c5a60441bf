// Alpha station played headless: Saves of each phase of its story, the story
// hooks a loaded phase has armed, and a pilot that flies its fights the way a
// player does (swinging on anchors, flinging Enforcers, keeping off beams).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "level_play.hpp"

// The story's phases in alpha.zon, in order. Each Save holds every flag the
// story has raised by then and the spawn point a player would be at.
enum class AlphaPhase {
    new_game,            // a new playthrough, at "new game"
    before_sims,         // woken, the simulations not begun
    back_from_box,       // simulation 1 done
    back_from_distance,  // simulation 2 passed
    mid_sims,            // simulations 3 to 8 passed
    back_from_blockers,  // simulation 9 done
    leaving,             // the lab is open
    hall_fight,          // the Enforcers of the hall have spoken
    hall_won,            // the hall is clear
    escaping,            // on the launch floor, the crusher coming
    returned,            // back from Gamma, at "spaceport"
    return_fight,        // the hall's Enforcers called Zur back in
    return_won,          // the hall is clear again
    escort,              // Silica is being carried to the core
    at_core,             // she is at the core's door
    boss,                // Overseer Alpha has spoken
    ending,              // Overseer Alpha is down
};

inline constexpr AlphaPhase all_alpha_phases[] = {
    AlphaPhase::new_game,   AlphaPhase::before_sims, AlphaPhase::back_from_box,
    AlphaPhase::back_from_distance, AlphaPhase::mid_sims, AlphaPhase::back_from_blockers,
    AlphaPhase::leaving,    AlphaPhase::hall_fight,  AlphaPhase::hall_won,
    AlphaPhase::escaping,   AlphaPhase::returned,    AlphaPhase::return_fight,
    AlphaPhase::return_won, AlphaPhase::escort,      AlphaPhase::at_core,
    AlphaPhase::boss,       AlphaPhase::ending,
};

Save alpha_phase_save(AlphaPhase phase);
std::string_view alpha_phase_name(AlphaPhase phase);

// The talk zones (by script name) and the named triggers of the World whose
// story flags all hold: what the story can still set off from here.
std::set<std::string> armed_story_hooks(const World& world);

// The built-in script the World is playing, if any.
std::optional<DialogueScript> running_script(const World& world);

// Plays the running script to its end, pressing Enter every other frame; every
// speaker other than Zur, and every name the script shows or waits for, must
// be an entity of the level when its step comes. False when a script still
// runs after max_frames.
bool finish_dialogue_with_speakers(LevelPlay& play, int max_frames = 20000);

// The craft in flight at `pos` with `vel`, as it arrives in a room from the
// swing before it.
void fly_in(LevelPlay& play, Vector2 pos, Vector2 vel);

// A beam that will burn (or burns) from `start` to `end` seconds from now.
struct BeamWindow {
    Vector2 a, b;
    float start, end;
};
// The aimed lasers' and the interval lasers' beams of the next few seconds.
std::vector<BeamWindow> upcoming_beams(World& world);

// Would the craft, holding `tether` (or flying free when null) for `frames`,
// be hurt by a wall or a bursting bomb, or cross a beam while it burns?
bool plan_hurts(World& world, const std::vector<BeamWindow>& beams, Entity* tether, int frames);

// Would an entity of this radius drifting from `from` along `dir` reach a red
// wall before any other?
bool drift_reaches_red(World& world, Vector2 from, Vector2 dir, float radius);

// Flies the craft against a room's enemies, one decision a frame: swing on the
// anchors, grab the enemy nearest the craft when close and fast, let go of it
// when `fling_ready` says so (by default: when its drift carries it into a red
// wall), and change plans whenever the next second and more would bring a hit.
struct EnforcerPilot {
    explicit EnforcerPilot(LevelPlay& play, Vector2 idle_goal) : play(play), idle_goal(idle_goal) {}
    void step();

    LevelPlay& play;
    Vector2 idle_goal;
    std::function<bool(const Entity& held)> fling_ready;
};

// In Overseer Alpha's core: the Overseer is too heavy to throw far, so it
// is let go once pushed sideways toward the nearer power arc, and the arc
// does the rest; anything lighter once it moves at all.
bool overseer_alpha_fling_ready(const Entity& held);

// Steps the play with the pilot until `done` holds or the frames run out,
// playing through the scripts that start on the way. False on defeat or
// timeout.
bool fly_until(LevelPlay& play, EnforcerPilot& pilot, const std::function<bool()>& done, int max_frames);

// The Enforcers' hall, from wherever the craft is in it: every Enforcer
// thrown into the live floor or panels (`throw_bodies`) until `won` holds.
// False when the craft is lost or `max_frames` pass first.
bool fight_enforcers_hall(LevelPlay& play, const bool& won, int max_frames);

// Overseer Alpha's core, the same way: the Overseer pushed toward the nearer
// power arc (`overseer_alpha_fling_ready`), what it summons thrown into the
// red, until the Overseer is down.
bool fight_overseer_alpha(LevelPlay& play, int max_frames);

// Flies the craft through waypoints the way a player crosses a room: at each
// decision it forecasts the craft alone (the anchor it would hold moving on at
// its own velocity) for each anchor in reach and a handful of hold times, and
// swings on the one that brings it nearest the next waypoint without a hit.
// A craft at rest hops first. Scripts that start on the way are played
// through. True when every waypoint was passed within 150 units.
// `each_frame` runs before every frame the route flies (a player's other
// hand: Enter for a talk on the way).
bool fly_route(LevelPlay& play, const std::vector<Vector2>& waypoints, int max_frames,
               const std::function<void()>& each_frame = nullptr);
