#include "world/entity_update.hpp"

#include "core/error.hpp"
#include "world/behaviours.hpp"
#include "world/entity_queries.hpp"
#include "world/motion.hpp"
#include "world/triggers.hpp"
#include "world/world.hpp"

using K = EntityKind::Tag;

// A hit that finds no point left only marks the entity: health never wraps
// below 0, and there is nothing left to protect.
static void lose_health_point(std::uint8_t& health, float* invuln, float protection, Entity& e) {
    if (health == 0) {
        e.dead = true;
        return;
    }
    --health;
    if (invuln) *invuln = protection;
    if (health == 0) e.dead = true;
}

// Gamma and npcs are protected for a second after a hit, so two hurting
// effects in one frame cost them one point.
void hurt_gamma(Gamma& g, Entity& e) {
    if (g.invuln > 0.0f) return;
    lose_health_point(g.health, &g.invuln, 1.0f, e);
}

void hurt_npc(Npc& npc, Entity& e) {
    if (npc.invuln > 0.0f) return;
    lose_health_point(npc.health, &npc.invuln, 1.0f, e);
}

// Alpha's own hits give no protection (it is hit again in every frame a
// hurting effect reaches it); only an `invuln` the level set protects it.
void hurt_alpha(Alpha& a, Entity& e) {
    if (a.invuln > 0.0f) return;
    lose_health_point(a.health, &a.invuln, 0.0f, e);
}

void hurt_beta(Beta& b, Entity& e) { lose_health_point(b.health, nullptr, 0.0f, e); }

void hurt_entity(Entity& e) {
    if (e.invincible) return;
    switch (kind_tag(e)) {
        case K::gamma: hurt_gamma(kind_as<Gamma>(e), e); return;
        case K::npc: hurt_npc(kind_as<Npc>(e), e); return;
        case K::alpha: hurt_alpha(kind_as<Alpha>(e), e); return;
        case K::beta: hurt_beta(kind_as<Beta>(e), e); return;
        default:
            if (!is_valid_entity_kind(e.kind.index())) panic("switch on corrupt value");
            e.dead = true;
            return;
    }
}

void update_entity(Entity& e, World& world) {
    update_entity_motion(e, world);
    // No check of `dead`: an entity marked earlier in the frame still acts
    // until the sweep after the spawn pass.
    switch (kind_tag(e)) {
        case K::group:
        case K::spawn:
        case K::wall:
        case K::grace_tool:
        case K::speaker:
        case K::asteroid: return;
        case K::trigger: fire_trigger(e, world); return;
        case K::camera_room: update_camera_room(e, world); return;
        case K::anchor: update_anchor(e, world); return;
        case K::timer: update_timer(e, world); return;
        case K::coin: update_coin(e, world); return;
        case K::gate: update_gate(e, world); return;
        case K::hazard: update_hazard(e, world); return;
        case K::repair_station: update_repair_station(e, world); return;
        case K::belt: update_belt(e, world); return;
        case K::launch_pad: update_launch_pad(e, world); return;
        case K::laser: update_laser(e, world); return;
        case K::spinner: update_spinner(e, world); return;
        case K::bomber: update_bomber(e, world); return;
        case K::bomb: update_bomb(e, world); return;
        case K::chaser: update_chaser(e, world); return;
        case K::rotating_laser: update_rotating_laser(e, world); return;
        case K::interval_laser: update_interval_laser(e, world); return;
        case K::npc: update_npc(e, world); return;
        case K::malfunctioning_drone: update_malfunctioning_drone(e, world); return;
        case K::goal_generator: update_goal_generator(e, world); return;
        case K::gravity_switcher: update_gravity_switcher(e, world); return;
        case K::space_border: update_space_border(e, world); return;
        case K::beta: update_beta(e, world); return;
        case K::electro_orb: update_electro_orb(e, world); return;
        case K::talk_zone: update_talk_zone(e, world); return;
        case K::unstable_lightning: update_unstable_lightning(e, world); return;
        case K::titan_game: update_titan_game(e, world); return;
        case K::gamma: update_gamma(e, world); return;
        case K::switch_laser: update_switch_laser(e, world); return;
        case K::accel_spinner: update_accel_spinner(e, world); return;
        case K::electro_orb_shooter: update_electro_orb_shooter(e, world); return;
        case K::alpha: update_alpha(e, world); return;
        case K::explosion_trap: update_explosion_trap(e, world); return;
        case K::vel_normalizer: update_vel_normalizer(e, world); return;
    }
    panic("switch on corrupt value");
}
