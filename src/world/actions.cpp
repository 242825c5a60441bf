/*
 * Carries out a level's actions on the World. run_action switches on the tag and reads the payload
 * of the matching type, then either changes state at once or leaves a request, as for spawns and
 * level changes. Removed entities are only marked dead, so positions in world.entities and the
 * index built on them hold while an action runs. Cases that write to the save also set save_dirty.
 * The helpers above it treat a name that no entity has as nothing to do.
 */
#include "world/actions.hpp"

#include <cmath>

#include "levelfile/entity.hpp"
#include "levelfile/union_access.hpp"
#include "core/error.hpp"
#include "world/camera_state.hpp"
#include "world/entity_queries.hpp"
#include "world/landing.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"

using A = Action::Tag;

static void remove_name(World& world, const std::string& name) {
    // Marks the one entity the lookup returns, then those whose parent_id is its id. The search
    // goes a single level down and does not look for children of the children.
    Entity* e = find_entity_by_name(world, name);
    if (!e) return;
    e->dead = true;
    std::uint16_t id = e->id;
    const EntityIndex& index = world.entity_index;
    // The index finds the children without a scan, but it holds positions in world.entities, so it
    // is consulted only while usable agrees. Otherwise the loop below finds them by comparing ids.
    if (index.usable(world)) {
        for (std::uint32_t i : index.children(world, id)) world.entities[i].dead = true;
        return;
    }
    for (auto& other : world.entities) {
        if (other.parent_id && *other.parent_id == id) other.dead = true;
    }
}

static void change_wall(World& world, const ChangeWallAction& a) {
    Entity* e = find_entity_by_name(world, a.name);
    // A name that belongs to something other than a wall changes nothing.
    if (!e || kind_tag(*e) != EntityKind::Tag::wall) return;
    auto& w = kind_as<Wall>(*e);
    // Each property is optional, and an empty one keeps the wall's value: an action that sets only
    // deadly leaves the three blocking flags as they were.
    if (a.block_movement) w.block_movement = *a.block_movement;
    if (a.block_orbit) w.block_orbit = *a.block_orbit;
    if (a.block_laser) w.block_laser = *a.block_laser;
    if (a.deadly) w.deadly = *a.deadly;
}

static void reverse_rotating_laser(World& world, const std::string& name) {
    // Unlike remove_name, this reaches every entity with the name, so lasers that share one turn
    // around together. The name test is needed for the full scan, which passes in all entities.
    auto reverse = [&](Entity& e) {
        if (!e.name || *e.name != name) return;
        // Only rotating lasers have a turning direction to reverse.
        if (kind_tag(e) != EntityKind::Tag::rotating_laser) return;
        auto& r = kind_as<RotatingLaser>(e);
        // Only the sign changes, so the speed stays the same and a second reversal restores the
        // first direction: 1.5, -1.5, 1.5.
        r.angle_vel = -r.angle_vel;
    };
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        for (std::uint32_t i : index.named(world, name)) reverse(world.entities[i]);
        return;
    }
    for (auto& e : world.entities) reverse(e);
}

void run_action(const Action& action, World& world) {
    switch (action.tag()) {
        case A::set_save_flag: {
            const auto& a = union_field<SetSaveFlagAction>(action);
            // bool_save_field gives access to the flag itself, so the assignment writes into the
            // save.
            bool_save_field(world.save, a.name) = a.value;
            world.save_dirty = true;
            return;
        }
        case A::script: {
            DialogueScript s = union_field<ScriptAction>(action).script;
            // Without a script_steps service the span stays empty, and start_script is still
            // called with it.
            std::span<const ScriptStep> steps;
            if (world.services.script_steps) steps = world.services.script_steps(s);
            start_script(world, steps);
            return;
        }
        case A::victory: world.outcome = Outcome::victory; return;
        case A::defeat: world.outcome = Outcome::defeat; return;
        case A::set_health: world.player.health = union_field<SetHealthAction>(action).health; return;
        case A::remove_name: remove_name(world, union_field<RemoveNameAction>(action).name); return;
        case A::spawn:
            // The entity is copied, so the action keeps its own and can spawn it again. Queueing
            // it leaves world.entities untouched, which keeps references into it valid for the
            // caller.
            world.spawn_queue.push_back(*union_field<SpawnAction>(action).entity);
            return;
        case A::set_spawn:
            world.save.spawn = union_field<SetSpawnAction>(action).name;
            world.save_dirty = true;
            return;
        case A::set_level: {
            const auto& a = union_field<SetLevelAction>(action);
            // The level is not changed in the middle of an action, only noted. A second set_level
            // before the note is used replaces the first.
            world.pending_level = PendingLevel{a.level, a.spawn};
            return;
        }
        case A::increase_max_health:
            // Both are 8 bits wide; they hold at 255 instead of wrapping to 0.
            if (world.save.max_health < 255) ++world.save.max_health;
            if (world.player.health < 255) ++world.player.health;
            world.save_dirty = true;
            return;
        case A::camera_show: {
            const auto& a = union_field<CameraShowAction>(action);
            float z = camera_show_zoom(a.names, world);
            if (a.instant) {
                set_camera_zoom(world.camera, z);
            } else {
                zoom_camera_to(world.camera, z);
            }
            return;
        }
        case A::camera_zoom: {
            const auto& a = union_field<CameraZoomAction>(action);
            // An action without a zoom sends the camera to its own zoom_from.
            zoom_camera_to(world.camera, a.zoom.value_or(world.camera.zoom_from));
            return;
        }
        case A::land: land_player(world, union_field<LandAction>(action).x); return;
        case A::face_entity: {
            const Entity* e = find_entity_by_name(world, union_field<FaceEntityAction>(action).name);
            if (!e) return;
            // Something without a position has no side to face.
            auto pos = entity_position(*e);
            if (!pos) return;
            // flip is true when the entity lies to the right of the player. At equal x it becomes
            // false.
            world.player.flip = pos->x > world.player.pos.x;
            return;
        }
        case A::land_entity: {
            const auto& a = union_field<LandEntityAction>(action);
            Entity* e = find_entity_by_name(world, a.name);
            if (e) land_entity(world, *e, a.x);
            return;
        }
        case A::change_wall: change_wall(world, union_field<ChangeWallAction>(action)); return;
        case A::reverse_rotating_laser:
            reverse_rotating_laser(world, union_field<ReverseRotatingLaserAction>(action).name);
            return;
        case A::remove_enemies:
            for (auto& e : world.entities) {
                // Explosion traps are named beside is_enemy_kind so that they go together with the
                // enemies. Children are not looked up here, as remove_name does, so one stays
                // unless its own kind matches.
                if (is_enemy_kind(e) || kind_tag(e) == EntityKind::Tag::explosion_trap) e.dead = true;
            }
            return;
    }
    panic("switch on corrupt value");
}
