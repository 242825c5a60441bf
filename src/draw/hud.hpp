// What the scene draws in screen space after the world: the overlays of
// timers, talk zones and the titan game, the craft's health and jump prompt,
// and the fast-forward mark.
#pragma once

#include "levelfile/entity.hpp"

struct World;
struct Player;

void draw_entity_overlay(const Entity& e, const World& world);
void draw_player_hud(const Player& player, const World& world);
void draw_fast_forward_indicator(const World& world);
