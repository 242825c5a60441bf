// The craft and its aids: the tether, the orbit hints and the trajectory preview.
#pragma once

#include "levelfile/entity.hpp"

struct World;
struct Player;

void draw_player(const Player& player, const World& world);
void draw_trajectory_preview(const Player& player, const World& world);
void draw_orbit_hint(const Entity& e, const World& world);
