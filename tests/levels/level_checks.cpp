#include "level_checks.hpp"

#include <map>

#include "draw/script_tables.hpp"
#include "world/entity_queries.hpp"

namespace {

using K = EntityKind::Tag;

void walk_entity(const Entity& e, LevelWalk& walk);

void walk_action(const Action& a, LevelWalk& walk) {
    walk.actions.push_back(&a);
    if (const auto* spawn = payload_if<SpawnAction>(a)) walk_entity(*spawn->entity, walk);
    if (const auto* script = payload_if<ScriptAction>(a)) walk.scripts.push_back(script->script);
}

void walk_actions(const std::vector<Action>& actions, LevelWalk& walk) {
    for (const Action& a : actions) walk_action(a, walk);
}

void walk_entity(const Entity& e, LevelWalk& walk) {
    walk.entities.push_back(&e);
    if (e.name) {
        walk.names.insert(*e.name);
    } else if (const auto* npc = payload_if<Npc>(e.kind)) {
        walk.names.insert(std::string(character_display_name(npc->who)));
    }
    if (const auto* group = payload_if<Group>(e.kind)) {
        for (const Entity& inner : group->contents) walk_entity(inner, walk);
    } else if (const auto* spawn = payload_if<Spawn>(e.kind)) {
        walk.spawn_names.insert(spawn->name);
    } else if (const auto* trigger = payload_if<Trigger>(e.kind)) {
        walk_actions(trigger->effects, walk);
    } else if (const auto* timer = payload_if<Timer>(e.kind)) {
        walk_actions(timer->effects, walk);
    } else if (const auto* pad = payload_if<LaunchPad>(e.kind)) {
        walk_actions(pad->effects, walk);
    } else if (const auto* zone = payload_if<TalkZone>(e.kind)) {
        walk.scripts.push_back(zone->script);
    }
}

std::string entity_label(const std::string& level, const Entity& e) {
    std::string label = level + ": " + std::string(entity_kind_tag_name(e.kind));
    if (e.name) label += " '" + *e.name + "'";
    return label;
}

// Every entity the walk found under `name`.
std::vector<const Entity*> entities_named(const LevelWalk& walk, const std::string& name) {
    std::vector<const Entity*> found;
    for (const Entity* e : walk.entities) {
        if (e->name == name) found.push_back(e);
    }
    return found;
}

// The walks of the levels a check looks into, made once per check.
class Walks {
public:
    explicit Walks(const LevelLookup& levels) : levels_(levels) {}
    // Null when the level file does not exist.
    const LevelWalk* of(const std::string& name) {
        auto it = walks_.find(name);
        if (it != walks_.end()) return it->second ? &*it->second : nullptr;
        const Level* level = levels_(name);
        auto& slot = walks_[name];
        if (level) slot = walk_level(*level);
        return slot ? &*slot : nullptr;
    }

private:
    const LevelLookup& levels_;
    std::map<std::string, std::optional<LevelWalk>> walks_;
};

std::string script_label(DialogueScript script) {
    return "script " + std::string(dialogue_script_name(script));
}

bool needs_rectangle(const std::string& use) { return use == "speaker"; }
bool needs_position(const std::string& use) {
    return use == "camera_show" || use == "face_entity" || use == "land_entity";
}

void each_condition(const Condition& c, const std::function<void(const Condition&)>& visit) {
    visit(c);
    if (const auto* n = payload_if<NotCondition>(c)) each_condition(*n->inner, visit);
    if (const auto* any = payload_if<AnyCondition>(c)) {
        for (const Condition& inner : any->conditions) each_condition(inner, visit);
    }
}

}  // namespace

LevelWalk walk_level(const Level& level) {
    LevelWalk walk;
    for (const Entity& e : level.entities) walk_entity(e, walk);
    return walk;
}

ScriptNeeds script_needs(DialogueScript script, const std::string& home_level) {
    ScriptNeeds needs;
    std::string level = home_level;
    auto need = [&](const std::string& name, const char* use) {
        needs.names.push_back({level, name, use});
    };
    for (const ScriptStep& step : script_steps(script)) {
        if (const auto* line = std::get_if<script_step::Line>(&step)) {
            if (line->line.name != "Zur") need(line->line.name, "speaker");
        } else if (const auto* wait = std::get_if<script_step::WaitEntityLanded>(&step)) {
            need(wait->name, "wait_entity_landed");
        } else if (const auto* effect = std::get_if<script_step::Effect>(&step)) {
            const Action& a = effect->action;
            if (const auto* show = payload_if<CameraShowAction>(a)) {
                for (const std::string& name : show->names) need(name, "camera_show");
            } else if (const auto* face = payload_if<FaceEntityAction>(a)) {
                need(face->name, "face_entity");
            } else if (const auto* land = payload_if<LandEntityAction>(a)) {
                need(land->name, "land_entity");
            } else if (const auto* remove = payload_if<RemoveNameAction>(a)) {
                need(remove->name, "remove_name");
            } else if (const auto* change = payload_if<SetLevelAction>(a)) {
                needs.level_changes.push_back(*change);
                level = change->level;
            } else if (const auto* flag = payload_if<SetSaveFlagAction>(a)) {
                if (flag->value) needs.flags_set.push_back(flag->name);
            } else if (payload_if<VictoryAction>(a)) {
                needs.declares_victory = true;
            } else if (payload_if<SetSpawnAction>(a)) {
                needs.sets_spawn = true;
            }
        }
    }
    return needs;
}

std::vector<std::string> check_script_names(const std::string& level_name, const LevelLookup& levels) {
    std::vector<std::string> problems;
    Walks walks(levels);
    const LevelWalk* home = walks.of(level_name);
    if (!home) return {level_name + ": no such level file"};
    for (const Entity* e : home->entities) {
        const auto* zone = payload_if<TalkZone>(e->kind);
        if (zone && !home->names.count(zone->name)) {
            problems.push_back(level_name + ": talk zone for " + script_label(zone->script) +
                               " names '" + zone->name + "', which no entity bears");
        }
    }
    std::set<DialogueScript> seen;
    std::set<std::string> reported;  // a speaker of many lines is reported once
    auto report = [&](std::string problem) {
        if (reported.insert(problem).second) problems.push_back(std::move(problem));
    };
    for (DialogueScript script : home->scripts) {
        if (!seen.insert(script).second) continue;
        for (const ScriptNeed& need : script_needs(script, level_name).names) {
            // A script that moved on to a missing level is the level check's report.
            const LevelWalk* where = walks.of(need.level);
            if (!where) continue;
            const std::string prefix = level_name + ": " + script_label(script) + " " + need.use + " '" +
                                       need.name + "'";
            const auto bearers = entities_named(*where, need.name);
            if (!where->names.count(need.name)) {
                report(prefix + " is not an entity of " + need.level);
            } else if (needs_rectangle(need.use) && !bearers.empty() &&
                       std::none_of(bearers.begin(), bearers.end(),
                                    [](const Entity* b) { return entity_rect(*b).has_value(); })) {
                report(prefix + " has no rectangle for the speech bubble in " + need.level);
            } else if (needs_position(need.use) && !bearers.empty() &&
                       std::none_of(bearers.begin(), bearers.end(),
                                    [](const Entity* b) { return entity_position(*b).has_value(); })) {
                report(prefix + " has no position in " + need.level);
            }
        }
    }
    return problems;
}

std::vector<std::string> check_level_changes(const std::string& level_name, const LevelLookup& levels) {
    std::vector<std::string> problems;
    Walks walks(levels);
    const LevelWalk* home = walks.of(level_name);
    if (!home) return {level_name + ": no such level file"};
    auto check = [&](const SetLevelAction& change, const std::string& by) {
        const LevelWalk* target = walks.of(change.level);
        if (!target) {
            problems.push_back(level_name + ": " + by + " changes to '" + change.level +
                               "', which is no level file");
        } else if (!target->spawn_names.count(change.spawn)) {
            problems.push_back(level_name + ": " + by + " changes to '" + change.level +
                               "' at spawn '" + change.spawn + "', which it does not have");
        }
    };
    for (const Action* a : home->actions) {
        if (const auto* change = payload_if<SetLevelAction>(*a)) check(*change, "an action");
    }
    std::set<DialogueScript> seen;
    for (DialogueScript script : home->scripts) {
        if (!seen.insert(script).second) continue;
        for (const SetLevelAction& change : script_needs(script, level_name).level_changes) {
            check(change, script_label(script));
        }
    }
    return problems;
}

std::vector<std::string> check_simulation(const std::string& level_name, SaveFlag completion,
                                          const LevelLookup& levels) {
    std::vector<std::string> problems;
    Walks walks(levels);
    const LevelWalk* walk = walks.of(level_name);
    if (!walk) return {level_name + ": no such level file"};
    bool flag_set = false;
    bool victory = false;
    for (const Action* a : walk->actions) {
        const auto* flag = payload_if<SetSaveFlagAction>(*a);
        if (flag && flag->name == completion && flag->value) flag_set = true;
        if (payload_if<VictoryAction>(*a)) victory = true;
        if (payload_if<SetSpawnAction>(*a) || payload_if<SetLevelAction>(*a)) {
            problems.push_back(level_name + ": a simulation moves the story's spawn or level");
        }
    }
    for (DialogueScript script : walk->scripts) {
        const ScriptNeeds needs = script_needs(script, level_name);
        for (SaveFlag f : needs.flags_set) flag_set = flag_set || f == completion;
        if (needs.sets_spawn || !needs.level_changes.empty()) {
            problems.push_back(level_name + ": " + script_label(script) +
                               " moves the story's spawn or level");
        }
    }
    if (!flag_set) {
        problems.push_back(level_name + ": nothing raises " + std::string(save_flag_name(completion)));
    }
    if (!victory) problems.push_back(level_name + ": no victory");
    return problems;
}

std::vector<std::string> check_bonus_level(const std::string& level_name, const LevelLookup& levels) {
    std::vector<std::string> problems;
    Walks walks(levels);
    const LevelWalk* walk = walks.of(level_name);
    if (!walk) return {level_name + ": no such level file"};
    if (!walk->spawn_names.count("")) problems.push_back(level_name + ": no spawn named \"\"");
    bool victory = false;
    for (const Action* a : walk->actions) {
        if (payload_if<VictoryAction>(*a)) victory = true;
        if (payload_if<SetSaveFlagAction>(*a)) problems.push_back(level_name + ": sets a save flag");
        if (payload_if<SetSpawnAction>(*a)) problems.push_back(level_name + ": sets the spawn");
    }
    if (!victory) problems.push_back(level_name + ": no victory");
    for (DialogueScript script : walk->scripts) {
        problems.push_back(level_name + ": plays " + script_label(script));
    }
    return problems;
}

std::vector<std::string> check_story_level(const std::string& level_name, const LevelLookup& levels) {
    Walks walks(levels);
    const LevelWalk* walk = walks.of(level_name);
    if (!walk) return {level_name + ": no such level file"};
    for (const Action* a : walk->actions) {
        if (payload_if<VictoryAction>(*a)) return {level_name + ": a story level declares victory"};
    }
    return {};
}

std::vector<std::string> check_behaviour_data(const std::string& level_name, const LevelLookup& levels) {
    std::vector<std::string> problems;
    Walks walks(levels);
    const LevelWalk* walk = walks.of(level_name);
    if (!walk) return {level_name + ": no such level file"};
    // A name the behaviours treat as a `want` kind: at least one entity bears
    // it and every one that does is of that kind.
    auto names_only = [&](const std::string& name, K want) {
        const auto bearers = entities_named(*walk, name);
        return !bearers.empty() && std::all_of(bearers.begin(), bearers.end(), [&](const Entity* b) {
            return b->kind.tag() == want;
        });
    };
    auto check_conditions = [&](const Entity& e, const std::vector<Condition>& conditions) {
        for (const Condition& c : conditions) {
            each_condition(c, [&](const Condition& inner) {
                const auto* wall = payload_if<WallCondition>(inner);
                if (wall && !names_only(wall->name, K::wall)) {
                    problems.push_back(entity_label(level_name, e) + ": wall condition names '" +
                                       wall->name + "', which is not a wall");
                }
                const auto* exists = payload_if<NameExistsCondition>(inner);
                if (exists && exists->rect) {
                    for (const Entity* b : entities_named(*walk, exists->name)) {
                        if (!entity_position(*b)) {
                            problems.push_back(entity_label(level_name, e) + ": name_exists in a rectangle names '" +
                                               exists->name + "', which has no position");
                        }
                    }
                }
            });
        }
    };
    for (const Entity* e : walk->entities) {
        const std::string label = entity_label(level_name, *e);
        if (const auto* belt = payload_if<Belt>(e->kind)) {
            if (!(belt->spacing > 0.0f)) problems.push_back(label + ": belt spacing is not above 0");
        } else if (const auto* anchor = payload_if<Anchor>(e->kind)) {
            if (!anchor->path.empty() && anchor->path_i >= anchor->path.size()) {
                problems.push_back(label + ": path_i is past the end of its path");
            }
        } else if (const auto* chaser = payload_if<Chaser>(e->kind)) {
            if (chaser->path.empty() || chaser->path_i >= chaser->path.size()) {
                problems.push_back(label + ": a chaser needs a path and a path_i inside it");
            }
        } else if (const auto* generator = payload_if<GoalGenerator>(e->kind)) {
            if (generator->spawn_orbs && generator->count < 1) {
                problems.push_back(label + ": a generator that starts over needs a count of at least 1");
            }
        } else if (const auto* titan = payload_if<TitanGame>(e->kind)) {
            std::set<std::string> distinct(titan->goal_names.begin(), titan->goal_names.end());
            if (distinct.size() < 4) problems.push_back(label + ": a titan game needs four goal walls");
            for (const std::string& name : distinct) {
                if (!names_only(name, K::wall)) {
                    problems.push_back(label + ": goal '" + name + "' is not a wall");
                }
            }
        } else if (const auto* trigger = payload_if<Trigger>(e->kind)) {
            check_conditions(*e, trigger->conditions);
        } else if (const auto* zone = payload_if<TalkZone>(e->kind)) {
            check_conditions(*e, zone->conditions);
        }
    }
    for (const Action* a : walk->actions) {
        if (const auto* change = payload_if<ChangeWallAction>(*a)) {
            if (!names_only(change->name, K::wall)) {
                problems.push_back(level_name + ": change_wall names '" + change->name + "', which is not a wall");
            }
        } else if (const auto* reverse = payload_if<ReverseRotatingLaserAction>(*a)) {
            if (!names_only(reverse->name, K::rotating_laser)) {
                problems.push_back(level_name + ": reverse_rotating_laser names '" + reverse->name +
                                   "', which is not a rotating laser");
            }
        }
    }
    return problems;
}
