// Everything a level file can bring into the World, gathered without running
// it: the entities at the top of the file, what groups carry and what the
// `spawn` actions of triggers, timers and launch pads would add, with every
// action found on the way. The level checks read this instead of a World,
// because most of a story level only appears once its flags are set.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "levelfile/level_file.hpp"
#include "world/script_step.hpp"

// The payload of tag T when it is the active one, else null.
template <class T, class U>
const T* payload_if(const U& u) {
    return std::get_if<T>(&static_cast<const typename U::Base&>(u));
}

struct LevelWalk {
    std::vector<const Entity*> entities;  // every entity, nested ones included
    std::vector<const Action*> actions;   // every action of every entity above
    // Entity names, with an unnamed npc under its character's display name.
    std::set<std::string> names;
    // Names of the spawn points, the empty name included.
    std::set<std::string> spawn_names;
    // The scripts the level starts: talk zones and `script` actions.
    std::vector<DialogueScript> scripts;
};

// Points into `level`, which must outlive the walk.
LevelWalk walk_level(const Level& level);

// A level by its file name, or null when no such file exists.
using LevelLookup = std::function<const Level*(const std::string& name)>;

// What a script asks of the levels it plays in: each name it speaks as, shows,
// faces, lands, removes or waits on, with the level file it is in at that step
// (a script that changes the level goes on in the new one), and each level
// change it makes.
struct ScriptNeed {
    std::string level;
    std::string name;
    std::string use;  // "speaker", "camera_show", ... for the report
};
struct ScriptNeeds {
    std::vector<ScriptNeed> names;
    std::vector<SetLevelAction> level_changes;
    std::vector<SaveFlag> flags_set;
    bool declares_victory = false;
    bool sets_spawn = false;
};
ScriptNeeds script_needs(DialogueScript script, const std::string& home_level);

// The checks. Each returns one line per problem found, empty when the level is sound.
// Names each script started in the level needs, and each talk zone's own name.
std::vector<std::string> check_script_names(const std::string& level_name, const LevelLookup& levels);
// `set_level` targets, in the level's actions and in the scripts it starts.
std::vector<std::string> check_level_changes(const std::string& level_name, const LevelLookup& levels);
// A simulation raises its completion flag, declares victory and leaves the
// story's spawn and level alone.
std::vector<std::string> check_simulation(const std::string& level_name, SaveFlag completion,
                                          const LevelLookup& levels);
// A bonus level starts at the spawn "" and can be won, but writes no progress.
std::vector<std::string> check_bonus_level(const std::string& level_name, const LevelLookup& levels);
// A story level never declares victory: the victory menu leads to the bonus screen.
std::vector<std::string> check_story_level(const std::string& level_name, const LevelLookup& levels);
// Data the behaviours take on trust: belt spacing, routes and their indices,
// goal generators that start over, walls named by conditions, actions and
// titan games.
std::vector<std::string> check_behaviour_data(const std::string& level_name, const LevelLookup& levels);
// Every passage out of a camera room into a neighbouring room (where the
// walls that stay let the craft through; doors that an action removes or
// opens count as open) is on screen wherever the craft is in a room that
// fits on one screen, and, in a larger room, from wherever a screen around
// the craft could hold it. The camera is fitted to the play area as the game
// fits it.
std::vector<std::string> check_camera_room_exits(const std::string& level_name, const LevelLookup& levels);
