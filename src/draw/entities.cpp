/*
 * Turns one entity into its picture in world units, then adds a tether hint where one applies. The
 * scene loop calls draw_entity once per entity while the 2D camera is on. draw_kind reads the kind
 * tag and hands the matching record to a function from entity_kinds.hpp, with the whole entity
 * where the sprite's angle is needed and the world where zoom, beam ends or save flags matter.
 * Nothing is remembered between calls, so what covers what follows from the call order alone.
 */
#include "draw/entities.hpp"

#include "core/error.hpp"
#include "draw/entity_kinds.hpp"
#include "draw/player_aids.hpp"
#include "world/entity_queries.hpp"
#include "world/world.hpp"

namespace {

// Each case returns, so control passes the switch only with a tag that matches none of them.
// Leaving out a default label lets compilers that warn about unhandled enumerators point here when
// a kind is added.
void draw_kind(const Entity& e, const World& world) {
    using Tag = EntityKind::Tag;
    switch (kind_tag(e)) {
        // The return ends only the kind's own drawing: draw_entity still puts these entities
        // through is_orbitable.
        case Tag::group:
        case Tag::trigger:
        case Tag::timer:
        case Tag::gravity_switcher:
        case Tag::space_border:
        case Tag::talk_zone:
        case Tag::speaker:
        case Tag::titan_game:
            // Nothing in the world: timers, talk zones and the titan game
            // show in screen space, after the world.
            return;
        case Tag::spawn: draw_spawn(kind_as<Spawn>(e)); return;
        case Tag::camera_room: draw_camera_room(kind_as<CameraRoom>(e), world); return;
        case Tag::anchor: draw_anchor(kind_as<Anchor>(e), e, world); return;
        case Tag::wall: draw_wall(kind_as<Wall>(e)); return;
        case Tag::coin: draw_coin(kind_as<Coin>(e)); return;
        case Tag::gate: draw_gate(kind_as<Gate>(e), world); return;
        case Tag::hazard: draw_hazard(kind_as<Hazard>(e)); return;
        case Tag::repair_station: draw_repair_station(kind_as<RepairStation>(e)); return;
        case Tag::belt: draw_belt(kind_as<Belt>(e)); return;
        case Tag::launch_pad: draw_launch_pad(kind_as<LaunchPad>(e)); return;
        case Tag::laser: draw_laser(kind_as<Laser>(e), e, world); return;
        // draw_gamma calls this function too, for the spinner it carries, so a change to it shows
        // in both kinds.
        case Tag::spinner: draw_spinner(kind_as<Spinner>(e), e, world); return;
        case Tag::bomber: draw_bomber(kind_as<Bomber>(e), e); return;
        case Tag::bomb: draw_bomb(kind_as<Bomb>(e)); return;
        case Tag::chaser: draw_chaser(kind_as<Chaser>(e)); return;
        case Tag::grace_tool: draw_grace_tool(kind_as<GraceTool>(e)); return;
        case Tag::rotating_laser: draw_rotating_laser(kind_as<RotatingLaser>(e), world); return;
        case Tag::interval_laser: draw_interval_laser(kind_as<IntervalLaser>(e), world); return;
        case Tag::npc: draw_npc(kind_as<Npc>(e), e); return;
        case Tag::malfunctioning_drone: draw_malfunctioning_drone(kind_as<MalfunctioningDrone>(e)); return;
        case Tag::goal_generator: draw_goal_generator(kind_as<GoalGenerator>(e)); return;
        case Tag::beta: draw_beta(kind_as<Beta>(e), world); return;
        case Tag::electro_orb: draw_electro_orb(kind_as<ElectroOrb>(e), e); return;
        case Tag::unstable_lightning: draw_unstable_lightning(kind_as<UnstableLightning>(e), world); return;
        case Tag::gamma: draw_gamma(kind_as<Gamma>(e), e, world); return;
        case Tag::switch_laser: draw_switch_laser(kind_as<SwitchLaser>(e), world); return;
        case Tag::accel_spinner: draw_accel_spinner(kind_as<AccelSpinner>(e), world); return;
        case Tag::electro_orb_shooter: draw_electro_orb_shooter(kind_as<ElectroOrbShooter>(e)); return;
        case Tag::alpha: draw_alpha(kind_as<Alpha>(e), e); return;
        case Tag::explosion_trap: draw_explosion_trap(kind_as<ExplosionTrap>(e)); return;
        case Tag::asteroid: draw_asteroid(kind_as<Asteroid>(e), e); return;
        case Tag::vel_normalizer: draw_vel_normalizer(kind_as<VelNormalizer>(e)); return;
    }
    panic("switch on corrupt value");
}

}  // namespace

void draw_entity(const Entity& e, const World& world) {
    draw_kind(e, world);
    // Comes second so the hint lies over the entity's own shapes; entities later in the list can
    // still cover it.
    if (is_orbitable(e)) draw_orbit_hint(e, world);
}
