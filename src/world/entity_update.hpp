// One frame of an entity: its common motion, then its kind's own behaviour.
#pragma once

#include "levelfile/entity.hpp"

struct World;

void update_entity(Entity& e, World& world);
// One hit by the kind's rule; invincible entities are never hurt and health
// never goes below 0.
void hurt_entity(Entity& e);
// The kinds that take hits to their health instead of dying at once.
void hurt_gamma(Gamma& g, Entity& e);
void hurt_npc(Npc& npc, Entity& e);
void hurt_alpha(Alpha& a, Entity& e);
void hurt_beta(Beta& b, Entity& e);
