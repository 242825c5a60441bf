// The simulation half of a gameplay frame, in the frame's order: re-find the
// tether, play the dialogue script, update the craft and every entity, decide
// defeat, run one spawn pass, apply a pending level change. Input sampling,
// drawing, menus, pausing and writing the save stay with the game screen.
#pragma once

struct World;

enum class StepResult {
    ran,           // the craft and the entities were updated
    script_holds,  // a script paused the world or set an outcome: nothing else ran
};

StepResult step_world(World& world);
// Runs the player and entity updates, defeat, the spawn pass and the level
// change (the part after the script).
void update_world_bodies(World& world);
