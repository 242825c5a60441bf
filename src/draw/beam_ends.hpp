// Where the turning beams stop on screen. A crowded level draws a hundred or
// more of them each frame, and finding each end by walking the whole entity
// list (as the simulation's laser_end_point does) cost more than the rest of
// the scene's drawing. While a scene is drawn, the walls that stop beams are
// gathered once, and each end is found among them alone, with a cheap test
// that skips the walls a beam cannot cross.
#pragma once

#include <vector>

#include "core/values.hpp"

struct World;

// The laser-blocking walls of one World as it stands, in list order.
class BeamWalls {
public:
    // Gathers the walls anew, reusing the storage of the last frame.
    void gather(const World& world);
    // Exactly laser_end_point(world, origin, angle) for the World gathered:
    // the same walls cut the beam in the same order with the same arithmetic;
    // a wall is passed over only when the crossing test must say no.
    Vector2 end_point(Vector2 origin, float angle) const;

private:
    struct Segment {
        Vector2 a, b;
        Vector2 lo, hi;  // the corners of its box, as the crossing test takes them
        bool upright = false;  // no width: b.x - a.x is 0
        bool level = false;    // no height: b.y - a.y is 0
    };
    std::vector<Segment> walls_;
};

// Gathers the World's beam walls for the scene being drawn, and lets go of
// them at the end of it. Scenes do not nest.
class BeamWallsScope {
public:
    explicit BeamWallsScope(const World& world);
    ~BeamWallsScope();
    BeamWallsScope(const BeamWallsScope&) = delete;
    BeamWallsScope& operator=(const BeamWallsScope&) = delete;
};

// The end of a beam from origin at angle (radians) as laser_end_point gives
// it: from the walls gathered for this World's scene when there are, else
// by laser_end_point itself (the level preview, a single entity drawn).
Vector2 beam_end_point(const World& world, Vector2 origin, float angle);
