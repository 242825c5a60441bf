#include "world/world_step.hpp"

#include "world/broad_phase.hpp"
#include "world/entity_update.hpp"
#include "world/player.hpp"
#include "world/script_runner.hpp"
#include "world/world.hpp"

void update_world_bodies(World& world) {
    {
        // The walls' grid holds from the craft's move to the last entity's
        // update: the list changes only in the spawn step.
        WallPassScope walls(world);
        EntityPassScope index(world);
        update_player(world);
        // Entities queued during the pass wait for the spawn step, so the list
        // keeps its size and its storage until then.
        std::size_t count = world.entities.size();
        for (std::size_t i = 0; i < count; ++i) {
            // An entity moves only in its own update: the index follows it.
            world.entity_index.updating(i);
            update_entity(world.entities[i], world);
            world.entity_index.updated(i, world);
        }
    }
    if (world.player.health == 0) world.outcome = Outcome::defeat;
    spawn_queued_entities(world);
    if (world.pending_level) {
        PendingLevel change = std::move(*world.pending_level);
        world.pending_level.reset();
        change_level(world, change.level, change.spawn);
    }
}

StepResult step_world(World& world) {
    resolve_player_anchor(world);
    if (world.script) {
        bool had_outcome = world.outcome.has_value();
        run_script(world);
        if (world.script && world.script->at_end) {
            world.script.reset();
        } else if (world.script && world.script->pause_world) {
            return StepResult::script_holds;
        }
        if (!had_outcome && world.outcome) return StepResult::script_holds;
    }
    update_world_bodies(world);
    return StepResult::ran;
}
