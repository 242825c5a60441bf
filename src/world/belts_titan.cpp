// Belts and the titan game.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_belt(Entity&, World&) {}

void update_titan_game(Entity&, World&) {}
