// The level check: every level file the game ships is read and held to the
// rules the story and the behaviours rely on. The checks walk each file
// whole (groups, and what triggers, timers and launch pads would spawn), so
// they also cover content that only a flag brings in. The second half shows,
// on small inline levels, that each check finds the fault it is there for.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/error.hpp"
#include "level_play.hpp"
#include "level_checks.hpp"

namespace {

// The shipped files, each read once for the whole test program.
const Level* shipped_level(const std::string& name) {
    // Results are kept under the name asked for, null included, so a name without a level is not
    // looked up twice. The Level sits behind a unique_ptr and entries are not erased, so a
    // returned pointer stays good while later lookups add more levels; the checks hold such
    // pointers across several lookups.
    static std::map<std::string, std::unique_ptr<Level>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<Level> level;
    try {
        // A name with no regular file behind it leaves `level` null instead of raising an error,
        // which lets the checks report it as a missing level.
        if (std::filesystem::is_regular_file(checked_level_path(shipped_levels_dir(), name))) {
            level = std::make_unique<Level>(read_level_file(TETHRANE_SOURCE_DIR, name));
        }
    } catch (const Error& e) {
        // A name the game would refuse is no level; a file that does not
        // read fails ShippedLevels.EveryFileStartsAWorld with its report.
        if (e.name() != "InvalidLevelName" && e.name() != "InvalidNotation") throw;
    }
    return cache.emplace(name, std::move(level)).first->second.get();
}

// A named object rather than a lambda at each call, because the checks take the lookup by
// reference and keep that reference while they work.
const LevelLookup shipped = [](const std::string& name) { return shipped_level(name); };

// One row ties a level file to the flag that check_simulation wants raised. The file is written as
// the level lookup takes it, with its folder.
struct Simulation {
    const char* file;
    SaveFlag completion;
};

// The pause menu's simulations and the flag that turns each button green.
const Simulation simulations[] = {
    {"tutorial/1-box.zon", SaveFlag::tutorial_1},
    {"tutorial/2-control-distance.zon", SaveFlag::tutorial_2_passed},
    {"tutorial/3-control-direction.zon", SaveFlag::tutorial_3_passed},
    {"tutorial/4-move-straight.zon", SaveFlag::tutorial_4_passed},
    {"tutorial/5-build-speed.zon", SaveFlag::tutorial_5_passed},
    {"tutorial/6-relative-motion.zon", SaveFlag::tutorial_6},
    {"tutorial/7-dodge.zon", SaveFlag::tutorial_7_passed},
    {"tutorial/8-attack.zon", SaveFlag::tutorial_8_passed},
    {"tutorial/9-orbit-blocker.zon", SaveFlag::tutorial_9},
    {"tutorial/10-control-distance.zon", SaveFlag::sim_10},
    {"tutorial/11-spiral.zon", SaveFlag::sim_11},
};

// A name listed here is held to the bonus rules and excused from the story rule. A new level that
// can be won must be added here or live under tutorial/, or StoryLevelsNeverDeclareVictory fails
// on it.
const char* const bonus_levels[] = {"control-room.zon", "orb-flood.zon"};

// With a start position of 0, rfind can match only at the very front, so this is a prefix test:
// "tutorial/1-box.zon" gives 0, and a name with "tutorial/" further in gives npos.
bool is_simulation(const std::string& name) { return name.rfind("tutorial/", 0) == 0; }
bool is_bonus(const std::string& name) {
    // The elements are C strings but the value sought is a std::string, so the comparison is by
    // content and not by pointer.
    return std::find(std::begin(bonus_levels), std::end(bonus_levels), name) != std::end(bonus_levels);
}

// ADD_FAILURE does not end the test, so one run lists every problem handed in, and the caller goes
// on to its next level. An empty list passes.
void expect_sound(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace

// The lookup goes along with the name because a script may change level midway; names it uses
// after that are sought in the level it moved to.
TEST(LevelCheck, ScriptsFindTheirSpeakersAndNamesWhereTheyPlay) {
    for (const std::string& name : shipped_level_names()) expect_sound(check_script_names(name, shipped));
}

TEST(LevelCheck, LevelChangesLandOnAnExistingSpawn) {
    for (const std::string& name : shipped_level_names()) expect_sound(check_level_changes(name, shipped));
}

TEST(LevelCheck, BehavioursGetTheDataTheyRelyOn) {
    for (const std::string& name : shipped_level_names()) expect_sound(check_behaviour_data(name, shipped));
}

// The table and the folder are compared both ways. A row whose file is gone fails as "no such
// level file", and a file under tutorial/ without a row fails in the loop below, so renaming a
// simulation means changing its row too.
TEST(LevelCheck, EverySimulationRaisesItsFlagAndEndsInVictory) {
    for (const Simulation& sim : simulations) expect_sound(check_simulation(sim.file, sim.completion, shipped));
    // A file under tutorial/ that the menu does not offer is a mistake too.
    for (const std::string& name : shipped_level_names()) {
        if (!is_simulation(name)) continue;
        EXPECT_TRUE(std::any_of(std::begin(simulations), std::end(simulations),
                                [&](const Simulation& s) { return name == s.file; }))
            << name << " is not one of the simulations";
    }
}

// The names come from the fixed list and not from the directory, so a bonus level that disappears
// is reported instead of being passed over.
TEST(LevelCheck, BonusLevelsCanBeWonAndWriteNoProgress) {
    for (const char* name : bonus_levels) expect_sound(check_bonus_level(name, shipped));
}

// Story levels are whatever is left once the simulations and bonus levels are taken out, so a new
// file falls under this rule without being listed anywhere.
TEST(LevelCheck, StoryLevelsNeverDeclareVictory) {
    for (const std::string& name : shipped_level_names()) {
        if (!is_simulation(name) && !is_bonus(name)) expect_sound(check_story_level(name, shipped));
    }
}

TEST(LevelCheck, CameraRoomsShowTheirWayOn) {
    for (const std::string& name : shipped_level_names()) expect_sound(check_camera_room_exits(name, shipped));
}

// ---- the checks on small levels ------------------------------------------

namespace {

// Inline level texts by file name.
class Fixture {
public:
    // Parses each text once, up front. The levels do not change afterwards, so the pointers handed
    // out by lookup() stay good as long as the fixture lives.
    explicit Fixture(std::map<std::string, std::string> texts) {
        for (auto& [name, text] : texts) {
            ParseDiagnostics diagnostics;
            levels_[name] = parse_level_source(text, diagnostics);
        }
    }
    // The returned function captures `this`, so the fixture must outlive it and must not be moved
    // meanwhile. An unknown name gives null, which the checks read as a missing file; the
    // 'nowhere.zon' case depends on that.
    LevelLookup lookup() const {
        return [this](const std::string& name) -> const Level* {
            auto it = levels_.find(name);
            return it == levels_.end() ? nullptr : &it->second;
        };
    }

private:
    std::map<std::string, Level> levels_;
};

// These helpers nest as text: level(entity("X")) gives ".{ .entities = .{ .{ .kind = .{ X } } }
// }". Several entities are passed as one string joined with ", ".
std::string level(const std::string& entities) { return ".{ .entities = .{ " + entities + " } }"; }
std::string entity(const std::string& kind) { return ".{ .kind = .{ " + kind + " } }"; }
// The name goes between quotes as it is, so it must not hold a quote or a backslash.
std::string named(const std::string& name, const std::string& kind) {
    return ".{ .name = \"" + name + "\", .kind = .{ " + kind + " } }";
}
std::string trigger(const std::string& effects, const std::string& conditions = "") {
    return entity(".trigger = .{ .conditions = .{ " + conditions + " }, .effects = .{ " + effects + " } }");
}
// Must stay above silica_npc, which is built from it: globals of one source file are initialised
// in the order they are defined.
const std::string at = ".pos = .{ .x = 0, .y = 0 }";
// Left unnamed on purpose: the walk then files it under its character's display name, "Silica",
// which is the name the script's lines use.
const std::string silica_npc = entity(".npc = .{ " + at + ", .who = .silica }");
const std::string play_tutorial_1 = trigger(".{ .script = .tutorial_1_start }");

using Check = std::vector<std::string> (*)(const std::string&, const LevelLookup&);

// One small level and the verdict expected of one check. `check` is a plain function pointer, so a
// check with a further parameter needs a wrapper of the same shape, as check_as_simulation_1 is.
struct Case {
    const char* what;
    std::map<std::string, std::string> texts;  // "l.zon" is the level checked
    Check check;
    const char* problem;  // a piece of the one expected report; null when sound
};

std::vector<std::string> check_as_simulation_1(const std::string& name, const LevelLookup& levels) {
    return check_simulation(name, SaveFlag::tutorial_1, levels);
}

}  // namespace

// A faulty level must break exactly one rule of its check and be sound otherwise, since a second
// report fails the case. Several rules also have a sound twin that guards against false alarms.
TEST(LevelCheck, EachCheckFindsItsFault) {
    const std::string escape = trigger(".{ .script = .escape_end }");
    const std::string victory = trigger(".victory");
    const std::string spawn_here = entity(".spawn = .{ .name = \"\", " + at + " }");
    // A dock the shape of the screen, 1500 by 1000, with its way on at the
    // foot of its west wall into a narrow hall that shows whole.
    auto wall = [](const std::string& from, const std::string& to) {
        return ".wall = .{ .a = .{ " + from + " }, .b = .{ " + to + " } }";
    };
    // Without a trigger the check takes the view as the room's area too. Passing both lets a case
    // show more than the area the craft flies in.
    auto room = [](const std::string& view, const std::string& trigger = "") {
        return entity(".camera_room = .{ .view = .{ " + view + " }" +
                      (trigger.empty() ? "" : ", .trigger = .{ " + trigger + " }") + " }");
    };
    // Starts without its leading dot, which the cases put in front when they use it. The box spans
    // x 0 to 1500 and y -1000 to 0, so its west edge x = 0 is also the hall's east edge.
    const std::string dock_box = "x = 0, .y = -1000, .width = 1500, .height = 1000";
    const std::string hall = room(".x = -400, .y = -1000, .width = 400, .height = 1000");
    // Floor, ceiling and a west wall that stops at y = -300, which leaves a gap of 300 down to the
    // floor. The east side is open here, and `shell` closes it.
    const std::string open_shell = entity(wall(".x = -400, .y = 0", ".x = 1500, .y = 0")) + ", " +
                                   entity(wall(".x = -400, .y = -1000", ".x = 1500, .y = -1000")) + ", " +
                                   entity(wall(".x = 0, .y = -1000", ".x = 0, .y = -300"));
    const std::string shell = open_shell + ", " + entity(wall(".x = 1500, .y = -1000", ".x = 1500, .y = 0"));
    // Fills the gap exactly. Placed through entity(gate) it has no name and stays; in open_gate it
    // has a name that a trigger removes, so the check judges the passage as open.
    const std::string gate = wall(".x = 0, .y = -300", ".x = 0, .y = 0");
    const std::string open_gate = named("gate", gate) + ", " + trigger(".{ .remove_name = \"gate\" }");
    const Case cases[] = {
        {"an unnamed npc speaks under its character's name",
         {{"l.zon", level(silica_npc + ", " + play_tutorial_1)}}, check_script_names, nullptr},
        {"a speaker carried by a group or spawned by a trigger counts",
         {{"l.zon", level(entity(".group = .{ " + at + ", .contents = .{ " +
                                 trigger(".{ .spawn = " + silica_npc + " }") + " } }") +
                          ", " + play_tutorial_1)}},
         check_script_names, nullptr},
        {"a missing speaker",
         {{"l.zon", level(play_tutorial_1)}}, check_script_names, "speaker 'Silica' is not an entity of l.zon"},
        {"a speaker without a rectangle",
         {{"l.zon", level(named("Silica", ".speaker = .{ " + at + " }") + ", " + play_tutorial_1)}},
         check_script_names, "no rectangle"},
        {"a talk zone over nobody",
         {{"l.zon", level(silica_npc + ", " +
                          entity(".talk_zone = .{ .rect = .{ .x = 0, .y = 0, .width = 9, .height = 9 }, "
                                 ".name = \"Gen\", .landings = .{ 0, 9 }, .script = .tutorial_2_start, "
                                 ".conditions = .{} }"))}},
         check_script_names, "names 'Gen'"},
        {"a script's level change lands on a spawn of the other level",
         {{"l.zon", level(escape)}, {"beta.zon", level(entity(".spawn = .{ .name = \"entry\", " + at + " }"))}},
         check_level_changes, nullptr},
        {"a script's level change to a level without that spawn",
         {{"l.zon", level(escape)}, {"beta.zon", level(spawn_here)}}, check_level_changes,
         "at spawn 'entry'"},
        {"a level action changing to a missing file",
         {{"l.zon", level(trigger(".{ .set_level = .{ .level = \"nowhere.zon\", .spawn = \"\" } }"))}},
         check_level_changes, "'nowhere.zon', which is no level file"},
        {"a simulation whose start script raises its flag",
         {{"l.zon", level(silica_npc + ", " + play_tutorial_1 + ", " + victory)}}, check_as_simulation_1, nullptr},
        {"a simulation that cannot be won",
         {{"l.zon", level(silica_npc + ", " + play_tutorial_1)}}, check_as_simulation_1, "no victory"},
        {"a simulation that forgets its flag",
         {{"l.zon", level(victory)}}, check_as_simulation_1, "nothing raises tutorial_1"},
        {"a simulation that moves the story's spawn",
         {{"l.zon", level(silica_npc + ", " + play_tutorial_1 + ", " + trigger(".{ .set_spawn = \"x\" }, .victory"))}},
         check_as_simulation_1, "moves the story's spawn"},
        {"a bonus level", {{"l.zon", level(spawn_here + ", " + victory)}}, check_bonus_level, nullptr},
        {"a bonus level without its spawn", {{"l.zon", level(victory)}}, check_bonus_level, "no spawn named"},
        {"a bonus level writing a flag",
         {{"l.zon", level(spawn_here + ", " + trigger(".{ .set_save_flag = .{ .name = .comms, .value = true } }, "
                                                     ".victory"))}},
         check_bonus_level, "sets a save flag"},
        {"a story level with a victory", {{"l.zon", level(victory)}}, check_story_level, "declares victory"},
        {"a belt without spacing",
         {{"l.zon", level(entity(".belt = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 9, .y = 0 }, .speed = 1, "
                                 ".spacing = 0 }"))}},
         check_behaviour_data, "spacing"},
        {"an anchor heading past its route",
         {{"l.zon", level(entity(".anchor = .{ " + at + ", .path = .{ .{ .x = 1, .y = 1 } }, .path_i = 1 }"))}},
         check_behaviour_data, "path_i"},
        {"change_wall naming a coin",
         {{"l.zon", level(named("door", ".coin = .{ " + at + " }") + ", " +
                          trigger(".{ .change_wall = .{ .name = \"door\", .deadly = true } }"))}},
         check_behaviour_data, "'door', which is not a wall"},
        {"a wall condition naming a spawned wall",
         {{"l.zon", level(trigger(".{ .spawn = " + named("door", ".wall = .{ .a = .{ .x = 0, .y = 0 }, "
                                                                  ".b = .{ .x = 9, .y = 0 } }") + " }") + ", " +
                          trigger(".victory", ".{ .wall = .{ .name = \"door\", .deadly = false } }"))}},
         check_behaviour_data, nullptr},
        {"a screen-shaped room hides its way on from its far end",
         {{"l.zon", level(room("." + dock_box) + ", " + hall + ", " + shell + ", " + open_gate)}},
         check_camera_room_exits, "hides its way out at (0, "},
        {"a room whose view shows all of it",
         {{"l.zon", level(room(".x = 0, .y = -1100, .width = 1500, .height = 1200", "." + dock_box) + ", " + hall +
                          ", " + shell + ", " + open_gate)}},
         check_camera_room_exits, nullptr},
        {"a wall that stays is no way on",
         {{"l.zon", level(room("." + dock_box) + ", " + hall + ", " + shell + ", " + entity(gate))}},
         check_camera_room_exits, nullptr},
        {"an opening onto the dark outside the walls is no way on",
         {{"l.zon", level(room("." + dock_box) + ", " + hall + ", " + open_shell + ", " + entity(gate))}},
         check_camera_room_exits, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A named local, because the lookup made from it points back into it. The reports are
        // strings of their own and do not depend on the levels.
        const Fixture fixture(c.texts);
        const std::vector<std::string> problems = c.check("l.zon", fixture.lookup());
        if (!c.problem) {
            // The streamed message is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // ASSERT and not EXPECT, because the next line calls front(). It ends the whole test,
            // so cases after a wrong count are not run until that one is put right.
            ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem found" : problems.back());
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
}
