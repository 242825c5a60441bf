// A small simulation harness: a World built from an inline level text with a
// fixed seed, the default time step and a scripted mouse, stepped frame by
// frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "levelfile/level_file.hpp"
#include "world/entity_queries.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"
#include "world/world_step.hpp"

// A Save with the tether allowed, at level "test" and spawn point "start".
Save test_save();

// The entities of an inline level text; fails the test on a parse error.
std::vector<Entity> level_entities(const std::string& text);

struct Sim {
    explicit Sim(std::string level, Save save = test_save(), bool is_preview = false);
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // One simulation frame; the mouse's pressed/released edges then clear.
    StepResult step();
    void steps(int n);
    Entity& named(const std::string& name);
    Entity& at(std::size_t i) { return world.entities.at(i); }
    Player& player() { return world.player; }

    // Levels looked up by name; "test" is the level given to the constructor.
    std::shared_ptr<std::map<std::string, std::string>> levels;
    ScriptedPointer mouse;
    World world;
};

// Wraps entity texts into a level text.
std::string level_of(const std::vector<std::string>& entities);
