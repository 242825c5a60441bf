#include "level_play.hpp"

#include <algorithm>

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

void LevelPlay::point_at(Vector2 world_position) {
    pointed_ = world_position;
    if (!reflexes_) mouse.world_position = world_position;
}

void LevelPlay::press_left() {
    if (reflexes_) queue(Queued::What::press, pointed_);
    else mouse.press_left();
}

void LevelPlay::release_left() {
    if (reflexes_) queue(Queued::What::release, {});
    else mouse.release_left();
}

void LevelPlay::jump() {
    if (reflexes_) queue(Queued::What::jump, {});
    else keys.jump = true;
}

void LevelPlay::queue(Queued::What what, Vector2 aim) {
    const int due = std::max(frame_ + std::max(reflexes_->delay(), 0), last_due_ + 1);
    if (what == Queued::What::press) {
        const Vector2 off = reflexes_->aim_error();
        aim = {aim.x + off.x, aim.y + off.y};
    }
    queued_.push_back({what, due, aim});
    last_due_ = due;
}

StepResult LevelPlay::step() {
    while (!queued_.empty() && queued_.front().due <= frame_) {
        const Queued q = queued_.front();
        queued_.pop_front();
        switch (q.what) {
            case Queued::What::press:
                mouse.world_position = q.aim;
                mouse.press_left();
                break;
            case Queued::What::release: mouse.release_left(); break;
            case Queued::What::jump: keys.jump = true; break;
        }
    }
    ++frame_;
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
