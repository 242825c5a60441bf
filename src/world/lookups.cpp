/*
 * Resolves entity names to pointers into world.entities, sorts enemy kinds from the rest, and
 * turns union tags into names or checks them. Name searches use the entity index while it is
 * usable and otherwise scan the list. The tag functions pass their union's name table to one
 * shared helper for names and one for checks, which panic on a bad tag.
 */
#include "world/lookups.hpp"

#include <span>
#include <string>
#include <utility>

#include "core/error.hpp"
#include "world/world.hpp"

template <class EntityList>
static auto* find_by_name(EntityList& entities, std::string_view name) {
    for (auto& e : entities) {
        if (e.name && *e.name == name) return &e;
    }
    // The cast gives both returns the same pointer type, const or not, as the deduced return type
    // requires. decltype does not evaluate entities[0], so an empty list is fine.
    return static_cast<decltype(&entities[0])>(nullptr);
}

const Entity* find_entity_by_name(const World& world, std::string_view name) {
    const EntityIndex& index = world.entity_index;
    if (index.usable(world)) {
        std::span<const std::uint32_t> named = index.named(world, name);
        return named.empty() ? nullptr : &world.entities[named.front()];
    }
    return find_by_name(world.entities, name);
}

Entity* find_entity_by_name(World& world, std::string_view name) {
    // as_const picks the const overload; without it this function would call itself forever. The
    // offset found then yields a mutable pointer without casting const away.
    const Entity* found = find_entity_by_name(std::as_const(world), name);
    if (!found) return nullptr;
    return &world.entities[static_cast<std::size_t>(found - world.entities.data())];
}

bool is_enemy_kind(const Entity& e) {
    switch (e.kind.tag()) {
        case EntityKind::Tag::laser:
        case EntityKind::Tag::spinner:
        case EntityKind::Tag::bomber:
        case EntityKind::Tag::bomb:
        case EntityKind::Tag::beta:
        case EntityKind::Tag::gamma:
        case EntityKind::Tag::alpha: return true;
        // A kind missing from the list above counts as no enemy, so update_chaser will not crush
        // it.
        default: return false;
    }
}

static std::string_view tag_name(std::span<const std::string_view> names, std::size_t tag) {
    if (tag >= names.size()) panic("invalid enum value");
    return names[tag];
}

std::string_view entity_kind_name(std::size_t tag) { return tag_name(EntityKind::tag_names, tag); }
std::string_view condition_tag_name(std::size_t tag) { return tag_name(Condition::tag_names, tag); }
std::string_view action_tag_name(std::size_t tag) { return tag_name(Action::tag_names, tag); }
std::string_view beta_arm_state_name(std::size_t tag) { return tag_name(BetaArmState::tag_names, tag); }

static void check_tag(std::span<const std::string_view> names, std::size_t held, std::size_t needed) {
    // Matching tags return before the name table is consulted; the range test below guards the two
    // lookups that build the message.
    if (held == needed) return;
    if (held >= names.size() || needed >= names.size()) panic("invalid enum value");
    std::string message = "access of union field '";
    message += names[needed];
    message += "' while field '";
    message += names[held];
    message += "' is active";
    panic(message);
}

void check_entity_kind(std::size_t held, std::size_t needed) { check_tag(EntityKind::tag_names, held, needed); }
void check_condition_tag(std::size_t held, std::size_t needed) { check_tag(Condition::tag_names, held, needed); }
void check_action_tag(std::size_t held, std::size_t needed) { check_tag(Action::tag_names, held, needed); }
void check_beta_arm_state_field(std::size_t held, std::size_t needed) {
    check_tag(BetaArmState::tag_names, held, needed);
}
