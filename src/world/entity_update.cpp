#include "world/entity_update.hpp"

#include "core/error.hpp"
#include "world/entity_queries.hpp"
#include "world/motion.hpp"
#include "world/triggers.hpp"
#include "world/world.hpp"

using K = EntityKind::Tag;

// Gamma and npcs are protected for a second after a hit.
template <class R>
static void hurt_with_protection(R& r, Entity& e, float protection) {
    if (r.invuln > 0.0f) return;
    if (r.health > 0) --r.health;
    r.invuln = protection;
    if (r.health == 0) e.dead = true;
}

void hurt_entity(Entity& e) {
    if (e.invincible) return;
    switch (kind_tag(e)) {
        case K::gamma: hurt_with_protection(kind_as<Gamma>(e), e, 1.0f); return;
        case K::npc: hurt_with_protection(kind_as<Npc>(e), e, 1.0f); return;
        case K::alpha: hurt_with_protection(kind_as<Alpha>(e), e, 0.0f); return;
        case K::beta: {
            auto& b = kind_as<Beta>(e);
            if (b.health > 0) --b.health;
            if (b.health == 0) e.dead = true;
            return;
        }
        default:
            if (!is_valid_entity_kind(e.kind.index())) panic("switch on corrupt value");
            e.dead = true;
            return;
    }
}

void update_entity(Entity& e, World& world) {
    update_entity_motion(e, world);
    // The kinds' own per-frame behaviours join this switch; until then every
    // kind but the trigger moves and does nothing else.
    switch (kind_tag(e)) {
        case K::trigger: fire_trigger(e, world); return;
        default:
            if (!is_valid_entity_kind(e.kind.index())) panic("switch on corrupt value");
            return;
    }
}
