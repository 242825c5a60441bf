// Goal generators, chasers and malfunctioning drones.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_goal_generator(Entity&, World&) {}

void update_chaser(Entity&, World&) {}

void update_malfunctioning_drone(Entity&, World&) {}
