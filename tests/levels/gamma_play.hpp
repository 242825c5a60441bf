// Helpers for playing Gamma headless: Saves at each point of Gamma's story,
// what a World offers in a given phase, a dialogue player that checks every
// name a script needs, and a hand that swings a heavy body on the tether and
// lets go when its flight line meets a chosen wall.
#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "level_play.hpp"

// A Save as Beta's last scene leaves it: at "main" in gamma.zon, with every
// flag of Beta's story up and distance control learnt, plus the Gamma flags
// given.
Save gamma_save(std::initializer_list<SaveFlag> gamma_flags, std::string spawn = "main");

// What the World holds ready for the player: "talk <script>" for each talk
// zone whose conditions all hold, and the name of each trigger whose flag
// conditions all hold (where the craft must be, and what must be gone, is
// left to play).
std::set<std::string> armed_in(const World& world);

// Puts the craft at rest at a point, as if it had flown there and stopped.
void place_craft(LevelPlay& play, Vector2 at);

// Plays the running script to its end, pressing Enter every other frame,
// and notes every speaker, shown, faced or removed name that no entity
// bears at the moment its step comes up. False when the script still runs
// after max_frames.
bool play_script_checking_names(LevelPlay& play, std::vector<std::string>& missing,
                                int max_frames = 20000);

// The name of the script the World plays, "" when none.
std::string running_script(const World& world);

// Talks at a point inside a talk zone: places the craft there, presses
// Enter and plays the conversation through. The name of the script that
// started, or "" when none did.
std::string talk_at(LevelPlay& play, Vector2 at, std::vector<std::string>& missing);

// The hand that throws: tethers the entity `body_id`, swings it and lets go
// in the frame its velocity line (and two lines beside it, as wide as the
// body) meets, before any other blocking or deadly wall, a wall for which
// `at` holds. With `keep_off` it keeps Zur off those walls: it does not
// start a swing whose circle comes near one, and lets go when Zur does.
// With `give_up` it lets go in any frame where that says so. False when
// the body is lost, the tether does not take, or no good moment came.
struct Throw {
    std::function<bool(const Entity& wall)> at;
    int max_frames = 150;
    std::function<bool(const Entity& wall)> keep_off = nullptr;
    std::function<bool()> give_up = nullptr;
};
bool throw_at(LevelPlay& play, std::uint16_t body_id, const Throw& how);

// Whether Zur comes to harm within `horizon` seconds if it flies on as it
// does now, swinging on `tether` (null: flying free): a deadly wall, or a
// laser's beam, which is aimed when its charge begins and so known ahead.
bool harm_ahead(LevelPlay& play, Entity* tether, float horizon);

// The wall a body at `from` flying along `direction` would meet first
// (blocking or deadly walls only), or null.
const Entity* first_wall_along(const World& world, Vector2 from, Vector2 direction);

// Gamma up to the Enforcers: every talk held, the relay fixed, the battery in.
Save save_before_the_post(std::string spawn = "main");
// The post cleared: at the antechamber over the Overseer's arena.
Save save_before_the_overseer();

// Drops Zur through the antechamber's floor into the arena.
void drop_into_the_arena(LevelPlay& play);

// The Enforcers' post: the one still standing, or null when all are down.
const Entity* post_enforcer_left(LevelPlay& play);

// Flies Zur from Zinc's room through the open gate into the post, a
// little differently on each try.
void fly_into_the_post(LevelPlay& play, int try_number = 0);

// Swings the post's Enforcers into the red, one after the other, until none
// is left or Zur is down. The hand takes whichever Enforcer it can swing
// clear of the red, and lets go when that takes it off a beam's line.
void fight_the_post(LevelPlay& play);

// Flies Zur against Overseer Gamma until it is down, Zur is lost or
// `max_frames` pass. Every few frames of free flight the pilot tries, on a
// ghost of the arena (its walls, anchors and beams and a copy of the
// Overseer, which dashes at the ghost craft as it would at Zur), letting
// the arena carry it on or swinging on each anchor in reach for a handful
// of hold times, each pressed as late as a person's hand lands; it takes
// the swing that brings the Overseer into a beam soonest, with a wide
// berth from it and that still holds when the hand lands early or late.
bool fight_overseer_gamma(LevelPlay& play, int max_frames);
