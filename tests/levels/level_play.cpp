#include "level_play.hpp"

#include <algorithm>
#include <cmath>

#include "core/camera_math.hpp"
#include "draw/game_scene.hpp"
#include "draw/script_tables.hpp"

std::filesystem::path shipped_levels_dir() {
    return std::filesystem::path(TETHRANE_SOURCE_DIR) / "levels";
}

std::vector<std::string> shipped_level_names() {
    std::vector<std::string> names;
    const auto root = shipped_levels_dir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".zon")
            names.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Rectangle shown_on_screen(const World& world) {
    const Rectangle play_area{0.0f, 0.0f, 1500.0f, 1000.0f};
    const Camera2D camera = world_camera_for(world.camera, world, play_area);
    // The view may be turned: the rectangle holds all four corners.
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (Vector2 corner : {Vector2{0.0f, 0.0f}, Vector2{play_area.width, 0.0f}, Vector2{0.0f, play_area.height},
                           Vector2{play_area.width, play_area.height}}) {
        const Vector2 p = get_screen_to_world_2d(corner, camera);
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

Save story_save(std::string level, std::string spawn) {
    Save save;
    save.level = std::move(level);
    save.spawn = std::move(spawn);
    save.show_anchors = true;
    save.show_health = true;
    save.show_jump_prompt = true;
    return save;
}

LevelPlay::LevelPlay(Save save, std::uint64_t seed)
    : world(start_world_from_save(std::move(save), false,
                                  file_world_services(std::filesystem::path(TETHRANE_SOURCE_DIR),
                                                      script_steps),
                                  seed)) {
    world.pointer = &mouse;
}

void LevelPlay::start_simulation(const std::string& level) {
    replace_level_named(world, level);
}

StepResult LevelPlay::step() {
    resolve_player_anchor(world);
    world.input = keys;
    const StepResult r = step_world(world);
    mouse.next_frame();
    keys.jump = keys.talk = keys.confirm = false;
    keys.store_velocity = keys.release_velocity = keys.escape = false;
    return r;
}

void LevelPlay::steps(int n) {
    for (int i = 0; i < n; ++i) step();
}

bool LevelPlay::finish_dialogue(int max_frames) {
    for (int i = 0; i < max_frames && world.script; ++i) {
        if (i % 2 == 0) press_enter();
        step();
    }
    return !world.script;
}
