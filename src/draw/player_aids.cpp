#include "draw/player_aids.hpp"

#include "world/world.hpp"

void draw_player(const Player&, const World&) {}
void draw_trajectory_preview(const Player&, const World&) {}
void draw_orbit_hint(const Entity&, const World&) {}
