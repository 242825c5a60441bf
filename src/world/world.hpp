// The running level: the playthrough's Save, the craft, the live and queued
// entities, the random generator, the dialogue script being played, the
// history, the camera and the flags through which the gameplay frame and the
// menus talk to each other.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levelfile/entity.hpp"
#include "save/save.hpp"
#include "save/save_writer.hpp"
#include "world/broad_phase.hpp"
#include "world/camera_state.hpp"
#include "world/entity_index.hpp"
#include "world/input.hpp"
#include "world/rng.hpp"
#include "world/script_runner.hpp"

inline constexpr float PLAYER_RADIUS = 24.0f;
inline constexpr std::size_t HISTORY_LIMIT = 36;
// Ids 0 to 65534 can be handed out; 65535 marks the counter as spent.
inline constexpr std::uint16_t LAST_ENTITY_ID = 65534;

struct Player {
    // Valid only until the entity list next changes; the World re-finds it
    // from `anchor_id` whenever the list changes (resolve_player_anchor).
    Entity* tethered = nullptr;
    std::optional<std::uint16_t> anchor_id;
    Vector2 pos{};
    Vector2 prev_pos{};
    Vector2 vel{};
    Vector2 stored_vel{};
    Gravity gravity;
    std::uint8_t health = 0;
    float hurt_time = 0.0f;
    float rest_time = 0.0f;
    bool landing = false;
    bool in_space = false;
    float spin_angle = 0.0f;
    float spin_vel = 0.0f;
    bool flip = false;
};

enum class Outcome { victory, defeat };
enum class PauseScreen { menu, simulations, history };

struct PendingLevel {
    std::string level;
    std::string spawn;
};

// What the World needs from outside: the level files and the built-in script
// tables. Tests hand in inline levels and small step tables.
struct WorldServices {
    // The entities of the named level file, in file order; throws the
    // reader's error when the file cannot be read or parsed.
    std::function<std::vector<Entity>(const std::string& name)> read_level;
    ScriptTableLookup script_steps = nullptr;
};

// Reads level files from the levels folder beside the executable.
WorldServices file_world_services(std::filesystem::path exe_dir, ScriptTableLookup script_steps);

// A World holds references into its own entity list (the tether), so it
// moves but never copies.
struct MoveOnly {
    MoveOnly() = default;
    MoveOnly(const MoveOnly&) = delete;
    MoveOnly& operator=(const MoveOnly&) = delete;
    MoveOnly(MoveOnly&&) = default;
    MoveOnly& operator=(MoveOnly&&) = default;
};

struct World {
    Save save;
    Player player;
    std::vector<Entity> entities;
    std::vector<Entity> spawn_queue;
    std::uint16_t next_entity_id = 0;
    Rng rng;
    std::optional<ScriptRunner> script;
    // Counts script starts, so a runner can tell that a step replaced it.
    std::uint64_t script_generation = 0;
    std::optional<std::string> simulation;
    std::optional<PendingLevel> pending_level;
    std::deque<HistoryEntry> dialogue_history;
    CameraState camera;
    InputState input;
    std::optional<Outcome> outcome;
    std::optional<PauseScreen> pause;
    bool finished = false;
    bool back_to_bonus = false;
    bool is_preview = false;
    bool save_dirty = false;
    // How the writes of the save are going: a failed one waits, then is tried again.
    SaveWriteRetry save_write;
    // The game speed as play left it when the pause menu opened: a failed
    // write tried once more as the player quits from the pause holds the
    // progress of play, not the pause menu's own change, which quitting drops.
    float speed_before_pause = 1.0f;
    const PointerInput* pointer = &idle_pointer_input();
    WorldServices services;
    // The wall searches' broad phase, laid out for each entity pass.
    WallGrid wall_grid;
    // The other entities' lists, buckets and names, laid out for each pass.
    EntityIndex entity_index;
    [[no_unique_address]] MoveOnly move_only;
};

// The seed the World uses when none is given: the wall clock in milliseconds.
std::uint64_t clock_seed();

// Builds a World and loads the level the Save names. Throws the level
// reader's error when the level cannot be read.
World start_world_from_save(Save save, bool is_preview, WorldServices services,
                            std::uint64_t seed = clock_seed());

void load_level_into_world(World& world);
void spawn_queued_entities(World& world);
void remove_dead_entities(World& world);
void replace_level(World& world);
void replace_level_named(World& world, std::optional<std::string> name);
void change_level(World& world, const std::string& level, const std::string& spawn);
void push_history_entry(World& world, const HistoryEntry& entry);
Entity* find_entity_by_id(World& world, std::uint16_t id);
void resolve_player_anchor(World& world);
bool is_valid_entity_kind(std::size_t tag);

// The frame's simulation step in seconds: the Save's speed / 30, tripled while
// fast forward is held. A speed that is not a finite number above 0 stops the
// simulation (0) instead of feeding NaN or infinity into positions.
float compute_time_step(const World& world);

// Sort key of the spawn pass: walls, spawn points, npcs, camera rooms, the
// other kinds, triggers.
int draw_layer(const Entity& entity);
