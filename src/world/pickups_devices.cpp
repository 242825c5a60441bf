// Things the craft collects, touches or talks to: coins, gates, hazards, repair
// stations, anchors, npcs, timers, launch pads and talk zones.
#include "world/behaviours.hpp"

#include "world/world.hpp"

void update_anchor(Entity&, World&) {}

void update_timer(Entity&, World&) {}

void update_coin(Entity&, World&) {}

void update_gate(Entity&, World&) {}

void update_hazard(Entity&, World&) {}

void update_repair_station(Entity&, World&) {}

void update_launch_pad(Entity&, World&) {}

void update_npc(Entity&, World&) {}

void update_talk_zone(Entity&, World&) {}
