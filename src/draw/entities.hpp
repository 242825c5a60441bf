// Every entity kind drawn in world space, one function per kind, and the
// helpers they share.
#pragma once

#include "levelfile/entity.hpp"

struct World;

// The kind's drawing, then the orbit hint of an entity the craft can tether to.
void draw_entity(const Entity& e, const World& world);
