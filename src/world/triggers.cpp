/*
 * Decides whether a trigger's conditions hold in the running level and, when they do, runs its
 * effects. fire_trigger passes its conditions to eval_condition one by one, which calls itself for
 * negated and any-of conditions and reads the save, the craft and the entities. Questions about
 * goals and enemies go to the entity index while it is usable and otherwise scan the entity list.
 */
#include "world/triggers.hpp"

#include "levelfile/union_access.hpp"
#include "core/error.hpp"
#include "world/actions.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/world.hpp"

using C = Condition::Tag;

static bool is_goal(const Entity& e) {
    auto k = kind_tag(e);
    return k == EntityKind::Tag::coin || k == EntityKind::Tag::gate;
}

bool eval_condition(const Condition& c, const World& world) {
    const Player& p = world.player;
    switch (c.tag()) {
        case C::not_: return !eval_condition(*union_field<NotCondition>(c).inner, world);
        case C::any:
            for (const auto& inner : union_field<AnyCondition>(c).conditions) {
                if (eval_condition(inner, world)) return true;
            }
            // With no inner conditions the loop never runs and the answer is false, whereas a
            // trigger with an empty list passes.
            return false;
        case C::save_flag: {
            const auto& f = union_field<SaveFlagCondition>(c);
            return bool_save_field(world.save, f.name) == f.value;
        }
        case C::player_in_rect:
            return point_in_rect(union_field<PlayerInRectCondition>(c).rect, p.pos);
        case C::player_enter_rect: {
            Rectangle r = union_field<PlayerEnterRectCondition>(c).rect;
            // True only for a step from outside to inside: a craft that stays inside fails it, and
            // so does one that jumps clean across the rectangle between two positions.
            return point_in_rect(r, p.pos) && !point_in_rect(r, p.prev_pos);
        }
        case C::name_exists: {
            const auto& n = union_field<NameExistsCondition>(c);
            const Entity* e = find_entity_by_name(world, n.name);
            if (!e) return false;
            if (!n.rect) return true;
            // An entity without a position is nowhere, so never inside.
            auto pos = entity_position(*e);
            return pos && point_in_rect(*n.rect, *pos);
        }
        case C::no_goals: {
            const auto& rect = union_field<NoGoalsCondition>(c).rect;
            // A goal in the rectangle (anywhere, without one) counts.
            auto counts = [&](const Entity& e) {
                if (!is_goal(e)) return false;
                if (!rect) return true;
                // Overlap is enough, so a goal partly inside counts; one without a rectangle of
                // its own does not.
                auto er = entity_rect(e);
                return er && rects_overlap(*er, *rect);
            };
            const EntityIndex& index = world.entity_index;
            if (index.usable(world)) {
                for (std::uint32_t i : index.goals()) {
                    if (counts(world.entities[i])) return false;
                }
                return true;
            }
            for (const auto& e : world.entities) {
                if (counts(e)) return false;
            }
            return true;
        }
        case C::no_enemies: {
            const EntityIndex& index = world.entity_index;
            if (index.usable(world)) return index.enemies().empty();
            for (const auto& e : world.entities) {
                if (is_enemy_kind(e)) return false;
            }
            return true;
        }
        case C::wall: {
            const auto& w = union_field<WallCondition>(c);
            const Entity* e = find_entity_by_name(world, w.name);
            // A name that belongs to another kind of entity is no wall.
            if (!e || kind_tag(*e) != EntityKind::Tag::wall) return false;
            // A missing wall and a mismatched one both give false, so a negated wall condition
            // also holds when no such wall exists.
            return kind_as<Wall>(*e).deadly == w.deadly;
        }
    }
    panic("switch on corrupt value");
}

void fire_trigger(Entity& trigger_entity, World& world) {
    // The record stays in place: actions only mark entities and append to the
    // spawn queue, never reshape the entity list.
    const auto& t = kind_as<Trigger>(trigger_entity);
    // All conditions are tested before the first effect runs, so the effects cannot sway this
    // decision.
    for (const auto& c : t.conditions) {
        if (!eval_condition(c, world)) return;
    }
    for (const auto& effect : t.effects) run_action(effect, world);
    // A repeatable trigger runs its effects again on each later call that finds its conditions
    // true.
    if (!t.repeatable) trigger_entity.dead = true;
}

void spawn_init_trigger(Entity& trigger_entity, World& world) { fire_trigger(trigger_entity, world); }
