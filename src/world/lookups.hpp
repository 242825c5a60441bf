// Entities refer to each other by name: the first entity of the list whose
// name matches byte for byte, dead-but-unswept ones included, the spawn queue
// never. Also the enemy test and the tag names of the level's unions.
#pragma once

#include <cstddef>
#include <string_view>

#include "levelfile/entity.hpp"

struct World;

Entity* find_entity_by_name(World& world, std::string_view name);
const Entity* find_entity_by_name(const World& world, std::string_view name);

// laser, spinner, bomber, bomb, beta, gamma and alpha; an explosion trap is
// not an enemy here.
bool is_enemy_kind(const Entity& e);

std::string_view entity_kind_name(std::size_t tag);
std::string_view condition_tag_name(std::size_t tag);
std::string_view action_tag_name(std::size_t tag);
std::string_view beta_arm_state_name(std::size_t tag);

// Return when `held` equals `needed`; otherwise stop the program: with the
// union-field message when both are tags of the union, with "invalid enum
// value" when one is not.
void check_entity_kind(std::size_t held, std::size_t needed);
void check_condition_tag(std::size_t held, std::size_t needed);
void check_action_tag(std::size_t held, std::size_t needed);
void check_beta_arm_state_field(std::size_t held, std::size_t needed);
