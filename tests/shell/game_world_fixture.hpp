// A game screen without a window: a World from inline levels, scripted keys
// and menu choices, no drawing, and a temporary folder beside a pretend
// executable for the save files.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelfile/level_file.hpp"
#include "save/temp_folder.hpp"
#include "shell/game_screen.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"

inline std::string level_text(const std::vector<std::string>& entities) {
    std::string text = ".{ .entities = .{\n";
    for (const auto& e : entities) text += "  " + e + ",\n";
    return text + "} }\n";
}

inline const std::string START = ".{ .kind = .{ .spawn = .{ .name = \"start\", .pos = .{ .x = 0, .y = 0 } } } }";

// A trigger that fires once the story flag `new_game` is set: tests set the
// flag after the World is built, so it fires in a gameplay frame, not at spawn.
inline std::string trigger_on_new_game(const std::string& effects) {
    return ".{ .kind = .{ .trigger = .{ .conditions = .{ .{ .save_flag = .{ .name = .new_game, "
           ".value = true } } }, .effects = .{ " + effects + " } } } }";
}

inline std::string named_coin(const std::string& name) {
    return ".{ .name = \"" + name + "\", .kind = .{ .coin = .{ .pos = .{ .x = 500, .y = 500 } } } }";
}

inline Save story_save() {
    Save save;
    save.playthrough_start = 1700000000;
    save.level = "story";
    save.spawn = "start";
    return save;
}

struct GameFixture {
    explicit GameFixture(std::map<std::string, std::string> level_texts, Save save = story_save(),
                         ScriptTableLookup scripts = nullptr)
        : levels(std::make_shared<std::map<std::string, std::string>>(std::move(level_texts))),
          world(build(levels, std::move(save), scripts)) {
        io.exe_dir = folder.path;
        io.now = [this] { return clock; };
        io.sample_input = [this] {
            InputState input = keys;
            // Pressed keys count in one frame only; held ones stay.
            keys.jump = keys.talk = keys.confirm = keys.escape = false;
            keys.store_velocity = keys.release_velocity = false;
            return input;
        };
        io.draw_scene = [this](World& w) {
            ++scenes_drawn;
            drawn_player_positions.push_back(w.player.pos);
        };
        io.menus.show_menu = [this](const Menu& menu) -> std::optional<std::size_t> {
            menus_shown.push_back(menu.title);
            last_menu = menu;
            std::optional<std::size_t> choice = next_choice;
            next_choice.reset();
            return choice;
        };
        io.menus.show_history = [this](const World&) {
            menus_shown.push_back("dialogue history");
            return std::exchange(history_back, false);
        };
    }

    static World build(std::shared_ptr<std::map<std::string, std::string>> levels, Save save,
                       ScriptTableLookup scripts) {
        WorldServices services;
        services.read_level = [levels](const std::string& name) {
            auto it = levels->find(name);
            if (it == levels->end()) throw Error("FileNotFound");
            ParseDiagnostics diagnostics;
            return parse_level_source(it->second, diagnostics).entities;
        };
        services.script_steps = scripts;
        return start_world_from_save(std::move(save), false, std::move(services), 7);
    }

    bool frame() { return game_screen_frame(world, io); }
    // One frame in which the menu on screen has its option `option` chosen.
    bool choose(std::size_t option) {
        next_choice = option;
        return frame();
    }
    bool press_escape() {
        keys.escape = true;
        return frame();
    }
    bool save_file_exists(const std::string& name = "1700000000") const {
        return std::filesystem::exists(folder.saves() / name);
    }
    bool has_entity(const std::string& name) { return find_entity_by_name(world, name) != nullptr; }

    TempFolder folder;
    std::shared_ptr<std::map<std::string, std::string>> levels;
    World world;
    GameFrameIO io;
    // The clock that paces the retries of a failed save write; tests move it.
    SaveClock::time_point clock{};
    InputState keys;
    std::optional<std::size_t> next_choice;
    bool history_back = false;
    int scenes_drawn = 0;
    std::vector<Vector2> drawn_player_positions;
    std::vector<std::string> menus_shown;
    Menu last_menu;
};
