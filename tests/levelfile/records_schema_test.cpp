// The schema of every record and union of a level file, checked through the
// reader's behaviour alone: its names in declaration order (the "supported: "
// note of an unknown name), which fields are required (each one left out of
// an otherwise complete record is the one reported missing) and which tags
// carry a payload.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records_support.hpp"

using namespace records_test;

namespace {

// The values here and below fill required fields in the tables. A table row pairs a Place, which
// sets a literal into a level text, with the names declared at that spot. The tests then write
// literals with an unknown name, with everything required, or with one thing missing, and compare
// the report for each. P has to be complete itself, or its own missing coordinate would be
// reported instead.
const std::string P = ".{ .x = 0, .y = 0 }";
// Complete as well, with all four fields. It also stands in the surrounding text of nested places,
// where a fault would hide the one being tested.
const std::string R = ".{ .x = 0, .y = 0, .width = 1, .height = 1 }";
// The kind used wherever an entity must be complete. It is built from P and so has to be defined
// after it.
const std::string coin = ".{ .coin = .{ .pos = " + P + " } }";

using Place = std::function<Text(const std::string& literal)>;

// One field of a record. Whether it is required is not stored separately but follows from value,
// so a required field can never be given an empty value here.
struct FieldSpec {
    std::string name;
    std::string value;  // the value written for a required field; "" = the field has a default
};

// A record: where its literal stands in a level text, and its fields in
// declaration order.
struct RecordSpec {
    // Only a label for the trace. It need not be unique or match a type name, as "gamma's Spinner"
    // shows.
    std::string record;
    // Called again for each literal the test tries at this spot, so it must supply everything else
    // that the surrounding records require.
    Place place;
    // The order matters, since the expected note is built from it: swapping two entries makes the
    // unknown-name check fail.
    std::vector<FieldSpec> fields;
};

// The literal between `before` and `after` inside an entity, a kind, an
// action or a condition, kept as the report's body so that places are found
// in the literal alone.
Place between(Text (*outer)(std::string), const std::string& before, const std::string& after) {
    // The strings are captured by copy because the returned function outlives this call, and with
    // it the temporaries passed as before and after.
    return [outer, before, after](const std::string& literal) {
        // Called only for the text that outer puts around its body. The body passed here is not
        // used again.
        const Text t = outer(before + after);
        // For as_kind("coin") and the literal .{} the body is just .{}, the part before it ends in
        // ".{ .coin = " and the part after it starts with " }". The first brace found in the body
        // is therefore the record's own and not that of the kind around it.
        return Text{t.before + before, literal, after + t.after};
    };
}

// For a record that is the direct payload of a kind.
Place as_kind(const std::string& tag) { return between(kind, ".{ ." + tag + " = ", " }"); }
// For a literal that sits deeper. The two parts must balance: ".{ .camera_room = .{ .view = "
// opens two braces, so " } }" has to close two.
Place inside_kind(const std::string& before, const std::string& after) { return between(kind, before, after); }

// Builds the expected note from a list of names: x and y give "supported: 'x', 'y'", with the
// comma placed before each name but the first. The order is kept as given and nothing is sorted.
std::string note_of(const std::vector<std::string>& names) {
    std::string note = "supported: ";
    for (std::size_t i = 0; i < names.size(); ++i) note += (i > 0 ? ", '" : "'") + names[i] + "'";
    return note;
}

// Writes a record with its required fields only, except for left_out. For a and b with left_out
// "a" the result is .{ .b = ... }; if no field remains it is .{}. An empty left_out drops nothing,
// as no field has an empty name.
std::string literal_of(const std::vector<FieldSpec>& fields, const std::string& left_out) {
    std::string s = ".{";
    // Tells whether a field has been written yet. The loop index would not do, because the first
    // field may be one that is skipped.
    bool any = false;
    for (const FieldSpec& f : fields) {
        // Fields with a default are left out on purpose: a text that reads without them proves
        // that they are not required.
        if (f.value.empty() || f.name == left_out) continue;
        s += (any ? ", ." : " .") + f.name + " = " + f.value;
        any = true;
    }
    return s + (any ? " }" : "}");
}

// The table of records. A nested record such as Color or BetaArmLaser is reached through a kind
// whose other required fields are filled in. When a field is added to a record or loses its
// default, its row here has to follow.
std::vector<RecordSpec> every_record() {
    // An alpha takes exactly four spawn rectangles, so a shorter list would be reported for its
    // length and the complete record would not read.
    const std::string rect4 = ".{ " + R + ", " + R + ", " + R + ", " + R + " }";
    // One list for two places, the entity itself and the entity in a spawn action, which must have
    // the same schema. Only kind is required.
    const std::vector<FieldSpec> entity_fields{
        {"id", ""},       {"parent_id", ""}, {"name", ""},    {"kind", coin}, {"vel", ""},
        {"invincible", ""}, {"dead", ""},    {"landing", ""}, {"angle", ""},  {"angle_vel", ""},
    };
    // Required does not mean that null is refused: x of LandEntityAction is written as null and
    // still has to be present. The landings of a TalkZone need two numbers for the same reason
    // that an alpha needs four rectangles.
    return {
        {"Entity", between(entity, "", ""), entity_fields},
        {"spawn action entity", between(action, ".{ .spawn = ", " }"),
         entity_fields},
        {"Vector2", between(entity, ".{ .kind = " + coin + ", .vel = ", " }"),
         {{"x", "0"}, {"y", "0"}}},
        {"Rectangle", inside_kind(".{ .camera_room = .{ .view = ", " } }"),
         {{"x", "0"}, {"y", "0"}, {"width", "1"}, {"height", "1"}}},

        {"Group", as_kind("group"), {{"pos", P}, {"contents", ".{}"}}},
        {"Spawn", as_kind("spawn"),
         {{"name", "\"s\""}, {"pos", P}, {"vel", ""}, {"grounded", ""}, {"in_space", ""}, {"flip", ""}}},
        {"CameraRoom", as_kind("camera_room"), {{"trigger", ""}, {"view", R}}},
        {"Anchor", as_kind("anchor"),
         {{"pos", P}, {"mass", ""}, {"path", ""}, {"path_i", ""}, {"enable_gravity", ""}, {"grounded", ""},
          {"electron_tuner", ""}, {"color", ""}, {"asteroid", ""}, {"deceleration", ""}}},
        {"Color", inside_kind(".{ .anchor = .{ .pos = " + P + ", .color = ", " } }"),
         {{"r", "1"}, {"g", "2"}, {"b", "3"}, {"a", "4"}}},
        {"Wall", as_kind("wall"),
         {{"a", P}, {"b", P}, {"block_movement", ""}, {"block_laser", ""}, {"block_orbit", ""}, {"deadly", ""},
          {"titan_game_value", ""}, {"hits", ""}}},
        {"Trigger", as_kind("trigger"), {{"repeatable", ""}, {"inited", ""}, {"conditions", ""}, {"effects", ".{}"}}},
        {"Timer", as_kind("timer"), {{"time", "1"}, {"visible", ""}, {"effects", ".{}"}}},
        {"Coin", as_kind("coin"), {{"pos", P}, {"radius", ""}}},
        {"Gate", as_kind("gate"), {{"a", P}, {"b", P}, {"one_way", ""}}},
        {"Hazard", as_kind("hazard"), {{"pos", P}}},
        {"RepairStation", as_kind("repair_station"), {{"pos", P}}},
        {"Belt", as_kind("belt"),
         {{"a", P}, {"b", P}, {"speed", "1"}, {"spacing", "1"}, {"offset", ""}, {"spawns", ""}}},
        {"BeltWall",
         inside_kind(".{ .belt = .{ .a = " + P + ", .b = " + P + ", .speed = 1, .spacing = 1, .spawns = .{ .wall = ",
                     " } } }"),
         {{"width", "1"}, {"deadly", "true"}, {"block_movement", "true"}}},
        {"LaunchPad", as_kind("launch_pad"), {{"a", P}, {"b", P}, {"force", "1"}, {"effects", ".{}"}}},
        {"Laser", as_kind("laser"),
         {{"pos", P}, {"angle", ""}, {"state", ""}, {"orbitable", ""}, {"target_silica", ""}}},
        {"Spinner", as_kind("spinner"), {{"pos", P}, {"angle", ""}, {"spin", ""}, {"state", ""}}},
        {"Bomber", as_kind("bomber"), {{"pos", P}, {"charge", ""}, {"delay", ""}, {"target_silica", ""}}},
        {"Bomb", as_kind("bomb"),
         {{"pos", P}, {"target", P}, {"delay", "1"}, {"explosion_radius", ""}, {"duration", "1"},
          {"destroy_anchor", ""}, {"limit_speed", ""}}},
        {"Chaser", as_kind("chaser"),
         {{"pos", P}, {"prev_pos", ""}, {"path", ""}, {"path_i", ""}, {"loop", ""}, {"arm_angle", ""}}},
        {"GraceTool", as_kind("grace_tool"), {{"pos", P}}},
        {"RotatingLaser", as_kind("rotating_laser"),
         {{"pos", P}, {"angle", ""}, {"angle_vel", ""}, {"angle_bounds", ""}}},
        {"IntervalLaser", as_kind("interval_laser"),
         {{"a", P}, {"b", P}, {"offset", ""}, {"off_time", "1"}, {"on_time", "1"}}},
        {"Npc", as_kind("npc"),
         {{"pos", P}, {"who", ".gen"}, {"hologram", ""}, {"orbitable", ""}, {"grounded", ""}, {"health", ""},
          {"invuln", ""}, {"flip", ""}, {"flippable", ""}}},
        {"MalfunctioningDrone", as_kind("malfunctioning_drone"), {{"pos", P}, {"rect", R}, {"path", ""}}},
        {"GoalGenerator", as_kind("goal_generator"),
         {{"rect", R}, {"count", "1"}, {"orig_count", ""}, {"generates", ".{ .coin = 1 }"}, {"spawn_orbs", ""},
          {"text_pos", ""}}},
        {"GravitySwitcher", as_kind("gravity_switcher"),
         {{"zone", R}, {"gravity", ".{ .dir = " + P + " }"}, {"inited", ""}}},
        {"GravityPoint", inside_kind(".{ .gravity_switcher = .{ .zone = " + R + ", .gravity = .{ .point = ", " } } }"),
         {{"source", P}, {"strength", "1"}}},
        {"SpaceBorder", as_kind("space_border"), {{"a", P}, {"b", P}}},
        {"Beta", as_kind("beta"), {{"pos", P}, {"rect", R}, {"health", ""}, {"left", ""}, {"right", ""}}},
        {"BetaArm", inside_kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .right = ", " } }"),
         {{"offset", P}, {"state", ".{ .charge = 0 }"}}},
        {"BetaArmLaser",
         inside_kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .left = .{ .offset = " + P +
                         ", .state = .{ .laser = ",
                     " } } } }"),
         {{"time", "0"}, {"angle", "0"}}},
        {"ElectroOrb", as_kind("electro_orb"), {{"safe_time", ""}, {"pos", P}}},
        {"TalkZone", as_kind("talk_zone"),
         {{"rect", R}, {"name", "\"n\""}, {"landings", ".{ 1, 2 }"}, {"script", ".gen"}, {"conditions", ".{}"}}},
        {"Speaker", as_kind("speaker"), {{"pos", P}}},
        {"UnstableLightning", as_kind("unstable_lightning"), {{"pos", P}, {"state", ""}, {"angle", ""}}},
        {"TitanGame", as_kind("titan_game"),
         {{"rect", R}, {"goal_names", ".{}"}, {"time_left", ""}, {"score", ""}}},
        {"Gamma", as_kind("gamma"),
         {{"pos", P}, {"health", ""}, {"invuln", ""}, {"pulse_time", ""}, {"dash_angle", ""},
          {"time_till_dash", ""}, {"spinner", ""}, {"enable_spinner", ""}}},
        {"gamma's Spinner", inside_kind(".{ .gamma = .{ .pos = " + P + ", .spinner = ", " } }"),
         {{"pos", P}, {"angle", ""}, {"spin", ""}, {"state", ""}}},
        {"SwitchLaser", as_kind("switch_laser"),
         {{"switch_pos", P}, {"switch_radius", "1"}, {"a", P}, {"b", P}, {"delay", "1"}, {"duration", "1"},
          {"state", ""}}},
        {"AccelSpinner", as_kind("accel_spinner"),
         {{"pos", P}, {"angle", ""}, {"angle_vel", ""}, {"time", ""}, {"on", ""}}},
        {"ElectroOrbShooter", as_kind("electro_orb_shooter"),
         {{"pos", P}, {"min_angle", "0"}, {"max_angle", "1"}, {"interval", "1"}, {"offset", ""}, {"speed", "1"}}},
        {"Alpha", as_kind("alpha"),
         {{"pos", P}, {"spawn_rects", rect4}, {"health", ""}, {"action_i", ""}, {"time", ""}, {"invuln", ""}}},
        {"ExplosionTrap", as_kind("explosion_trap"),
         {{"pos", P}, {"explosion_radius", ""}, {"gate_radius", ""}, {"gate_length", ""}, {"time", ""}}},
        {"Asteroid", as_kind("asteroid"), {{"pos", P}}},
        {"VelNormalizer", as_kind("vel_normalizer"), {{"a", P}, {"b", P}, {"speed", "1"}, {"pos", ""}}},

        {"SaveFlagCondition", between(condition, ".{ .save_flag = ", " }"),
         {{"name", ".gen"}, {"value", "true"}}},
        {"NameExistsCondition", between(condition, ".{ .name_exists = ", " }"),
         {{"name", "\"n\""}, {"rect", ""}}},
        {"WallCondition", between(condition, ".{ .wall = ", " }"),
         {{"name", "\"n\""}, {"deadly", "true"}}},
        {"SetSaveFlagAction", between(action, ".{ .set_save_flag = ", " }"),
         {{"name", ".gen"}, {"value", "true"}}},
        {"SetLevelAction", between(action, ".{ .set_level = ", " }"),
         {{"level", "\"l\""}, {"spawn", "\"s\""}}},
        {"CameraShowAction", between(action, ".{ .camera_show = ", " }"),
         {{"names", ".{}"}, {"instant", ""}}},
        {"LandEntityAction", between(action, ".{ .land_entity = ", " }"),
         {{"name", "\"n\""}, {"x", "null"}}},
        {"ChangeWallAction", between(action, ".{ .change_wall = ", " }"),
         {{"name", "\"n\""}, {"block_movement", ""}, {"block_orbit", ""}, {"block_laser", ""}, {"deadly", ""}}},
    };
}

// One tag of a union, with the form it must be written in: .{ .name = value } if it has a payload,
// a bare .name if not.
struct TagSpec {
    std::string name;
    bool payload;
};

// The counterpart of RecordSpec for a union. Its tags stand in declaration order for the same
// reason as a record's fields do.
struct UnionSpec {
    std::string name;
    Place place;
    std::vector<TagSpec> tags;
};

// The table of unions. The text around each one must be complete, because a tag without a payload
// is expected to read without a fault.
std::vector<UnionSpec> every_union() {
    // Shortens the rows of unions in which every tag has a payload. Mixed unions, such as
    // Condition with its bare no_enemies, list the flag for each tag.
    auto with_payload = [](std::initializer_list<const char*> names) {
        std::vector<TagSpec> tags;
        for (const char* n : names) tags.push_back({n, true});
        return tags;
    };
    // Left open after ".spawns = ", to be closed by the " } }" of its row. All four required belt
    // fields are present, so that a bare .anchor or .hazard gives a text that reads.
    const std::string belt = ".{ .belt = .{ .a = " + P + ", .b = " + P + ", .speed = 1, .spacing = 1, .spawns = ";
    // Supplies the six required fields of a switch laser for the same purpose, since a bare .off
    // has to read.
    const std::string switch_laser = ".{ .switch_laser = .{ .switch_pos = " + P + ", .switch_radius = 1, .a = " + P +
                                     ", .b = " + P + ", .delay = 1, .duration = 1, .state = ";
    return {
        {"EntityKind", between(kind, "", ""),
         with_payload({"group", "spawn", "camera_room", "anchor", "wall", "trigger", "timer", "coin", "gate",
                       "hazard", "repair_station", "belt", "launch_pad", "laser", "spinner", "bomber", "bomb",
                       "chaser", "grace_tool", "rotating_laser", "interval_laser", "npc", "malfunctioning_drone",
                       "goal_generator", "gravity_switcher", "space_border", "beta", "electro_orb", "talk_zone",
                       "speaker", "unstable_lightning", "titan_game", "gamma", "switch_laser", "accel_spinner",
                       "electro_orb_shooter", "alpha", "explosion_trap", "asteroid", "vel_normalizer"})},
        {"Condition", between(condition, "", ""),
         {{"not", true}, {"any", true}, {"save_flag", true}, {"player_in_rect", true}, {"player_enter_rect", true},
          {"name_exists", true}, {"no_goals", true}, {"no_enemies", false}, {"wall", true}}},
        {"Action", between(action, "", ""),
         {{"set_save_flag", true}, {"script", true}, {"victory", false}, {"defeat", false}, {"set_health", true},
          {"remove_name", true}, {"spawn", true}, {"set_spawn", true}, {"set_level", true},
          {"increase_max_health", false}, {"camera_show", true}, {"camera_zoom", true}, {"land", true},
          {"face_entity", true}, {"land_entity", true}, {"change_wall", true}, {"reverse_rotating_laser", true},
          {"remove_enemies", false}}},
        {"BeltSpawn", inside_kind(belt, " } }"), {{"anchor", false}, {"hazard", false}, {"wall", true}}},
        {"LaserState", inside_kind(".{ .laser = .{ .pos = " + P + ", .state = ", " } }"),
         with_payload({"charge", "shoot"})},
        {"SpinnerState", inside_kind(".{ .spinner = .{ .pos = " + P + ", .state = ", " } }"),
         with_payload({"charge", "shoot"})},
        {"UnstableLightningState", inside_kind(".{ .unstable_lightning = .{ .pos = " + P + ", .state = ", " } }"),
         with_payload({"charge", "shoot"})},
        {"SwitchLaserState", inside_kind(switch_laser, " } }"), {{"off", false}, {"delay", true}, {"on", true}}},
        {"GoalKind",
         inside_kind(".{ .goal_generator = .{ .rect = " + R + ", .count = 1, .generates = ", " } }"),
         with_payload({"coin", "gate"})},
        {"Gravity", inside_kind(".{ .gravity_switcher = .{ .zone = " + R + ", .gravity = ", " } }"),
         with_payload({"dir", "point"})},
        {"BetaArmState",
         inside_kind(".{ .beta = .{ .pos = " + P + ", .rect = " + R + ", .left = .{ .offset = " + P + ", .state = ",
                     " } } }"),
         with_payload({"charge", "laser"})},
    };
}

}  // namespace

// Checks each record in three steps: an unknown field gives the full list of names, the required
// fields alone are enough, and leaving out any one of them is reported by name.
TEST(RecordSchemas, EveryRecordNamesItsFieldsAndRequiresExactlyTheFieldsWithoutDefault) {
    for (const RecordSpec& r : every_record()) {
        SCOPED_TRACE(r.record);
        std::vector<std::string> names;
        for (const FieldSpec& f : r.fields) names.push_back(f.name);

        // This literal also lacks every required field, so the check shows as well that an unknown
        // name is reported ahead of missing ones. It relies on no record having a field called zz.
        const Text unknown = r.place(".{ .zz = 1 }");
        EXPECT_EQ(report_of(unknown.whole()), expected_report(unknown, "zz", "unexpected field 'zz'", note_of(names)));

        // Holds no field that has a default, so a successful read shows that each of those may be
        // absent.
        const Text complete = r.place(literal_of(r.fields, ""));
        // The text is added to the failure message because the trace gives only the name of the
        // record.
        EXPECT_EQ(report_of(complete.whole()), "(read)") << complete.whole();

        for (const FieldSpec& f : r.fields) {
            // A field with a default was already absent from the complete literal, so there is
            // nothing more to check for it.
            if (f.value.empty()) continue;
            // Just one required field is absent at a time, so the report can name no other. For a
            // record with a single required field, such as Hazard, the literal becomes .{}.
            const Text missing = r.place(literal_of(r.fields, f.name));
            // The place is the first brace of the body, which is the one that opens this record.
            EXPECT_EQ(report_of(missing.whole()), expected_report(missing, "{", "missing required field " + f.name));
        }
    }
}

// Checks that an unknown tag gives the list of names, and that each tag refuses the form that is
// not its own. For a tag with a payload only the bare form is tried; what the payload may hold is
// left to the record checks.
TEST(RecordSchemas, EveryUnionNamesItsTagsAndWritesEachInItsOneForm) {
    for (const UnionSpec& u : every_union()) {
        SCOPED_TRACE(u.name);
        std::vector<std::string> names;
        for (const TagSpec& t : u.tags) names.push_back(t.name);
        const std::string note = note_of(names);

        // An unknown name must be reported as such whether it is written bare or with a value, so
        // the name is looked up before the form is judged.
        for (const std::string& form : {std::string(".zz"), std::string(".{ .zz = 1 }")}) {
            const Text unknown = u.place(form);
            EXPECT_EQ(report_of(unknown.whole()), expected_report(unknown, "zz", "unexpected field 'zz'", note));
        }
        for (const TagSpec& t : u.tags) {
            // Added to the trace with the union's name, since tags such as charge occur in several
            // unions.
            SCOPED_TRACE(t.name);
            if (t.payload) {
                // A tag with a payload written bare is "expected union" at its name.
                const Text bare = u.place("." + t.name);
                EXPECT_EQ(report_of(bare.whole()), expected_report(bare, t.name, "expected union"));
            } else {
                // The tag is complete as it stands, so the whole text around it has to read too.
                const Text bare = u.place("." + t.name);
                EXPECT_EQ(report_of(bare.whole()), "(read)");
                const Text given = u.place(".{ ." + t.name + " = 1 }");
                // The fault lies in the value and not in the tag, so the report points at the 1
                // rather than at the name.
                EXPECT_EQ(report_of(given.whole()), expected_report(given, "1 }", "expected type 'void'"));
            }
        }
    }
}
