// The three overseers.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_beta(Entity&, World&) {}

void update_gamma(Entity&, World&) {}

void update_alpha(Entity&, World&) {}
