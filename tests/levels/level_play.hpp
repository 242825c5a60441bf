// Plays the shipped level files without a display: a World built from a Save
// that names a level of the source tree's levels/ folder, with the real
// dialogue tables, a fixed seed and a scripted hand and keyboard.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "world/entity_queries.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"
#include "world/world_step.hpp"

// The levels/ folder of the source tree, which the build copies beside the game.
std::filesystem::path shipped_levels_dir();
// Every level file under levels/, as the game names them ("tutorial/1-box.zon"), sorted.
std::vector<std::string> shipped_level_names();

// The upright rectangle that holds the four corners of `r` taken through
// `map`: a camera may turn the view, so the corners need not stay corners.
Rectangle mapped_bounds(Rectangle r, const std::function<Vector2(Vector2)>& map);

// The world rectangle the screen shows through the World's camera, in a
// 1500 by 1000 play area: the camera's view rectangle fills 5/6 of it, so
// the screen shows a margin around the view.
Rectangle shown_on_screen(const World& world);

// What the screen shows, in world units, with the craft at `craft` in a
// camera room of this view (in no room without one), once the camera has
// settled (gravity down the screen).
Rectangle shown_with_craft_at(std::optional<Rectangle> view, Vector2 craft);

// The camera room the game frames a craft at `p` in: the last in the list
// whose trigger holds it (each frame, every room that holds the craft takes
// the camera in turn). None when no room holds `p`.
const CameraRoom* room_at(const World& world, Vector2 p);

// A Save at the given level and spawn point, as a playthrough has it once
// the simulations have handed out the aids: anchors, health and the jump
// prompt shown, the trajectory preview off. Story flags are all false.
Save story_save(std::string level, std::string spawn);

// What a person's hands make of a pilot's decisions: how many frames after
// the decision a press, a release or a jump lands, and how far from the
// point asked for the mouse points at a press.
struct Reflexes {
    std::function<int()> delay;
    std::function<Vector2()> aim_error;
    int typical_delay = 0;  // what a pilot plans for; the delays spread as far again either way
};

struct LevelPlay {
    explicit LevelPlay(Save save, std::uint64_t seed = 12345);
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // Loads a simulation in place of the story level, as its pause-menu
    // button does.
    void start_simulation(const std::string& level);

    // One frame with the keys and the hand as they stand. Keys that count
    // only in the frame they go down (jump, talk, confirm, store, release,
    // escape) and the mouse button's edges are cleared afterwards; held keys
    // (up, down, fast forward) and a held button stay.
    StepResult step();
    void steps(int n);
    // Presses Enter every other frame until no script runs; false when one
    // still runs after max_frames.
    bool finish_dialogue(int max_frames = 20000);
    // Enter pressed in the next frame, for talking and for the dialogue.
    void press_enter() { keys.talk = keys.confirm = true; }

    // The hand: point at a world position; press, hold and let go of the left
    // button; hop off a surface. With reflexes set, each press, release and
    // jump is done when they say, in the order asked, one frame at least
    // after the one before.
    void point_at(Vector2 world_position);
    void press_left();
    void release_left();
    void jump();
    void set_reflexes(Reflexes r) { reflexes_ = std::move(r); }
    // A press, release or jump has been asked for and not yet done: a person
    // does not decide again while the last decision is on its way.
    bool hand_busy() const { return !queued_.empty(); }
    // The delay a pilot plans its presses for: none for a frame-exact hand.
    int typical_delay() const { return reflexes_ ? reflexes_->typical_delay : 0; }
    // Frames stepped so far.
    int frame() const { return frame_; }

    Entity* named(const std::string& name) { return find_entity_by_name(world, name); }
    Player& player() { return world.player; }

    InputState keys;
    ScriptedPointer mouse;
    World world;
    // Every Save the game would have written during this play, oldest first.
    // The game screen writes at the end of a frame that ran the world, when
    // the save is marked changed and no script runs, and then clears the
    // mark; step() does the same here. When TETHRANE_WRITTEN_SAVES names a
    // folder, each one also goes there as a save file (see written_save_files).
    std::vector<Save> written;

private:
    struct Queued {
        enum class What { press, release, jump } what;
        int due;
        Vector2 aim;
    };
    void queue(Queued::What what, Vector2 aim);
    std::optional<Reflexes> reflexes_;
    std::deque<Queued> queued_;
    Vector2 pointed_{};
    int frame_ = 0;
    int last_due_ = -1;
};

// The saves a play wrote into the folder named by TETHRANE_WRITTEN_SAVES,
// without their dialogue history, one file per distinct save, each with the
// name of the test that first wrote it.
struct WrittenSave {
    Save save;
    std::string written_by;
};
std::vector<WrittenSave> written_save_files(const std::filesystem::path& folder);
