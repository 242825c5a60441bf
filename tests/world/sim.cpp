/*
 * Builds a World from level texts kept in memory and drives it frame by frame for the tests. The
 * read_level service looks a name up in a shared map and parses the text it finds, so a Sim and
 * its world read the same levels.
 */
#include "sim.hpp"

#include <gtest/gtest.h>

#include <map>

Save test_save() {
    Save save;
    save.level = "test";
    save.spawn = "start";
    save.show_anchors = true;
    return save;
}

std::vector<Entity> level_entities(const std::string& text) {
    ParseDiagnostics diagnostics;
    try {
        return parse_level_source(text, diagnostics).entities;
    } catch (const Error& e) {
        std::string problems;
        for (const auto& d : diagnostics.problems) problems += d.message + "\n";
        ADD_FAILURE() << "level does not parse: " << e.name() << "\n" << problems << text;
        throw;
    }
}

std::string level_of(const std::vector<std::string>& entities) {
    std::string text = ".{ .entities = .{\n";
    for (const auto& e : entities) text += "  " + e + ",\n";
    return text + "} }\n";
}

static WorldServices sim_services(std::shared_ptr<std::map<std::string, std::string>> levels) {
    WorldServices services;
    // Capturing the shared_ptr by value keeps the map alive for a world that borrows these
    // services, even if it outlives the Sim.
    services.read_level = [levels](const std::string& name) {
        auto it = levels->find(name);
        if (it == levels->end()) throw Error("FileNotFound");
        return level_entities(it->second);
    };
    return services;
}

static World build(std::shared_ptr<std::map<std::string, std::string>> levels, Save save,
                   bool is_preview) {
    return start_world_from_save(std::move(save), is_preview, sim_services(levels), 12345);
}

Sim::Sim(std::string level, Save save, bool is_preview)
    : levels(std::make_shared<std::map<std::string, std::string>>(
          std::map<std::string, std::string>{{"test", std::move(level)}})),
      world(build(levels, std::move(save), is_preview)) {
    // The world now points into this Sim, so a copied Sim would leave its world on the other one's
    // mouse.
    world.pointer = &mouse;
}

StepResult Sim::step() {
    StepResult r = step_world(world);
    // Clearing follows the frame: a press set before step() lasts one frame, and a test must set
    // it again for the next.
    mouse.next_frame();
    world.input.jump = world.input.talk = world.input.confirm = false;
    world.input.store_velocity = world.input.release_velocity = world.input.escape = false;
    return r;
}

void Sim::steps(int n) {
    for (int i = 0; i < n; ++i) step();
}

Entity& Sim::named(const std::string& name) {
    Entity* e = find_entity_by_name(world, name);
    if (!e) throw std::runtime_error("no entity named " + name);
    return *e;
}
