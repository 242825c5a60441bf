/*
 * Plays a level frame by frame for tests, with the mouse and keys driven by calls instead of a
 * person, and offers helpers that list level files, work out what the camera shows and read back
 * saves. Input calls act on the mouse and keys at once, or, when reflexes are set, wait in a queue
 * until their frame comes. step() hands the due input to the world, advances it one frame,
 * collects a save the world wants written and then clears the one-frame keys, so input has to be
 * given before the step that should see it.
 */
#include "level_play.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/camera_math.hpp"
#include "draw/game_scene.hpp"
#include "draw/script_tables.hpp"
#include "levelfile/diagnostics.hpp"
#include "save/save_reader.hpp"
#include "save/save_writer.hpp"
#include "world/behaviours.hpp"
#include "world/camera_state.hpp"
#include "world/geometry.hpp"

std::filesystem::path shipped_levels_dir() {
    return std::filesystem::path(TETHRANE_SOURCE_DIR) / "levels";
}

// Names are relative to the levels folder with forward slashes, and sorted because directory
// iteration has no fixed order.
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

// Maps all four corners and takes the box around them, so a map that turns or flips still gives a
// positive size. With (x, y) -> (-y, x), the rectangle {0, 0, 2, 1} becomes {-1, 0, 1, 2}.
Rectangle mapped_bounds(Rectangle r, const std::function<Vector2(Vector2)>& map) {
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (Vector2 corner : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x, r.y + r.height},
                           Vector2{r.x + r.width, r.y + r.height}}) {
        const Vector2 p = map(corner);
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

Rectangle shown_on_screen(const World& world) {
    const Rectangle play_area{0.0f, 0.0f, 1500.0f, 1000.0f};
    const Camera2D camera = world_camera_for(world.camera, world, play_area);
    return mapped_bounds(play_area, [&](Vector2 p) { return get_screen_to_world_2d(p, camera); });
}

Rectangle shown_with_craft_at(std::optional<Rectangle> view, Vector2 craft) {
    World world;
    world.player.pos = craft;
    if (view) {
        world.camera.room = view;
        // Both ends of the zoom blend get the same value, so the view is that of a camera already
        // settled in the room.
        world.camera.zoom_to = world.camera.zoom_from = clamp_camera_zoom(camera_room_zoom(*view));
    }
    return shown_on_screen(world);
}

// The loop runs on after a match, so where rooms overlap the last one in entity order wins. A
// room's trigger, if it has one, replaces its view as the area tested. Null when no living room
// holds the point.
const CameraRoom* room_at(const World& world, Vector2 p) {
    const CameraRoom* room = nullptr;
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::camera_room) continue;
        const auto& r = kind_as<CameraRoom>(e);
        if (point_in_rect(r.trigger.value_or(r.view), p)) room = &r;
    }
    return room;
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
    // The world keeps the address of this object's own mouse, so a copied or moved LevelPlay would
    // still point at the old one's.
    world.pointer = &mouse;
}

void LevelPlay::start_simulation(const std::string& level) {
    replace_level_named(world, level);
}

namespace {

constexpr std::string_view written_by_note = "// written by ";

// One file per distinct save (the history aside, which only the history
// screen reads), named after its text, so that plays in several processes
// can share the folder.
void keep_written_save(const std::filesystem::path& folder, Save save) {
    // The save came by value, so clearing its history leaves the caller's intact.
    save.dialogue_history.clear();
    const std::string text = save_text(save);
    std::ostringstream name;
    name << std::hex << std::hash<std::string>{}(text);
    const std::filesystem::path file = folder / name.str();
    if (std::filesystem::exists(file)) return;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::ofstream out(file);
    out << written_by_note << (test ? std::string(test->test_suite_name()) + "." + test->name() : "?") << "\n"
        << text;
}

}  // namespace

std::vector<WrittenSave> written_save_files(const std::filesystem::path& folder) {
    std::vector<WrittenSave> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string by;
        std::getline(in, by);
        std::stringstream rest;
        rest << in.rdbuf();
        ParseDiagnostics diagnostics;
        // Each file in the folder must begin with the note line: substr throws when the first line
        // is shorter than the note.
        out.push_back({parse_save(rest.str(), diagnostics), by.substr(written_by_note.size())});
    }
    // The folder's order is the file system's: sort for the same order on every run.
    std::sort(out.begin(), out.end(), [](const WrittenSave& a, const WrittenSave& b) {
        return save_text(a.save) < save_text(b.save);
    });
    return out;
}

void LevelPlay::point_at(Vector2 world_position) {
    pointed_ = world_position;
    // With reflexes the mouse stays put until a queued press falls due and moves it to its aim.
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
    // Never earlier than the frame after the last queued input, so order holds however the delays
    // vary. At frame 10 with delay 12 an input is due at 22; one queued at frame 11 with delay 5
    // would be due at 16 but gets 23. A negative delay counts as 0.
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
    // Must follow the queue above, or a jump due now would miss this frame.
    world.input = keys;
    // With an outcome set, the game screen shows its menu instead of a frame.
    const bool menu_shown = world.outcome.has_value();
    const StepResult r = step_world(world);
    // While a script runs the dirty flag stays set, so the save is taken on a later frame, once
    // the script is over.
    if (!menu_shown && r == StepResult::ran && world.save_dirty && !world.script) {
        world.save.dialogue_history.assign(world.dialogue_history.begin(), world.dialogue_history.end());
        written.push_back(world.save);
        world.save_dirty = false;
        if (const char* folder = std::getenv("TETHRANE_WRITTEN_SAVES")) keep_written_save(folder, world.save);
    }
    mouse.next_frame();
    keys.jump = keys.talk = keys.confirm = false;
    keys.store_velocity = keys.release_velocity = keys.escape = false;
    return r;
}

void LevelPlay::steps(int n) {
    for (int i = 0; i < n; ++i) step();
}

// Enter goes down on even frames only, leaving a frame without a press between two. Returns false
// if the script still runs after max_frames, and true at once, without a step, when there is none.
bool LevelPlay::finish_dialogue(int max_frames) {
    for (int i = 0; i < max_frames && world.script; ++i) {
        if (i % 2 == 0) press_enter();
        step();
    }
    return !world.script;
}
