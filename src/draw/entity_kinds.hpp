// The drawing of each entity kind in world units, one function per kind,
// grouped like the kind records: bodies and level structure
// (entities_bodies.cpp), beams (entities_beams.cpp), enemies and traps
// (entities_enemies.cpp). draw_entity picks one by the entity's kind.
#pragma once

#include "levelfile/entity.hpp"

struct World;

// Shared by the kinds' drawing: the colour of a computed red and a beam.
inline Color red_with_alpha(std::uint8_t alpha) { return {255, 0, 0, alpha}; }

// entities_bodies.cpp
void draw_spawn(const Spawn& spawn);
void draw_camera_room(const CameraRoom& room, const World& world);
void draw_anchor(const Anchor& anchor, const Entity& e, const World& world);
void draw_wall(const Wall& wall);
void draw_coin(const Coin& coin);
void draw_gate(const Gate& gate, const World& world);
void draw_hazard(const Hazard& hazard);
void draw_repair_station(const RepairStation& station);
void draw_belt(const Belt& belt);
void draw_launch_pad(const LaunchPad& pad);
void draw_grace_tool(const GraceTool& tool);
void draw_npc(const Npc& npc, const Entity& e);
void draw_goal_generator(const GoalGenerator& generator);
void draw_asteroid(const Asteroid& asteroid, const Entity& e);
void draw_vel_normalizer(const VelNormalizer& normalizer);

// entities_beams.cpp
void draw_laser(const Laser& laser, const Entity& e, const World& world);
void draw_spinner(const Spinner& spinner, const Entity& e, const World& world);
void draw_rotating_laser(const RotatingLaser& laser, const World& world);
void draw_interval_laser(const IntervalLaser& laser, const World& world);
void draw_electro_orb(const ElectroOrb& orb, const Entity& e);
void draw_unstable_lightning(const UnstableLightning& lightning, const World& world);
void draw_switch_laser(const SwitchLaser& laser, const World& world);
void draw_accel_spinner(const AccelSpinner& spinner, const World& world);
void draw_electro_orb_shooter(const ElectroOrbShooter& shooter);

// entities_enemies.cpp
void draw_bomber(const Bomber& bomber, const Entity& e);
void draw_bomb(const Bomb& bomb);
void draw_chaser(const Chaser& chaser);
void draw_malfunctioning_drone(const MalfunctioningDrone& drone);
void draw_beta(const Beta& beta, const World& world);
void draw_beta_arm(const Beta& beta, const BetaArm& arm, const World& world);
void draw_gamma(const Gamma& gamma, const Entity& e, const World& world);
void draw_alpha(const Alpha& alpha, const Entity& e);
void draw_explosion_trap(const ExplosionTrap& trap);
