// Bombers, bombs and explosion traps.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_bomber(Entity&, World&) {}

void update_bomb(Entity&, World&) {}

void update_explosion_trap(Entity&, World&) {}
