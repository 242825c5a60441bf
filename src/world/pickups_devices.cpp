// Things the craft collects, touches or talks to: coins, gates, hazards, repair
// stations, anchors, npcs, timers, launch pads and talk zones.
#include "world/behaviours.hpp"

#include <cmath>

#include "world/actions.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/landing.hpp"
#include "world/player.hpp"
#include "world/triggers.hpp"
#include "world/world.hpp"

static constexpr float HAZARD_REACH = 48.0f;  // the hazard's 24 plus the craft's 24
static constexpr float REPAIR_SQUARE = 200.0f;
static constexpr float ANCHOR_ROUTE_SPEED = 100.0f;

void update_coin(Entity& e, World& world) {
    const auto& coin = kind_as<Coin>(e);
    if (distance(coin.pos, world.player.pos) <= PLAYER_RADIUS + coin.radius) e.dead = true;
}

void update_gate(Entity& e, World& world) {
    const auto& gate = kind_as<Gate>(e);
    const Player& p = world.player;
    if (!player_touches_segment(p, gate.a, gate.b)) return;
    // A one-way gate only counts a craft moving to the right of a-b on screen.
    if (gate.one_way && is_left_turn(vec_sub(gate.b, gate.a), vec_sub(p.pos, p.prev_pos))) return;
    e.dead = true;
}

void update_hazard(Entity& e, World& world) {
    if (distance(kind_as<Hazard>(e).pos, world.player.pos) <= HAZARD_REACH) {
        take_player_damage(world.player);
    }
}

void update_repair_station(Entity& e, World& world) {
    Rectangle square = rect_from_center(kind_as<RepairStation>(e).pos, {REPAIR_SQUARE, REPAIR_SQUARE});
    if (point_in_rect(square, world.player.pos)) world.player.health = world.save.max_health;
}

void update_anchor(Entity& e, World& world) {
    auto& anchor = kind_as<Anchor>(e);
    if (vec_length(e.vel) > 0.0f) anchor.grounded = false;
    if (anchor.path.empty()) return;
    // The route is a loop, so an index written past its end counts on round it
    // instead of reading beyond the list.
    if (anchor.path_i >= anchor.path.size()) anchor.path_i %= anchor.path.size();
    Vector2 target = anchor.path[anchor.path_i];
    anchor.pos = vec_move_towards(anchor.pos, target, ANCHOR_ROUTE_SPEED * compute_time_step(world));
    if (anchor.pos == target) anchor.path_i = (anchor.path_i + 1) % anchor.path.size();
}

void update_npc(Entity& e, World& world) {
    auto& npc = kind_as<Npc>(e);
    npc.invuln -= compute_time_step(world);
    if (e.vel.x != 0.0f || e.vel.y != 0.0f) npc.grounded = false;
    if (npc.grounded && npc.flippable) npc.flip = world.player.pos.x > npc.pos.x;
}

void update_timer(Entity& e, World& world) {
    auto& timer = kind_as<Timer>(e);
    timer.time -= compute_time_step(world);
    if (timer.time > 0.0f) return;
    // Actions only mark entities and queue new ones; the list, and with it
    // this record, stays where it is while they run.
    for (const auto& effect : timer.effects) run_action(effect, world);
    e.dead = true;
}

void update_launch_pad(Entity& e, World& world) {
    const auto& pad = kind_as<LaunchPad>(e);
    Player& p = world.player;
    if (!player_touches_segment(p, pad.a, pad.b)) return;
    p.vel = vec_rotate({pad.force, 0.0f}, angle_to(pad.a, pad.b) - PI_F / 2.0f);
    p.anchor_id.reset();
    p.tethered = nullptr;
    for (const auto& effect : pad.effects) run_action(effect, world);
}

static bool talk_zone_armed(const TalkZone& zone, const World& world) {
    for (const auto& c : zone.conditions) {
        if (!eval_condition(c, world)) return false;
    }
    return true;
}

bool talk_zone_offers_talk(const TalkZone& zone, const World& world) {
    return point_in_rect(zone.rect, world.player.pos) && talk_zone_armed(zone, world);
}

static float talk_zone_landing_x(const TalkZone& zone, float craft_x) {
    float first = zone.landings[0];
    float second = zone.landings[1];
    return std::fabs(second - craft_x) < std::fabs(first - craft_x) ? second : first;
}

void update_talk_zone(Entity& e, World& world) {
    const auto& zone = kind_as<TalkZone>(e);
    if (!world.input.talk) return;
    // The prompt the player answers was drawn where the last frame left the
    // craft; this frame's move may already have carried it out of the zone.
    // Enter counts wherever the craft was when the frame began or is now.
    const Player& p = world.player;
    if (!point_in_rect(zone.rect, p.prev_pos) && !point_in_rect(zone.rect, p.pos)) return;
    if (!talk_zone_armed(zone, world)) return;
    land_player(world, talk_zone_landing_x(zone, world.player.pos.x));
    // The same start as a level's `script` action.
    run_action(Action{ScriptAction{zone.script}}, world);
    e.dead = true;
}
