// Worlds for the drawing tests: built from an inline level, with a fixed
// seed and a scripted mouse, no window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levelfile/level_file.hpp"
#include "world/world.hpp"

// Each string is the inside of one entity's kind and is pasted in as it stands, so it must already
// be valid level syntax.
inline std::string level_with(const std::vector<std::string>& entities) {
    std::string text = ".{ .entities = .{\n";
    for (const auto& e : entities) text += "  .{ .kind = .{ " + e + " } },\n";
    return text + "} }\n";
}

inline const std::string START_AT_ORIGIN = ".spawn = .{ .name = \"start\", .pos = .{ .x = 0, .y = 0 } }";

struct DrawWorld {
    explicit DrawWorld(const std::string& level_text, Save save = {})
        : world(build(level_text, std::move(save))) {
        // The world keeps a pointer into this same object, so a DrawWorld must stay where it was
        // built.
        world.pointer = &mouse;
    }

    static World build(const std::string& text, Save save) {
        // Replaces the level and spawn of the save passed in. START_AT_ORIGIN supplies the spawn
        // name.
        save.level = "test";
        save.spawn = "start";
        WorldServices services;
        // The text is captured by value because the reader is handed on with the services.
        services.read_level = [text](const std::string&) {
            ParseDiagnostics diagnostics;
            try {
                return parse_level_source(text, diagnostics).entities;
            } catch (const Error&) {
                for (const auto& d : diagnostics.problems) ADD_FAILURE() << d.line << ": " << d.message;
                throw;
            }
        };
        return start_world_from_save(std::move(save), false, std::move(services), 7);
    }

    ScriptedPointer mouse;
    World world;
};
