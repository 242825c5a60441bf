#include "draw/hud.hpp"

#include "world/world.hpp"

void draw_entity_overlay(const Entity&, const World&) {}
void draw_player_hud(const Player&, const World&) {}
void draw_fast_forward_indicator(const World&) {}
