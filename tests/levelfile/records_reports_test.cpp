// The exact report (message, note and place) of faulty entity texts: one row
// per rule that a record's own schema decides (its names, their order, what
// is required, the type and form of each field).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records_notes.hpp"
#include "records_support.hpp"

using namespace records_test;

namespace {

// One faulty text and the report it must give. The table functions below build such rows with
// entity, kind, condition or action, which place a short literal inside a larger text. Then
// expect_reports reads the whole text and compares the outcome with a report composed from the
// other three fields. Where a text holds two faults, its row also fixes which of them is reported.
struct ReportCase {
    // Holds the literal under test apart from the text around it, so that a place can be named by
    // a piece of the literal while the reader is given the whole.
    Text text;
    // Has to be long enough to pick out the right spot. The space_border row uses "c = 1" because
    // a lone "c" already occurs in the tag name. The path row with an incomplete second point uses
    // "{ .x = 1 }", which cannot match the first point, since that one goes on with a comma after
    // the 1.
    std::string at;  // where the report points, inside the body; "" = its start
    // Compared word for word, including how the type is spelled. An optional number or bool is
    // quoted with a question mark, as in "expected type '?u16'", while an optional string, struct
    // or array is written out, as in "expected optional string".
    std::string message;
    // The list of accepted names. Rows for an unknown field, tag or enum literal fill it in; rows
    // for a wrong type, a number out of range, a missing field or a wrong array length leave it
    // empty.
    std::string note;
};

// Shared by the rows for a plain entity and those for the entity inside a spawn action, so both
// are held to one field list. The names stand in declaration order; the schema test keeps the same
// list as entity_fields, and a new field belongs in both.
const std::string entity_note =
    "supported: 'id', 'parent_id', 'name', 'kind', 'vel', 'invincible', 'dead', 'landing', 'angle', 'angle_vel'";
// The tags of a condition. An unknown tag must give this note in either way of writing it, bare as
// in .Not or with a payload as in .{ .nope = 1 }.
const std::string condition_note =
    "supported: 'not', 'any', 'save_flag', 'player_in_rect', 'player_enter_rect', 'name_exists', 'no_goals', "
    "'no_enemies', 'wall'";
// The tags of an action. Besides the bare and the payload form, one row expects it for an unknown
// tag that stands second in a list of three actions.
const std::string action_note =
    "supported: 'set_save_flag', 'script', 'victory', 'defeat', 'set_health', 'remove_name', 'spawn', "
    "'set_spawn', 'set_level', 'increase_max_health', 'camera_show', 'camera_zoom', 'land', 'face_entity', "
    "'land_entity', 'change_wall', 'reverse_rotating_laser', 'remove_enemies'";
// The tags of a laser's state. The state of a beta arm looks alike but has 'charge' and 'laser'
// instead, so 'shoot' is an unknown name there and that row spells out its own note.
const std::string charge_shoot_note = "supported: 'charge', 'shoot'";

// A complete point: x and y are both required, so a shorter one would add a second fault to each
// row that uses it. These strings are put together in the order they are defined, which is why
// coin, built from this one, has to come after it.
const std::string P = ".{ .x = 0, .y = 0 }";
// A complete rectangle with all four required fields. Its only digits are 0 and 1, so a faulty
// number such as the 5 in spawn_orbs = 5 can be found in a row without matching something in here
// first.
const std::string R = ".{ .x = 0, .y = 0, .width = 1, .height = 1 }";
// A complete kind, since pos is the one field a coin requires. An entity that contains it has no
// missing kind, which leaves the row with just the fault it is about.
const std::string coin = ".{ .coin = .{ .pos = " + P + " } }";

// Covers the entity record itself and the choice of a tag in its kind. Three rows without a kind
// fix which fault comes first: .{ .dead = 1 } is reported for the bad bool and .{ .bogus = 1 } for
// the unknown name. Only the one with a sound vel and nothing else gets as far as the missing
// kind.
std::vector<ReportCase> entity_cases() {
    // A union literal has to name exactly one tag, so an empty literal, null and a literal with
    // both coin and gate are all "expected union". A bare .coin gives the same message at its
    // name, because the tag is known but needs a payload, whereas .coins is not known and is
    // answered with the list. The id 70000 is refused because a u16 ends at 65535.
    return {
        {entity(".{ .kind = " + coin + ", .colour = 1 }"), "colour", "unexpected field 'colour'", entity_note},
        {entity(".{ .Kind = " + coin + " }"), "Kind", "unexpected field 'Kind'", entity_note},
        {entity(".{ .bogus = 1 }"), "bogus", "unexpected field 'bogus'", entity_note},
        {entity(".{ .vel = .{ .x = 1, .y = 2 } }"), "{", "missing required field kind", ""},
        {entity(".{ .dead = 1 }"), "1", "expected type 'bool'", ""},
        {entity(".{ .id = 70000, .kind = " + coin + " }"), "70000", "type 'u16' cannot represent value", ""},
        {entity(".{ .parent_id = true, .kind = " + coin + " }"), "true", "expected type '?u16'", ""},
        {entity(".{ .name = 5, .kind = " + coin + " }"), "5", "expected optional string", ""},
        {entity("7"), "7", "expected struct", ""},
        {kind(".coin"), "coin", "expected union", ""},
        {kind(".coins"), "coins", "unexpected field 'coins'", entity_kind_note},
        {kind(".{ .walls = .{} }"), "walls", "unexpected field 'walls'", entity_kind_note},
        {kind(".{ .Coin = .{} }"), "Coin", "unexpected field 'Coin'", entity_kind_note},
        {kind(".{}"), "{", "expected union", ""},
        {kind("null"), "null", "expected union", ""},
        {kind(".{ .coin = .{ .pos = " + P + " }, .gate = .{} }"), "{", "expected union", ""},
        {kind(".{ .coin = 5 }"), "5", "expected struct", ""},
        {kind(".{ .coin = .{} }"), "{} }", "missing required field pos", ""},
    };
}

// Covers the records behind the kinds. Faults are reported in the order the fields are written: a
// spawn with pos = 5 followed by bogus is reported at the 5, and the same two fields swapped are
// reported at bogus. If what is written is sound but several required fields are absent, the first
// one declared is named: a bomb with only pos and target lacks both delay and duration, and the
// row expects delay.
std::vector<ReportCase> kind_cases() {
    // An array of fixed length has its length checked before its elements. For the two
    // angle_bounds, .{ 0.5 } is reported at its brace as too short, and .{ 1, .x, 3 } at the 3, as
    // index 2, although the .x before it is no number either. Range rows sit just past the limit:
    // 256 for a u8, 128 for an i8 and 18446744073709551616, two to the power of 64, for a usize.
    // The literal inf is no whole number at all and gets the type message instead.
    return {
        {kind(".{ .group = .{ .pos = " + P + " } }"), "{ .pos", "missing required field contents", ""},
        {kind(".{ .group = .{ .pos = " + P + ", .contents = \"abc\" } }"), "\"abc\"", "expected array", ""},
        {kind(".{ .group = .{ .pos = " + P + ", .contents = .{ .kind = 1 } } }"), "{ .kind", "expected array", ""},
        {kind(".{ .group = .{ .pos = " + P + ", .contents = .{ 5 } } }"), "5", "expected struct", ""},
        {kind(".{ .spawn = .{} }"), "{} }", "missing required field name", ""},
        {kind(".{ .spawn = .{ .pos = 5, .bogus = 1 } }"), "5", "expected struct", ""},
        {kind(".{ .spawn = .{ .bogus = 1, .pos = 5 } }"), "bogus", "unexpected field 'bogus'",
         "supported: 'name', 'pos', 'vel', 'grounded', 'in_space', 'flip'"},
        {kind(".{ .camera_room = .{ .trigger = 5, .view = " + R + " } }"), "5", "expected optional struct", ""},
        {kind(".{ .camera_room = .{ .view = null } }"), "null", "expected struct", ""},
        {kind(".{ .camera_room = .{ .trigger = " + R + " } }"), "{ .trigger", "missing required field view", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .speed = 3 } }"), "speed", "unexpected field 'speed'",
         "supported: 'pos', 'mass', 'path', 'path_i', 'enable_gravity', 'grounded', 'electron_tuner', 'color', "
         "'asteroid', 'deceleration'"},
        {kind(".{ .anchor = .{ .pos = " + P + ", .color = .{ .r = 10, .g = 20, .b = 30 } } }"), "{ .r",
         "missing required field a", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .color = .{ .r = 256, .g = 0, .b = 0, .a = 255 } } }"), "256",
         "type 'u8' cannot represent value", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .color = .{ .r = 1, .g = 2, .b = 3, .a = 4, .alpha = 5 } } }"),
         "alpha", "unexpected field 'alpha'", "supported: 'r', 'g', 'b', 'a'"},
        {kind(".{ .anchor = .{ .pos = " + P + ", .path = .{ .x = 1, .y = 2 } } }"), "{ .x = 1", "expected array", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .path = .{ .{ .x = 1, .y = 2 }, .{ .x = 1 } } } }"), "{ .x = 1 }",
         "missing required field y", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .path_i = -1 } }"), "-1", "type 'usize' cannot represent value", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .path_i = 1.5 } }"), "1.5", "type 'usize' cannot represent value",
         ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .path_i = 18446744073709551616 } }"), "18446744073709551616",
         "type 'usize' cannot represent value", ""},
        {kind(".{ .anchor = .{ .pos = " + P + ", .path_i = inf } }"), "inf", "expected type 'usize'", ""},
        {kind(".{ .wall = .{ .b = " + P + " } }"), "{ .b", "missing required field a", ""},
        {kind(".{ .wall = .{ .a = " + P + ", .b = " + P + ", .titan_game_value = 128 } }"), "128",
         "type 'i8' cannot represent value", ""},
        {kind(".{ .wall = .{ .a = " + P + ", .b = " + P + ", .hits = 256 } }"), "256",
         "type 'u8' cannot represent value", ""},
        {kind(".{ .wall = .{ .a = " + P + ", .b = " + P + ", .solid = true } }"), "solid", "unexpected field 'solid'",
         "supported: 'a', 'b', 'block_movement', 'block_laser', 'block_orbit', 'deadly', 'titan_game_value', 'hits'"},
        {kind(".{ .trigger = .{ .repeatable = true } }"), "{ .rep", "missing required field effects", ""},
        {kind(".{ .trigger = .{ .effects = .victory } }"), "victory", "expected array", ""},
        {kind(".{ .trigger = .{ .effects = .{}, .once = true } }"), "once", "unexpected field 'once'",
         "supported: 'repeatable', 'inited', 'conditions', 'effects'"},
        {kind(".{ .trigger = .{ .effects = .{}, .conditions = \"x\" } }"), "\"x\"", "expected array", ""},
        {kind(".{ .timer = .{ .effects = .{} } }"), "{ .eff", "missing required field time", ""},
        {kind(".{ .launch_pad = .{ .a = " + P + ", .b = " + P + ", .effects = .{} } }"), "{ .a",
         "missing required field force", ""},
        {kind(".{ .coin = .{ .pos = " + P + ", .radius = \"big\" } }"), "\"big\"", "expected type 'f32'", ""},
        {kind(".{ .gate = .{ .a = " + P + ", .b = " + P + ", .oneway = true } }"), "oneway",
         "unexpected field 'oneway'", "supported: 'a', 'b', 'one_way'"},
        {kind(".{ .grace_tool = .{ .pos = " + P + ", .angle = 1 } }"), "angle", "unexpected field 'angle'",
         "supported: 'pos'"},
        {kind(".{ .belt = .{ .a = " + P + ", .b = " + P + ", .speed = 10 } }"), "{ .a",
         "missing required field spacing", ""},
        {kind(".{ .belt = .{ .a = " + P + ", .b = " + P + ", .speed = 1, .spacing = 1, .spawns = .wall } }"), "wall",
         "expected union", ""},
        {kind(".{ .belt = .{ .a = " + P + ", .b = " + P + ", .speed = 1, .spacing = 1, .spawns = .{ .hazard = .{} } } }"),
         "{} }", "expected type 'void'", ""},
        {kind(".{ .belt = .{ .a = " + P + ", .b = " + P + ", .speed = 1, .spacing = 1, .spawns = .bumper } }"), "bumper",
         "unexpected field 'bumper'", "supported: 'anchor', 'hazard', 'wall'"},
        {kind(".{ .belt = .{ .a = " + P + ", .b = " + P +
              ", .speed = 1, .spacing = 1, .spawns = .{ .wall = .{ .width = 60, .deadly = false } } } }"),
         "{ .width", "missing required field block_movement", ""},
        {kind(".{ .laser = .{ .pos = " + P + ", .state = .charge } }"), "charge", "expected union", ""},
        {kind(".{ .laser = .{ .pos = " + P + ", .state = .{ .fire = 1 } } }"), "fire", "unexpected field 'fire'",
         charge_shoot_note},
        {kind(".{ .laser = .{ .pos = " + P + ", .state = .{ .charge = 0, .shoot = 0 } } }"), "{ .charge",
         "expected union", ""},
        {kind(".{ .laser = .{ .pos = " + P + ", .state = .{ .charge = true } } }"), "true", "expected type 'f32'", ""},
        {kind(".{ .spinner = .{ .pos = " + P + ", .orbitable = true } }"), "orbitable",
         "unexpected field 'orbitable'", "supported: 'pos', 'angle', 'spin', 'state'"},
        {kind(".{ .bomb = .{ .pos = " + P + ", .delay = 1, .duration = 1 } }"), "{ .pos",
         "missing required field target", ""},
        {kind(".{ .bomb = .{ .pos = " + P + ", .target = " + P + " } }"), "{ .pos", "missing required field delay", ""},
        {kind(".{ .chaser = .{ .pos = " + P + ", .loop = 1 } }"), "1 }", "expected type 'bool'", ""},
        {kind(".{ .malfunctioning_drone = .{ .pos = " + P + " } }"), "{ .pos", "missing required field rect", ""},
        {kind(".{ .rotating_laser = .{ .pos = " + P + ", .angle_bounds = .{ 0.5 } } }"), "{ 0.5",
         "expected 2 array elements; found 1", ""},
        {kind(".{ .rotating_laser = .{ .pos = " + P + ", .angle_bounds = .{ 0, 0.25, 0.5 } } }"), "0.5",
         "index 2 outside of array of length 2", ""},
        {kind(".{ .rotating_laser = .{ .pos = " + P + ", .angle_bounds = 0.5 } }"), "0.5", "expected optional array",
         ""},
        {kind(".{ .rotating_laser = .{ .pos = " + P + ", .angle_bounds = .{ .a = 1, .b = 2 } } }"), "{ .a",
         "expected optional array", ""},
        {kind(".{ .rotating_laser = .{ .pos = " + P + ", .angle_bounds = .{ 1, .x, 3 } } }"), "3 }",
         "index 2 outside of array of length 2", ""},
        {kind(".{ .interval_laser = .{ .a = " + P + ", .b = " + P + " } }"), "{ .a", "missing required field off_time",
         ""},
        {kind(".{ .npc = .{ .pos = " + P + " } }"), "{ .pos", "missing required field who", ""},
        {kind(".{ .npc = .{ .pos = " + P + ", .who = .Silica } }"), "Silica", "unexpected enum literal 'Silica'",
         character_note},
        {kind(".{ .npc = .{ .pos = " + P + ", .who = \"silica\" } }"), "\"silica\"", "expected enum literal", ""},
        {kind(".{ .npc = .{ .pos = " + P + ", .who = .gen, .name = \"Gen\" } }"), "name", "unexpected field 'name'",
         "supported: 'pos', 'who', 'hologram', 'orbitable', 'grounded', 'health', 'invuln', 'flip', 'flippable'"},
        {kind(".{ .goal_generator = .{ .rect = " + R + ", .count = 1, .generates = .coin } }"), "coin",
         "expected union", ""},
        {kind(".{ .goal_generator = .{ .rect = " + R + ", .count = 1, .generates = .{ .star = 1 } } }"), "star",
         "unexpected field 'star'", "supported: 'coin', 'gate'"},
        {kind(".{ .goal_generator = .{ .rect = " + R + ", .count = 1, .generates = .{ .gate = 1 }, .spawn_orbs = 5 } }"),
         "5", "expected optional struct", ""},
        {kind(".{ .goal_generator = .{ .rect = " + R + ", .count = 1 } }"), "{ .rect",
         "missing required field generates", ""},
        {kind(".{ .goal_generator = .{ .goals = 3 } }"), "goals", "unexpected field 'goals'",
         "supported: 'rect', 'count', 'orig_count', 'generates', 'spawn_orbs', 'text_pos'"},
        {kind(".{ .gravity_switcher = .{ .zone = " + R + ", .gravity = .dir } }"), "dir", "expected union", ""},
        {kind(".{ .gravity_switcher = .{ .zone = " + R + ", .gravity = .{ .down = " + P + " } } }"), "down",
         "unexpected field 'down'", "supported: 'dir', 'point'"},
        {kind(".{ .gravity_switcher = .{ .zone = " + R + ", .gravity = .{ .point = .{ .source = " + P + " } } } }"),
         "{ .source", "missing required field strength", ""},
        {kind(".{ .space_border = .{ .a = " + P + ", .b = " + P + ", .c = 1 } }"), "c = 1", "unexpected field 'c'",
         "supported: 'a', 'b'"},
        {kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .left = .{ .offset = " + P + " } } }"),
         "{ .offset", "missing required field state", ""},
        {kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .left = .{ .offset = " + P + ", .state = .charge } } }"),
         "charge", "expected union", ""},
        {kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .left = .{ .offset = " + P +
              ", .state = .{ .shoot = 1 } } } }"),
         "shoot", "unexpected field 'shoot'", "supported: 'charge', 'laser'"},
        {kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .left = .{ .offset = " + P +
              ", .state = .{ .laser = .{ .angle = 1 } } } } }"),
         "{ .angle", "missing required field time", ""},
        {kind(".{ .beta = .{ .rect = " + R + " } }"), "{ .rect", "missing required field pos", ""},
        {kind(".{ .electro_orb = .{ .pos = " + P + ", .radius = 18 } }"), "radius", "unexpected field 'radius'",
         "supported: 'safe_time', 'pos'"},
        {kind(".{ .talk_zone = .{ .rect = " + R + ", .name = \"n\", .landings = .{ 150 } } }"), "{ 150",
         "expected 2 array elements; found 1", ""},
        {kind(".{ .talk_zone = .{ .rect = " + R + ", .name = \"n\", .landings = .{} } }"), "{} }",
         "expected 2 array elements; found 0", ""},
        {kind(".{ .talk_zone = .{ .rect = " + R + ", .name = \"n\", .landings = .{ 1, 2, 3 } } }"), "3 }",
         "index 2 outside of array of length 2", ""},
        {kind(".{ .talk_zone = .{ .landings = null } }"), "null", "expected array", ""},
        {kind(".{ .talk_zone = .{ .script = \"nickel\" } }"), "\"nickel\"", "expected enum literal", ""},
        {kind(".{ .talk_zone = .{ .script = .Gen } }"), "Gen", "unexpected enum literal 'Gen'", dialogue_script_note},
        {kind(".{ .talk_zone = .{ .rect = " + R + ", .name = \"n\", .landings = .{ 1, 2 }, .script = .gen } }"),
         "{ .rect", "missing required field conditions", ""},
        {kind(".{ .unstable_lightning = .{ .pos = " + P + ", .state = .{} } }"), "{} }", "expected union", ""},
        {kind(".{ .titan_game = .{ .rect = " + R + ", .goal_names = \"g\" } }"), "\"g\"", "expected array", ""},
        {kind(".{ .titan_game = .{ .rect = " + R + ", .goal_names = .{}, .score = 128 } }"), "128",
         "type 'i8' cannot represent value", ""},
        {kind(".{ .gamma = .{ .pos = " + P + ", .spinner = .{ .spin = 1 } } }"), "{ .spin",
         "missing required field pos", ""},
        {kind(".{ .switch_laser = .{ .state = .delay } }"), "delay", "expected union", ""},
        {kind(".{ .switch_laser = .{ .state = .{ .off = 0 } } }"), "0 }", "expected type 'void'", ""},
        {kind(".{ .switch_laser = .{ .state = .of } }"), "of }", "unexpected field 'of'",
         "supported: 'off', 'delay', 'on'"},
        {kind(".{ .switch_laser = .{ .a = " + P + " } }"), "{ .a", "missing required field switch_pos", ""},
        {kind(".{ .accel_spinner = .{ .pos = " + P + ", .on = 1 } }"), "1 }", "expected type 'bool'", ""},
        {kind(".{ .electro_orb_shooter = .{ .pos = " + P + ", .max_angle = 1, .interval = 1 } }"), "{ .pos",
         "missing required field min_angle", ""},
        {kind(".{ .alpha = .{ .pos = " + P + " } }"), "{ .pos", "missing required field spawn_rects", ""},
        {kind(".{ .alpha = .{ .spawn_rects = .{ " + R + ", " + R + ", " + R + " } } }"), "{ .{",
         "expected 4 array elements; found 3", ""},
        {kind(".{ .alpha = .{ .spawn_rects = .{ " + R + ", " + R + ", " + R + ", " + R + ", .{ .q = 1 } } } }"),
         "{ .q", "index 4 outside of array of length 4", ""},
        {kind(".{ .alpha = .{ .spawn_rects = " + R + " } }"), "{ .x", "expected array", ""},
        {kind(".{ .alpha = .{ .spawn_rects = .{ " + R + ", " + R + ", .{ .x = 0, .y = 0, .width = 1 }, " + R +
              " } } }"),
         "{ .x = 0, .y = 0, .width = 1 }", "missing required field height", ""},
        {kind(".{ .alpha = .{ .pos = " + P + ", .action_i = -1 } }"), "-1", "type 'u8' cannot represent value", ""},
        {kind(".{ .explosion_trap = .{ .pos = " + P + ", .time = \"x\" } }"), "\"x\"", "expected type '?f32'", ""},
        {kind(".{ .vel_normalizer = .{ .pos = 5 } }"), "5", "expected optional struct", ""},
        {kind(".{ .vel_normalizer = .{ .a = null } }"), "null", "expected struct", ""},
        {kind(".{ .vel_normalizer = .{ .a = " + P + ", .b = " + P + " } }"), "{ .a", "missing required field speed",
         ""},
    };
}

// Covers conditions, which can contain others: not holds a single condition and any holds an array
// of them, so .{ .any = .no_enemies } is refused even though the condition inside would be valid
// alone. A fault must be reported where it stands, however deep it is nested.
std::vector<ReportCase> condition_cases() {
    // The tags no_goals and no_enemies look alike but differ in form. The first takes an optional
    // struct, so it is refused when bare and also when given 5; the second takes nothing, so it is
    // refused when given 1. In the nested row the place is "no_enemies } }" because the same name
    // occurs earlier in the text as a valid element of any, followed there by a comma.
    return {
        {condition(".no_goals"), "no_goals", "expected union", ""},
        {condition(".{ .no_enemies = 1 }"), "1", "expected type 'void'", ""},
        {condition(".Not"), "Not", "unexpected field 'Not'", condition_note},
        {condition(".{ .nope = 1 }"), "nope", "unexpected field 'nope'", condition_note},
        {condition(".{ .any = .no_enemies }"), "no_enemies", "expected array", ""},
        {condition(".{ .not = .{} }"), "{} }", "expected union", ""},
        {condition(".{ .not = .{ .any = .{ .no_enemies, .{ .not = .{ .no_goals = .no_enemies } } } } }"),
         "no_enemies } }", "expected optional struct", ""},
        {condition(".{ .player_in_rect = null }"), "null", "expected struct", ""},
        {condition(".{ .player_enter_rect = .{ .x = 1 } }"), "{ .x", "missing required field y", ""},
        {condition(".{ .no_goals = 5 }"), "5", "expected optional struct", ""},
        {condition(".{ .wall = .{ .name = \"w\", .x = 1 } }"), "x = 1", "unexpected field 'x'",
         "supported: 'name', 'deadly'"},
        {condition(".{ .wall = .{ .name = \"w\" } }"), "{ .name", "missing required field deadly", ""},
        {condition(".{ .name_exists = .{ .name = 5 } }"), "5", "expected string", ""},
        {condition(".{ .name_exists = .{ .rect = 5 } }"), "5", "expected optional struct", ""},
        {condition(".{ .name_exists = .{ .named = 5 } }"), "named", "unexpected field 'named'",
         "supported: 'name', 'rect'"},
        {condition(".{ .save_flag = .{} }"), "{} }", "missing required field name", ""},
        {condition(".{ .save_flag = .{ .name = .gen } }"), "{ .name", "missing required field value", ""},
        {condition(".{ .save_flag = .{ .name = .max_health, .value = true } }"), "max_health",
         "unexpected enum literal 'max_health'", save_flag_note},
        {condition(".{ .save_flag = .{ .name = .Gen, .value = true } }"), "Gen", "unexpected enum literal 'Gen'",
         save_flag_note},
        {condition(".{ .save_flag = .{ .name = \"gen\", .value = true } }"), "\"gen\"", "expected enum literal", ""},
    };
}

// Covers actions, whose payloads range from nothing, as for victory, through plain numbers and
// strings to whole records. The spawn rows repeat entity faults one level deeper and must give the
// same messages and the same field note as a top-level entity does.
std::vector<ReportCase> action_cases() {
    // The row with foo and bar shows that the number of tags is judged before their names: both
    // are unknown, yet the report is "expected union" at the brace. In the row .victory, .bogus,
    // .defeat the literal is three list elements, and the second is reported. For change_wall the
    // unknown bogus comes before the wrong name = 5, so bogus is reported and the 5 is not.
    return {
        {action(".{ .victory = true }"), "true", "expected type 'void'", ""},
        {action(".{ .remove_enemies = 0 }"), "0", "expected type 'void'", ""},
        {action(".set_health"), "set_health", "expected union", ""},
        {action(".set_level"), "set_level", "expected union", ""},
        {action(".{}"), "{}", "expected union", ""},
        {action(".{ .foo = 1, .bar = 2 }"), "{", "expected union", ""},
        {action(".Victory"), "Victory", "unexpected field 'Victory'", action_note},
        {action(".{ .Victory = 1 }"), "Victory", "unexpected field 'Victory'", action_note},
        {action(".victory, .bogus, .defeat"), "bogus", "unexpected field 'bogus'", action_note},
        {action(".{ .set_health = 256 }"), "256", "type 'u8' cannot represent value", ""},
        {action(".{ .set_health = \"3\" }"), "\"3\"", "expected type 'u8'", ""},
        {action(".{ .camera_zoom = \"near\" }"), "\"near\"", "expected type '?f32'", ""},
        {action(".{ .land = true }"), "true", "expected type '?f32'", ""},
        {action(".{ .remove_name = .door }"), "door", "expected string", ""},
        {action(".{ .face_entity = null }"), "null", "expected string", ""},
        {action(".{ .script = .Gen }"), "Gen", "unexpected enum literal 'Gen'", dialogue_script_note},
        {action(".{ .script = \"gen\" }"), "\"gen\"", "expected enum literal", ""},
        {action(".{ .set_save_flag = .{ .name = .new_game } }"), "{ .name", "missing required field value", ""},
        {action(".{ .set_save_flag = .{ .name = \"new_game\", .value = true } }"), "\"new_game\"",
         "expected enum literal", ""},
        {action(".{ .set_level = .{ .level = \"cave\" } }"), "{ .level", "missing required field spawn", ""},
        {action(".{ .set_level = \"cave\" }"), "\"cave\"", "expected struct", ""},
        {action(".{ .camera_show = .{ .instant = true } }"), "{ .instant", "missing required field names", ""},
        {action(".{ .camera_show = .{ .names = \"boss\" } }"), "\"boss\"", "expected array", ""},
        {action(".{ .camera_show = .{ .names = .{ .boss } } }"), "boss", "expected string", ""},
        {action(".{ .camera_show = .{ .name = .{ \"boss\" } } }"), "name", "unexpected field 'name'",
         "supported: 'names', 'instant'"},
        {action(".{ .land_entity = .{ .name = \"guide\" } }"), "{ .name", "missing required field x", ""},
        {action(".{ .land_entity = .{ .x = 10 } }"), "{ .x", "missing required field name", ""},
        {action(".{ .change_wall = .{ .bogus = 1, .name = 5 } }"), "bogus", "unexpected field 'bogus'",
         "supported: 'name', 'block_movement', 'block_orbit', 'block_laser', 'deadly'"},
        {action(".{ .change_wall = .{ .name = \"d\", .deadly = 1 } }"), "1", "expected type '?bool'", ""},
        {action(".{ .spawn = .{ .kind = " + coin + ", .colour = 1 } }"), "colour", "unexpected field 'colour'",
         entity_note},
        {action(".{ .spawn = .{ .name = \"x\" } }"), "{ .name", "missing required field kind", ""},
        {action(".{ .spawn = 3 }"), "3", "expected struct", ""},
    };
}

// Runs one table. A failed row does not stop the loop, so a change in the wording of a message
// shows all the rows it touches in a single run.
void expect_reports(const std::vector<ReportCase>& cases) {
    // The rows do not depend on each other: each one is a full text that is read afresh, so they
    // can be added, removed or reordered freely.
    for (const ReportCase& c : cases) {
        // The reader needs the complete text, with the parts around the literal; the literal alone
        // is used only to find the expected place.
        const std::string text = c.text.whole();
        // The rows share one assertion, so its line number cannot tell them apart. The trace
        // prints the text of the failing row, and it ends with each pass of the loop, so earlier
        // rows are not listed.
        SCOPED_TRACE(text);
        // Message, note and place are checked in one comparison, so a right message at a wrong
        // place still fails. The expected side gets the Text and not the joined string, because it
        // has to know where the literal begins.
        EXPECT_EQ(report_of(text), expected_report(c.text, c.at, c.message, c.note));
    }
}

}  // namespace

// There is one test per table, so the name of a failed test gives the group of rules and the trace
// gives the row.
TEST(RecordReports, EntityAndKindUnion) { expect_reports(entity_cases()); }
// A new kind with fields of its own needs its rows in kind_cases, since the entity table only goes
// as far as the choice of the tag.
TEST(RecordReports, KindRecords) { expect_reports(kind_cases()); }
TEST(RecordReports, Conditions) { expect_reports(condition_cases()); }
TEST(RecordReports, Actions) { expect_reports(action_cases()); }
