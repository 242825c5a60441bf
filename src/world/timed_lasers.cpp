// Lasers that fire on a timetable: aimed lasers, interval lasers, switch lasers
// and unstable lightning. None of these beams is stopped by walls.
#include "world/behaviours.hpp"

#include "world/motion.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

bool beam_hits_moving_circle(Vector2 now, Vector2 before, float radius, Vector2 start, Vector2 end,
                             Vector2 beam_shift) {
    return sweep_circle_against_segment(before, vec_sub(now, beam_shift), radius, vec_sub(start, beam_shift),
                                        vec_sub(end, beam_shift), 0.0f)
        .has_value();
}

void update_laser(Entity&, World&) {}

void update_interval_laser(Entity&, World&) {}

void update_switch_laser(Entity&, World&) {}

void update_unstable_lightning(Entity&, World&) {}
