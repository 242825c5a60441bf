// Conditions test the running World without changing it; a trigger runs its
// effects once all its conditions hold, and is spent afterwards unless it is
// repeatable.
#pragma once

#include "levelfile/condition.hpp"
#include "levelfile/entity.hpp"

struct World;

bool eval_condition(const Condition& condition, const World& world);
// Tests the trigger entity's conditions and, when all hold, runs its effects.
void fire_trigger(Entity& trigger_entity, World& world);
void spawn_init_trigger(Entity& trigger_entity, World& world);
