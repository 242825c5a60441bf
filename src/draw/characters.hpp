// The cast as the drawing sees it: each character's sprite, where the sprite
// sits on an npc, and the bio its character card shows.
#pragma once

#include <string_view>

#include "core/values.hpp"
#include "levelfile/kinds_bodies.hpp"
#include "platform/platform.hpp"

// The character's picture, or null for the characters that have none (Zur,
// the Enforcer and the overseers).
const platform::Texture* character_sprite(Character who);
// An npc's sprite is centred on its position minus this offset.
Vector2 character_sprite_offset(Character who);
// The card text; empty for the speakers, the battery, the hub and the enemies.
std::string_view character_bio(Character who);
