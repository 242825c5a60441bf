// A pilot for the fights that are won by throwing: the craft grabs a body
// on the tether (an Enforcer, a charged orb), swings it and lets go when its
// flight will carry it into what has to hit it. Every choice is tried first
// on a ghost of the craft (beta_pilot's `Ghost`), and every press and
// release is planned to land a person's reaction time after the decision.
#pragma once

#include <functional>
#include <vector>

#include "beta_pilot.hpp"

// Whether a body let go of now flies, straight on at its velocity, into
// what it has to hit before any other wall. `level` is a copy of the room
// around it: its walls, anchors and zones.
using FlightAim = std::function<bool(World& level, const Entity& body)>;

// Into a red wall before any other.
bool flies_into_red(World& level, const Entity& body);

// Fights one decision a frame: hops off when set down; swings on an anchor
// when the next second and a half of free flight would bring a hit, or to
// climb and dive for speed when the craft is too slow to throw anything;
// grabs the body of `pick` whose swing soonest lines it up with `aim`, and
// lets go once the line holds for as long as a person's hand may be late
// (the play's `typical_delay`, either way). It keeps to `room`: it swings
// on no anchor outside it. True when `won` holds before the craft is lost
// or `max_frames` pass.
bool throw_bodies(beta_play::Pilot& pilot, Rectangle room, const std::function<std::vector<Entity*>()>& pick,
                  const FlightAim& aim, const std::function<bool()>& won, int max_frames);

// The enemies inside `room` that can be thrown (orbitable ones), bombers
// first, then nearest to the craft first, at most `count`.
std::vector<Entity*> enemies_to_throw(World& world, Rectangle room, std::size_t count);
