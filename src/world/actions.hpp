// The level's effects on the running World: the Save, the craft, entities
// found by name, the camera, the script and the end of the level.
#pragma once

#include "levelfile/action.hpp"

struct World;

// An action that names no entity does nothing; an allocation failure is the
// only error and is thrown.
void run_action(const Action& action, World& world);
