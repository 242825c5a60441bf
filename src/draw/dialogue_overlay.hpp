// The dialogue overlay (the fade, the speech bubble pointing at the speaker,
// the battery charge) and the character card under the right mouse button.
#pragma once

#include <optional>

#include "core/values.hpp"
#include "levelfile/entity.hpp"

struct World;
struct Player;
struct ScriptRunner;

void draw_dialogue(const ScriptRunner& runner, const World& world);
void draw_character_card(const World& world);
