// Spinners, electro orbs and the shooters that launch them.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_spinner(Entity&, World&) {}

void update_electro_orb(Entity&, World&) {}

void update_electro_orb_shooter(Entity&, World&) {}
