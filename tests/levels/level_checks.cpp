/*
 * Judges level files as data, without running a world, and answers with one line of text per
 * fault, so an empty list means sound. walk_level flattens a level, with all that its groups hold
 * and its actions would spawn, into lists of entities, actions, names, spawns and scripts, and the
 * checks search those lists. script_needs does the like for a dialogue script, following it from
 * level to level. Walks keeps the flattened levels for the length of one check. The camera room
 * check adds geometry: it finds the openings in a room's border and tests from a grid of craft
 * positions whether the camera shows them. What a walk holds are mostly pointers into the Level,
 * so the level must outlive it.
 */
#include "level_checks.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "draw/script_tables.hpp"
#include "level_play.hpp"
#include "world/behaviours.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

namespace {

using K = EntityKind::Tag;

// Declared ahead because the two walks call each other: an entity can carry actions, and an action
// can spawn an entity.
void walk_entity(const Entity& e, LevelWalk& walk);

// The action itself is recorded first, then what it brings. A trigger that spawns another trigger
// is followed down to the inner one's effects. A spawn action must hold an entity, as it is
// dereferenced without a test.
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
    // An entity's own name wins, and only an unnamed npc falls back on its character's name. An
    // npc given another name is therefore not found under the character's.
    if (e.name) {
        walk.names.insert(*e.name);
    } else if (const auto* npc = payload_if<Npc>(e.kind)) {
        walk.names.insert(std::string(character_display_name(npc->who)));
    }
    // The entity is already recorded, so a group comes before its contents. A script started from
    // two places is listed twice; checks that want it once filter the list themselves.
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

// For an entity named "gate" in l.zon this gives "l.zon: ", its kind, then " 'gate'"; an unnamed
// one ends after the kind.
std::string entity_label(const std::string& level, const Entity& e) {
    std::string label = level + ": " + std::string(entity_kind_tag_name(e.kind));
    if (e.name) label += " '" + *e.name + "'";
    return label;
}

// Every entity the walk found under `name`.
std::vector<const Entity*> entities_named(const LevelWalk& walk, const std::string& name) {
    std::vector<const Entity*> found;
    for (const Entity* e : walk.entities) {
        // Compares the optional name itself, so an unnamed entity does not match even an empty
        // string. An unnamed npc is thus in walk.names under its character's name but is not found
        // here, and callers must expect an empty result for a name that is known.
        if (e->name == name) found.push_back(e);
    }
    return found;
}

// The walks of the levels a check looks into, made once per check.
class Walks {
public:
    // Keeps a reference to the lookup, which must outlive this object.
    explicit Walks(const LevelLookup& levels) : levels_(levels) {}
    // Null when the level file does not exist.
    const LevelWalk* of(const std::string& name) {
        auto it = walks_.find(name);
        if (it != walks_.end()) return it->second ? &*it->second : nullptr;
        const Level* level = levels_(name);
        // The slot is made before it is known whether the level exists, so a missing one stays as
        // an empty optional and is not asked for again. Adding to a std::map leaves its other
        // elements in place, so a caller may hold the walk of one level while fetching others.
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
// The uses in neither list, wait_entity_landed and remove_name, ask only that the name exists.
bool needs_position(const std::string& use) {
    return use == "camera_show" || use == "face_entity" || use == "land_entity";
}

// Visits the condition itself and then whatever is nested in a "not" or an "any", to any depth, so
// a wall condition inside a "not" is checked like one on its own.
void each_condition(const Condition& c, const std::function<void(const Condition&)>& visit) {
    visit(c);
    if (const auto* n = payload_if<NotCondition>(c)) each_condition(*n->inner, visit);
    if (const auto* any = payload_if<AnyCondition>(c)) {
        for (const Condition& inner : any->conditions) each_condition(inner, visit);
    }
}

}  // namespace

// The result points into `level`, which must stay alive and unchanged while the walk is used.
LevelWalk walk_level(const Level& level) {
    LevelWalk walk;
    for (const Entity& e : level.entities) walk_entity(e, walk);
    return walk;
}

ScriptNeeds script_needs(DialogueScript script, const std::string& home_level) {
    ScriptNeeds needs;
    std::string level = home_level;
    // Captures `level` by reference, so a need is filed under the level the script has reached at
    // that step and not under its home.
    auto need = [&](const std::string& name, const char* use) {
        needs.names.push_back({level, name, use});
    };
    for (const ScriptStep& step : script_steps(script)) {
        if (const auto* line = std::get_if<script_step::Line>(&step)) {
            // Lines by this speaker are exempt: a level need not hold an entity of that name.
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
                // Must come after the change is recorded and before the next step is read, as the
                // names that follow belong to the new level.
                level = change->level;
            } else if (const auto* flag = payload_if<SetSaveFlagAction>(a)) {
                // Only raising a flag counts; a step that sets it to false is left out.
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
        // Looks in the names set and not among the bearers, so a zone over an unnamed npc passes
        // when it uses the character's name.
        if (zone && !home->names.count(zone->name)) {
            problems.push_back(level_name + ": talk zone for " + script_label(zone->script) +
                               " names '" + zone->name + "', which no entity bears");
        }
    }
    std::set<DialogueScript> seen;
    std::set<std::string> reported;  // a speaker of many lines is reported once
    auto report = [&](std::string problem) {
        // The text itself is the key: insert copies it and tells whether it was new, and only then
        // is the original moved into the list.
        if (reported.insert(problem).second) problems.push_back(std::move(problem));
    };
    for (DialogueScript script : home->scripts) {
        // The same script can be started by several triggers or zones, and one pass over it is
        // enough.
        if (!seen.insert(script).second) continue;
        // Binding the loop to a member of the temporary keeps the whole ScriptNeeds alive until
        // the loop ends.
        for (const ScriptNeed& need : script_needs(script, level_name).names) {
            // A script that moved on to a missing level is the level check's report.
            const LevelWalk* where = walks.of(need.level);
            if (!where) continue;
            const std::string prefix = level_name + ": " + script_label(script) + " " + need.use + " '" +
                                       need.name + "'";
            // Can be empty although the name is known, when the only bearer is an unnamed npc. The
            // tests below then ask for neither a rectangle nor a position.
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

// Gathers the level changes from two places, the level's own actions and the scripts it starts,
// and holds both to one rule: the target exists and has the spawn asked for. An empty spawn name
// is looked up like any other.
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
    // Repeats are not filtered here, so two triggers with the same bad change give two reports.
    // Scripts below are taken once each.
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

// The flag may be raised by an action of the level or by a script it starts, and one of either is
// enough. Moving the story's spawn or level is a fault from either source.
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
        // Name and value must both fit: setting the completion flag to false does not complete the
        // simulation.
        if (flag && flag->name == completion && flag->value) flag_set = true;
        if (payload_if<VictoryAction>(*a)) victory = true;
        if (payload_if<SetSpawnAction>(*a) || payload_if<SetLevelAction>(*a)) {
            problems.push_back(level_name + ": a simulation moves the story's spawn or level");
        }
    }
    for (DialogueScript script : walk->scripts) {
        const ScriptNeeds needs = script_needs(script, level_name);
        // Or-ed with the earlier value so that a later script without the flag does not undo what
        // was found before.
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

// Stricter than the simulation check: any write to a save flag is a fault, true or false, and so
// is playing a script at all, whatever it does.
std::vector<std::string> check_bonus_level(const std::string& level_name, const LevelLookup& levels) {
    std::vector<std::string> problems;
    Walks walks(levels);
    const LevelWalk* walk = walks.of(level_name);
    if (!walk) return {level_name + ": no such level file"};
    // The empty string is a real spawn name here. A level whose spawns all have other names is
    // reported.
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
        // Returns at the first one, so a level with several victories gives one report.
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
        // The test for no bearers is needed because all_of is true of an empty list, and a
        // misspelt name would pass. A wall and a coin that share the name "door" fail, as one
        // bearer is of the wrong kind.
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
                // Positions matter only when the condition has a rectangle to look in. A name that
                // nobody bears is not a fault here, since the loop then has nothing to go through.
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
            // Written as "not above 0" so that a NaN spacing is caught as well; a test for "at
            // most 0" would let it through.
            if (!(belt->spacing > 0.0f)) problems.push_back(label + ": belt spacing is not above 0");
        } else if (const auto* anchor = payload_if<Anchor>(e->kind)) {
            // An anchor may do without a path, but one that has a path must head for a point on
            // it. With one point and path_i 1, 1 >= 1 is reported; only 0 would pass.
            if (!anchor->path.empty() && anchor->path_i >= anchor->path.size()) {
                problems.push_back(label + ": path_i is past the end of its path");
            }
        } else if (const auto* chaser = payload_if<Chaser>(e->kind)) {
            // Unlike an anchor, a chaser with an empty path is a fault.
            if (chaser->path.empty() || chaser->path_i >= chaser->path.size()) {
                problems.push_back(label + ": a chaser needs a path and a path_i inside it");
            }
        } else if (const auto* generator = payload_if<GoalGenerator>(e->kind)) {
            // The count is held to 1 or more only when spawn_orbs is set.
            if (generator->spawn_orbs && generator->count < 1) {
                problems.push_back(label + ": a generator that starts over needs a count of at least 1");
            }
        } else if (const auto* titan = payload_if<TitanGame>(e->kind)) {
            // The set drops repeats, so the goals a, a, b, c count as three and are reported. It
            // also means a wrong goal is named once.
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
    // Includes the actions of entities that would only be spawned. An action does not know its
    // entity, so these reports carry the level's name alone.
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

// ---- camera rooms and their exits -------------------------------------------

namespace {

// Finds the nearest point as a share t of the way from a to b, held to 0..1 so it stays on the
// segment. From (0, 0) to (10, 0), the point (3, 4) has t 0.3 and distance 4, while (13, 4) has t
// 1.3, cut to 1, and distance 5. A segment of no length would divide by zero, so it is treated as
// the point a.
float point_segment_distance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = vec_sub(b, a);
    const float len_sq = vec_length_sq(ab);
    float t = len_sq > 0.0f ? vec_dot(vec_sub(p, a), ab) / len_sq : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return distance(p, vec_add(a, vec_scale(ab, t)));
}

float segment_distance(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    // Crossing must be tested first. Two segments that do not meet are closest at an end of one of
    // them, but two of length 10 that cross in the middle have their ends 5 away and would look
    // clear.
    if (segment_intersection(a1, a2, b1, b2)) return 0.0f;
    return std::min({point_segment_distance(a1, b1, b2), point_segment_distance(a2, b1, b2),
                     point_segment_distance(b1, a1, a2), point_segment_distance(b2, a1, a2)});
}

// The walls that block the craft and stay: those of the file and of its
// groups, less the ones an action or a script of the level removes or opens.
// Walls that only an action brings (a fight's seal) come and go, so the
// passages are judged without them.
std::vector<const Wall*> walls_that_stay(const Level& level, const LevelWalk& walk) {
    // Opening goes by name, so whatever removes or opens a name discounts every wall that bears
    // it.
    std::set<std::string> opened;
    auto note = [&](const Action& a) {
        if (const auto* remove = payload_if<RemoveNameAction>(a)) opened.insert(remove->name);
        if (const auto* change = payload_if<ChangeWallAction>(a)) {
            // Only a change that sets block_movement to false counts as an opening; turning a wall
            // into a blocking one does not.
            if (change->block_movement == false) opened.insert(change->name);
        }
    };
    for (const Action* a : walk.actions) note(*a);
    // The steps of a script are not in walk.actions, so they are read here. Without this a door
    // opened by a dialogue would count as shut.
    for (DialogueScript script : walk.scripts) {
        for (const ScriptStep& step : script_steps(script)) {
            if (const auto* effect = std::get_if<script_step::Effect>(&step)) note(effect->action);
        }
    }
    std::vector<const Wall*> walls;
    // Descends into groups but not into triggers, timers or pads, unlike walk_entity. A
    // std::function because the lambda has to call itself by name.
    std::function<void(const Entity&)> visit = [&](const Entity& e) {
        if (const auto* group = payload_if<Group>(e.kind)) {
            for (const Entity& inner : group->contents) visit(inner);
        } else if (const auto* wall = payload_if<Wall>(e.kind)) {
            // An unnamed wall cannot be removed or changed by name, so if it blocks movement it
            // stays.
            if (wall->block_movement && !(e.name && opened.count(*e.name))) walls.push_back(wall);
        }
    };
    for (const Entity& e : level.entities) visit(e);
    return walls;
}

struct CameraRoomArea {
    Rectangle view;
    // The area the check treats as the room: its border is searched for passages and the craft's
    // positions are taken from it. Equal to the view when the level gives no trigger.
    Rectangle trigger;
};

// Used three ways: the least distance to a wall when passing, the distance kept from a side's
// corners, and the margin by which a passage must lie inside the view.
constexpr float CRAFT_RADIUS = 24.0f;
// How far into the room a passage must be open: a room's rectangle may run
// a little past its walls, but not this far.
constexpr float PASSAGE_DEPTH = 100.0f;
// The distance between two tested points along a border; a smaller step finds the ends of an
// opening more exactly at the cost of more tests.
constexpr float PASSAGE_STEP = 8.0f;
// A point is inside the station when walls stand around it within this.
constexpr float ENCLOSURE = 5000.0f;

// Casts a line in each of the four axis directions, and each must meet a wall. One open direction
// is enough to count the point as outside, even if the other three are closed.
bool enclosed(Vector2 p, const std::vector<const Wall*>& walls) {
    const Vector2 directions[] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    return std::all_of(std::begin(directions), std::end(directions), [&](Vector2 d) {
        const Vector2 far = vec_add(p, vec_scale(d, ENCLOSURE));
        return std::any_of(walls.begin(), walls.end(),
                           [&](const Wall* w) { return segment_intersection(p, far, w->a, w->b).has_value(); });
    });
}

// The stretches of a room's border through which the craft can fly out of it
// into the station (another room, or a corridor between walls), not into
// the dark outside: each as its points on the border, a few units apart.
std::vector<std::vector<Vector2>> passages_out(const CameraRoomArea& room, const std::vector<CameraRoomArea>& rooms,
                                               const std::vector<const Wall*>& walls) {
    std::vector<std::vector<Vector2>> out;
    const Rectangle r = room.trigger;
    struct Side {
        bool vertical;  // an edge at a fixed x
        float edge, lo, hi, out;
    };
    // `out` is the sign that leads away from the room, so one formula serves all four sides: edge
    // minus out goes in, edge plus out goes out.
    const Side sides[] = {
        {true, r.x + r.width, r.y, r.y + r.height, 1.0f},
        {true, r.x, r.y, r.y + r.height, -1.0f},
        {false, r.y + r.height, r.x, r.x + r.width, 1.0f},
        {false, r.y, r.x, r.x + r.width, -1.0f},
    };
    for (const Side& side : sides) {
        std::vector<Vector2> passage;
        // Starts and ends a craft radius from the corners, so a side shorter than 48 has no points
        // at all. On a side from y = -1000 to 0 the points run from -976 to -24.
        for (float t = side.lo + CRAFT_RADIUS; t <= side.hi - CRAFT_RADIUS; t += PASSAGE_STEP) {
            auto at = [&](float across) { return side.vertical ? Vector2{across, t} : Vector2{t, across}; };
            // The craft's straight path through the border, from 100 inside to 48 outside. For a
            // west edge at x = 0 that is from x = 100 to x = -48.
            const Vector2 inside = at(side.edge - side.out * PASSAGE_DEPTH);
            const Vector2 beyond = at(side.edge + side.out * 2.0f * CRAFT_RADIUS);
            const bool clear = std::all_of(walls.begin(), walls.end(), [&](const Wall* w) {
                // Measures from the whole path and not only the border point, so a wall just
                // behind the opening blocks it too. If the wall on that edge ends at y = -300 and
                // the floor is at 0, the point at -280 is 20 from the wall's end and fails; -272
                // is 28 away and passes, and so do the rest down to -24.
                return segment_distance(inside, beyond, w->a, w->b) >= CRAFT_RADIUS;
            });
            const bool into_station =
                enclosed(beyond, walls) || std::any_of(rooms.begin(), rooms.end(), [&](const CameraRoomArea& other) {
                    // Tells the room from its neighbours by address, so `room` must be an element
                    // of `rooms` and not a copy; a copy would see itself as another room.
                    return &other != &room && point_in_rect(other.trigger, beyond);
                });
            if (clear && into_station) {
                passage.push_back(at(side.edge));
            } else if (!passage.empty()) {
                out.push_back(std::move(passage));
                // A moved-from vector is valid but its contents are not specified, so it is
                // cleared before the next stretch begins.
                passage.clear();
            }
        }
        // A stretch that runs up to the end of the side has no blocked point after it to close it.
        if (!passage.empty()) out.push_back(std::move(passage));
    }
    return out;
}

// Rounds to whole units, as std::to_string on a float would print six decimals.
std::string point_text(Vector2 p) {
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

std::string rect_text(Rectangle r) {
    return "{" + std::to_string(std::lround(r.x)) + ", " + std::to_string(std::lround(r.y)) + ", " +
           std::to_string(std::lround(r.width)) + ", " + std::to_string(std::lround(r.height)) + "}";
}

}  // namespace

std::vector<std::string> check_camera_room_exits(const std::string& level_name, const LevelLookup& levels) {
    std::vector<std::string> problems;
    const Level* level = levels(level_name);
    // A missing level gives no problems here, where the other checks report it.
    if (!level) return problems;
    const LevelWalk walk = walk_level(*level);
    std::vector<CameraRoomArea> rooms;
    for (const Entity* e : walk.entities) {
        if (const auto* room = payload_if<CameraRoom>(e->kind)) {
            rooms.push_back({room->view, room->trigger.value_or(room->view)});
        }
    }
    // Taken once for the level and used for all its rooms.
    const std::vector<const Wall*> walls = walls_that_stay(*level, walk);
    constexpr float GRID = 50.0f;
    // What the camera shows around the craft outside any room.
    const Rectangle screen = shown_with_craft_at(std::nullopt, {});
    for (const CameraRoomArea& room : rooms) {
        const Rectangle shown = shown_with_craft_at(room.view, rect_center(room.trigger));
        // A room no larger than that looks like one screen, and shows its
        // passages from everywhere in it; a larger one from wherever a
        // screen around the craft would.
        const bool fits = room.trigger.width <= screen.width && room.trigger.height <= screen.height;
        // Half the shorter side of the view, less two craft radii. For a view of 1500 by 1000 that
        // is 500 - 48 = 452, so in a larger room a passage must show only to a craft within 452 of
        // it.
        const float reach = std::min(shown.width, shown.height) / 2.0f - 2.0f * CRAFT_RADIUS;
        const std::vector<std::vector<Vector2>> passages = passages_out(room, rooms, walls);
        // The first place each passage is hidden from, if any.
        std::vector<std::optional<std::string>> hidden(passages.size());
        // Tries positions every 50 units from the corner, the far edge included only when the side
        // is a multiple of 50: a width of 120 is tried at 0, 50 and 100.
        for (float x = room.trigger.x; x <= room.trigger.x + room.trigger.width; x += GRID) {
            for (float y = room.trigger.y; y <= room.trigger.y + room.trigger.height; y += GRID) {
                const Vector2 craft{x, y};
                // Shrunk by a craft radius, so a passage on the very rim of the screen counts as
                // hidden.
                const Rectangle view = rect_grow(shown_with_craft_at(room.view, craft), -CRAFT_RADIUS);
                for (std::size_t k = 0; k < passages.size(); ++k) {
                    // The first position found is kept, so a passage gives at most one report
                    // however many positions hide it.
                    if (hidden[k]) continue;
                    for (Vector2 p : passages[k]) {
                        // One point out of view is enough, so an opening that shows only in part
                        // is reported. In a room that fits the screen the distance does not
                        // matter.
                        if ((fits || distance(craft, p) <= reach) && !point_in_rect(view, p)) {
                            hidden[k] = level_name + ": camera room " + rect_text(room.view) +
                                        " hides its way out at " + point_text(p) + " from " + point_text(craft);
                            break;
                        }
                    }
                }
            }
        }
        for (const auto& problem : hidden) {
            if (problem) problems.push_back(*problem);
        }
    }
    return problems;
}
