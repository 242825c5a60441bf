// Each kind's own per-frame behaviour, called by update_entity after the
// common motion. One function per kind, grouped by theme into one file each;
// the kinds left out (group, spawn, wall, grace_tool, speaker, asteroid) only
// move.
#pragma once

#include "levelfile/entity.hpp"

struct World;

// pickups_devices.cpp: things the craft collects, touches or talks to.
void update_anchor(Entity& e, World& world);
void update_timer(Entity& e, World& world);
void update_coin(Entity& e, World& world);
void update_gate(Entity& e, World& world);
void update_hazard(Entity& e, World& world);
void update_repair_station(Entity& e, World& world);
void update_launch_pad(Entity& e, World& world);
void update_npc(Entity& e, World& world);
void update_talk_zone(Entity& e, World& world);
// The craft stands in the zone and every condition holds: the talk prompt
// shows, and Enter starts the conversation.
bool talk_zone_offers_talk(const TalkZone& zone, const World& world);

// zones.cpp: camera rooms, gravity and space zones.
void update_camera_room(Entity& e, World& world);
void update_gravity_switcher(Entity& e, World& world);
void update_space_border(Entity& e, World& world);
void update_vel_normalizer(Entity& e, World& world);
// The zoom that fits a room's view into the 1500 by 1000 play area.
float camera_room_zoom(Rectangle view);

// beams.cpp: beams that turn about a point and stop at laser-blocking walls.
void update_rotating_laser(Entity& e, World& world);
void update_accel_spinner(Entity& e, World& world);
// How far every beam reaches when nothing cuts it; drawing must use the same
// reach, or drawn beams end where the simulated ones do not.
inline constexpr float BEAM_REACH = 1000000.0f;
// Where a beam from origin along angle ends: at the nearest wall that blocks
// lasers, or BEAM_REACH units out.
Vector2 laser_end_point(const World& world, Vector2 origin, float angle);
// Whether this frame's turning beam (angle_before -> angle_after) touches a
// circle that moved from before to now.
bool laser_hits_circle(const World& world, Vector2 origin, float angle_after, float angle_before,
                       Vector2 now, Vector2 before, float radius);

// timed_lasers.cpp: beams on a timetable, not stopped by walls.
void update_laser(Entity& e, World& world);
void update_interval_laser(Entity& e, World& world);
void update_switch_laser(Entity& e, World& world);
void update_unstable_lightning(Entity& e, World& world);
// A circle that moved from `before` to `now` against a beam start-end that
// itself moved by `beam_shift` this frame, tested in the beam's own frame.
bool beam_hits_moving_circle(Vector2 now, Vector2 before, float radius, Vector2 start, Vector2 end,
                             Vector2 beam_shift);

// spinners_orbs.cpp
void update_spinner(Entity& e, World& world);
void update_electro_orb(Entity& e, World& world);
void update_electro_orb_shooter(Entity& e, World& world);
// One frame of a spinner record: its own entity's, or the one a gamma carries.
// The carrier's facing turns the centre.
void update_spinner(Spinner& s, const Entity& carrier, World& world);

// bosses.cpp
void update_beta(Entity& e, World& world);
void update_gamma(Entity& e, World& world);
void update_alpha(Entity& e, World& world);

// bombs.cpp
void update_bomber(Entity& e, World& world);
void update_bomb(Entity& e, World& world);
void update_explosion_trap(Entity& e, World& world);
// The four gates around a trap, queued with the trap as their parent.
void spawn_explosion_trap_gates(const ExplosionTrap& trap, const Entity& trap_entity, World& world);

// belts_titan.cpp
void update_belt(Entity& e, World& world);
void update_titan_game(Entity& e, World& world);
// Where along its spacing a belt's row stands: `offset` modulo `spacing`, in
// [0, spacing), also for a negative offset; 0 for one that is no number.
float belt_phase(float offset, float spacing);

// goals_chasers_drones.cpp
void update_goal_generator(Entity& e, World& world);
void update_chaser(Entity& e, World& world);
void update_malfunctioning_drone(Entity& e, World& world);
