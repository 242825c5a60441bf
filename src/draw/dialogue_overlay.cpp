#include "draw/dialogue_overlay.hpp"

#include "world/world.hpp"

void draw_dialogue(const ScriptRunner&, const World&) {}
void draw_character_card(const World&) {}
