// Camera rooms, gravity switchers, space borders and velocity normalisers.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_camera_room(Entity&, World&) {}

void update_gravity_switcher(Entity&, World&) {}

void update_space_border(Entity&, World&) {}

void update_vel_normalizer(Entity&, World&) {}
