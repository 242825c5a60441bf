#include "draw/entities.hpp"

#include "world/world.hpp"

void draw_entity(const Entity&, const World&) {}
