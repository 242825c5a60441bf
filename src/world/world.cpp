#include "world/world.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "levelfile/level_file.hpp"
#include "core/error.hpp"
#include "world/spawn_setup.hpp"

namespace {
class IdlePointer final : public PointerInput {
public:
    Vector2 mouse_world_position(const World&) const override { return {}; }
    bool left_pressed() const override { return false; }
    bool left_released() const override { return false; }
    bool left_down() const override { return false; }
    bool right_pressed() const override { return false; }
    bool right_down() const override { return false; }
};
}  // namespace

const PointerInput& idle_pointer_input() {
    static const IdlePointer idle;
    return idle;
}

std::uint64_t clock_seed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return static_cast<std::uint64_t>(ns / 1'000'000);
}

WorldServices file_world_services(std::filesystem::path exe_dir, ScriptTableLookup script_steps) {
    WorldServices services;
    services.read_level = [dir = std::move(exe_dir)](const std::string& name) {
        return read_level_file(dir, name).entities;
    };
    services.script_steps = script_steps;
    return services;
}

bool is_valid_entity_kind(std::size_t tag) { return tag < EntityKind::tag_names.size(); }

float compute_time_step(const World& world) {
    float dt = world.save.speed / 30.0f;
    if (world.input.fast_forward) dt *= 3.0f;
    if (!std::isfinite(dt) || dt < 0.0f) return 0.0f;
    return dt;
}

int draw_layer(const Entity& e) {
    switch (e.kind.tag()) {
        case EntityKind::Tag::wall: return -4;
        case EntityKind::Tag::spawn: return -3;
        case EntityKind::Tag::npc: return -2;
        case EntityKind::Tag::camera_room: return -1;
        case EntityKind::Tag::trigger: return 1;
        default:
            if (!is_valid_entity_kind(e.kind.index())) panic("switch on corrupt value");
            return 0;
    }
}

Entity* find_entity_by_id(World& world, std::uint16_t id) {
    for (auto& e : world.entities) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

void resolve_player_anchor(World& world) {
    Player& p = world.player;
    p.tethered = p.anchor_id ? find_entity_by_id(world, *p.anchor_id) : nullptr;
}

void push_history_entry(World& world, const HistoryEntry& entry) {
    if (world.dialogue_history.size() >= HISTORY_LIMIT) world.dialogue_history.pop_front();
    world.dialogue_history.push_back(entry);
}

void remove_dead_entities(World& world) {
    std::erase_if(world.entities, [](const Entity& e) { return e.dead; });
    resolve_player_anchor(world);
}

// Ids are never handed out twice in one World: parents and the tether find
// their entities by id, so a reused id could tie an entity to a stranger.
static std::uint16_t take_entity_id(World& world) {
    if (world.next_entity_id > LAST_ENTITY_ID) {
        std::fprintf(stderr, "error: the level has used up its 65535 entity ids\n");
        throw Error("EntityIdsExhausted");
    }
    return world.next_entity_id++;
}

void spawn_queued_entities(World& world) {
    std::vector<Entity> batch = std::move(world.spawn_queue);
    world.spawn_queue.clear();
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Entity& a, const Entity& b) { return draw_layer(a) < draw_layer(b); });
    std::size_t first = world.entities.size();
    world.entities.reserve(first + batch.size());
    for (auto& e : batch) {
        e.id = take_entity_id(world);
        world.entities.push_back(std::move(e));
    }
    // The list does not grow during the set-ups (they only queue), so
    // references into it stay valid here.
    resolve_player_anchor(world);
    for (std::size_t i = first; i < world.entities.size(); ++i) {
        spawn_init_entity(world.entities[i], world);
    }
    remove_dead_entities(world);
}

static void reset_player(World& world) {
    Player fresh;
    fresh.health = world.save.max_health;
    world.player = fresh;
}

void load_level_into_world(World& world) {
    const std::string& name = world.simulation ? *world.simulation : world.save.level;
    if (!world.services.read_level) throw Error("FileNotFound");
    std::vector<Entity> level = world.services.read_level(name);
    reset_player(world);
    world.camera = CameraState{};
    for (auto& e : level) world.spawn_queue.push_back(std::move(e));
    while (!world.spawn_queue.empty()) spawn_queued_entities(world);
}

World start_world_from_save(Save save, bool is_preview, WorldServices services, std::uint64_t seed) {
    World world;
    world.rng = Rng(seed);
    world.save = std::move(save);
    world.is_preview = is_preview;
    world.services = std::move(services);
    for (const auto& entry : world.save.dialogue_history) push_history_entry(world, entry);
    load_level_into_world(world);
    return world;
}

void replace_level(World& world) {
    world.entities.clear();
    // What is still queued was queued by the entities just cleared (a group's
    // contents, a belt's items, spawned in the frame of the change): carried
    // into the reloaded or the next level, it would pile up there, tied to
    // parents that are gone.
    world.spawn_queue.clear();
    world.outcome.reset();
    world.player.health = world.save.max_health;
    world.player.tethered = nullptr;
    load_level_into_world(world);
}

void replace_level_named(World& world, std::optional<std::string> name) {
    world.simulation = std::move(name);
    replace_level(world);
}

void change_level(World& world, const std::string& level, const std::string& spawn) {
    // Copies first: the names may live in the pending change that the
    // caller is about to clear.
    std::string new_level = level;
    std::string new_spawn = spawn;
    world.save.level = std::move(new_level);
    world.save.spawn = std::move(new_spawn);
    replace_level(world);
}
