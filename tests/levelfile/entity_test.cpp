// Whole level texts read into entities: every condition and action tag with
// its payload, the numbers that flags and scripts carry, and copies of read
// level data that are deep and independent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levelfile/level_file.hpp"

namespace {

// Reading errors become a nonfatal test failure carrying the formatted report, and the caller gets
// an empty Level. Callers must therefore check the number of entities before they index into them.
Level parse(const std::string& text) {
    ParseDiagnostics diagnostics;
    try {
        return parse_level_source(text, diagnostics);
    } catch (const Error&) {
        ADD_FAILURE() << format_parse_failure(diagnostics, "t", false);
        return {};
    }
}

// Holds the same four numbers as the rectangles in every_tag_level. One of those texts writes its
// fields in reverse order, so comparing both with R also shows that fields are matched by name and
// not by place.
const Rectangle R{1, 2, 3, 4};

// The order of the entries is part of the test: each condition and effect stands at the position
// equal to its alternative's index in the variant, so `.not` is 0, `.any` is 1 and `.spawn` is
// effect 6. A new tag has to go in at its index here and in expected_every_tag_trigger. Fields
// left out on purpose, such as the timer's `visible`, exercise the defaults, and `.set_health =
// 3.0` and `.land = 300` mix the spellings of numbers.
const char* const every_tag_level = R"(.{ .entities = .{
    .{ .name = "t", .kind = .{ .trigger = .{
        .repeatable = true,
        .conditions = .{
            .{ .not = .{ .any = .{ .no_enemies, .{ .not = .no_enemies } } } },
            .{ .any = .{} },
            .{ .save_flag = .{ .value = true, .name = .gen } },
            .{ .player_in_rect = .{ .x = 1, .y = 2, .width = 3, .height = 4 } },
            .{ .player_enter_rect = .{ .height = 4, .width = 3, .y = 2, .x = 1 } },
            .{ .name_exists = .{ .name = "door", .rect = null } },
            .{ .no_goals = .{ .x = 1, .y = 2, .width = 3, .height = 4 } },
            .no_enemies,
            .{ .wall = .{ .name = "w", .deadly = true } },
        },
        .effects = .{
            .{ .set_save_flag = .{ .name = .alpha_end, .value = false } },
            .{ .script = .lith },
            .victory,
            .defeat,
            .{ .set_health = 3.0 },
            .{ .remove_name = "door" },
            .{ .spawn = .{ .name = "later", .kind = .{ .timer = .{ .time = 1, .effects = .{ .{ .script = .cobalt } } } } } },
            .{ .set_spawn = "checkpoint" },
            .{ .set_level = .{ .level = "cave.zon", .spawn = "start" } },
            .increase_max_health,
            .{ .camera_show = .{ .names = .{ "gate", "boss" } } },
            .{ .camera_zoom = null },
            .{ .land = 300 },
            .{ .face_entity = "guide" },
            .{ .land_entity = .{ .name = "guide", .x = null } },
            .{ .change_wall = .{ .name = "door", .block_movement = false } },
            .{ .reverse_rotating_laser = "sweeper" },
            .remove_enemies,
        },
    } } },
} })";

// Builds by hand the value every_tag_level must read as, so text and function have to change
// together. Members the text leaves out are spelled out here with their defaults: `inited` false,
// `visible` true, the second camera_show member false and the last three change_wall members
// empty. The copy test uses it again as a picture of an untouched trigger.
Trigger expected_every_tag_trigger() {
    Entity later;
    later.name = "later";
    // This is the only entity inside an action, so it is built first and then boxed into the
    // SpawnAction.
    later.kind = Timer{.time = 1, .visible = true, .effects = {ScriptAction{DialogueScript::cobalt}}};
    return Trigger{
        .repeatable = true,
        .inited = false,
        .conditions =
            {
                NotCondition{Box<Condition>(AnyCondition{
                    {NoEnemiesCondition{}, NotCondition{Box<Condition>(NoEnemiesCondition{})}}})},
                AnyCondition{},
                SaveFlagCondition{SaveFlag::gen, true},
                PlayerInRectCondition{R},
                PlayerEnterRectCondition{R},
                NameExistsCondition{"door", std::nullopt},
                NoGoalsCondition{R},
                NoEnemiesCondition{},
                WallCondition{"w", true},
            },
        .effects =
            {
                SetSaveFlagAction{SaveFlag::alpha_end, false},
                ScriptAction{DialogueScript::lith},
                VictoryAction{},
                DefeatAction{},
                SetHealthAction{3},
                RemoveNameAction{"door"},
                SpawnAction{Box<Entity>(later)},
                SetSpawnAction{"checkpoint"},
                SetLevelAction{"cave.zon", "start"},
                IncreaseMaxHealthAction{},
                CameraShowAction{{"gate", "boss"}, false},
                CameraZoomAction{std::nullopt},
                LandAction{300.0f},
                FaceEntityAction{"guide"},
                LandEntityAction{"guide", std::nullopt},
                ChangeWallAction{"door", false, std::nullopt, std::nullopt, std::nullopt},
                ReverseRotatingLaserAction{"sweeper"},
                RemoveEnemiesAction{},
            },
    };
}

}  // namespace

TEST(LevelRecords, EveryConditionAndActionTagReadsWithItsPayload) {
    const Level level = parse(every_tag_level);
    ASSERT_EQ(level.entities.size(), 1u);
    // The reference points into `level`, which has to stay alive and unchanged for as long as it
    // is used.
    const Trigger& trigger = union_field<Trigger>(level.entities[0].kind);
    const Trigger expected = expected_every_tag_trigger();
    // These are fatal checks because the loops below index up to fixed bounds and would run past
    // the end of a shorter list.
    ASSERT_EQ(trigger.conditions.size(), 9u);
    ASSERT_EQ(trigger.effects.size(), 18u);
    // Comparing the active alternative with the position names the exact tag that went wrong,
    // whereas the whole comparison at the end only says that something differs. For example,
    // effects[6] must hold alternative 6, the spawn.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(trigger.conditions[i].index(), i);
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(trigger.effects[i].index(), i);
    // The index checks say nothing about payloads; this compares them too, down through the boxed
    // conditions and the spawned timer.
    EXPECT_TRUE(trigger == expected);
}

// Both enumerations are checked as plain numbers, because a renumbered enumerator would still read
// and compare well against itself. Some names occur in both with different numbers: `gen` is 45 as
// a flag and 25 as a script, `new_game` 11 and 0. The tag around the name decides which one is
// meant.
TEST(LevelRecords, FlagsCarryTheirSaveFieldIndexAndScriptsTheirPosition) {
    struct FlagCase {
        const char* name;
        int index;
    };
    // Only the first entry names its type. The list's element type is deduced from it, and the
    // bare braces after it are converted to that type.
    for (const FlagCase c : {FlagCase{"show_anchors", 1}, {"show_health", 4}, {"enable_distance_control", 6},
                             {"enable_velocity_storage", 7}, {"new_game", 11}, {"gen", 45}, {"titan_beaten", 63},
                             {"alpha_end", 80}}) {
        SCOPED_TRACE(c.name);
        const Level level = parse(std::string(".{ .entities = .{ .{ .kind = .{ .trigger = .{ .effects = .{ .{ "
                                              ".set_save_flag = .{ .name = .") +
                                  c.name + ", .value = true } } } } } } } }");
        ASSERT_EQ(level.entities.size(), 1u);
        const auto& action = union_field<SetSaveFlagAction>(union_field<Trigger>(level.entities[0].kind).effects[0]);
        // The two checks cover both directions: the name in the text gives the number, and the
        // number gives back the same name.
        EXPECT_EQ(static_cast<int>(action.name), c.index);
        EXPECT_EQ(bool_save_field_name(static_cast<std::uint8_t>(c.index)), c.name);
    }
    // Every boolean save field index names exactly one flag, and no other index does.
    int named = 0;
    for (int i = 0; i <= 81; ++i) {
        // The name is asked for only when the index is a flag, since bool_save_field_name ends the
        // process on any other number, as the death check below shows for 8.
        const bool is_flag = is_bool_save_field(static_cast<std::uint8_t>(i));
        EXPECT_EQ(is_flag, lookup_save_flag(is_flag ? bool_save_field_name(static_cast<std::uint8_t>(i)) : "")
                               .has_value());
        named += is_flag;
    }
    // The loop covers 82 indices, 0 to 81, so six of them belong to fields that are no flags.
    // Adding or removing a boolean save field changes this count, and possibly the upper bound of
    // the loop.
    EXPECT_EQ(named, 76);
    // A number that is no flag (the level speed's index, say) is a corrupt value.
    EXPECT_DEATH(bool_save_field_name(8), "invalid enum value");

    struct ScriptCase {
        const char* name;
        int value;
    };
    for (const ScriptCase c : {ScriptCase{"new_game", 0}, {"gen", 25}, {"lith", 29}, {"cobalt", 30},
                               {"titan_after_win", 43}, {"titan_name", 44}, {"silica_die", 56}, {"alpha_end", 59}}) {
        SCOPED_TRACE(c.name);
        // A timer carries the script here, with just its time and effects given, so script names
        // are read in an effects list outside a trigger as well.
        const Level level = parse(std::string(".{ .entities = .{ .{ .kind = .{ .timer = .{ .time = 1, .effects = "
                                              ".{ .{ .script = .") +
                                  c.name + " } } } } } } }");
        ASSERT_EQ(level.entities.size(), 1u);
        const auto& action = union_field<ScriptAction>(union_field<Timer>(level.entities[0].kind).effects[0]);
        EXPECT_EQ(static_cast<int>(action.script), c.value);
    }
}

// Groups in groups, a trigger that spawns a timer, conditions inside `not`:
// a copy shares nothing with the level it was copied from.
TEST(LevelRecords, CopiesOfReadLevelDataAreDeepAndIndependent) {
    // Held by pointer so that the original can be destroyed in the middle of the test while the
    // copy lives on.
    auto original = std::make_unique<Level>(parse(R"(.{ .entities = .{
        .{ .name = "outer", .kind = .{ .group = .{ .pos = .{ .x = 100, .y = 0 }, .contents = .{
            .{ .kind = .{ .group = .{ .pos = .{ .x = 10, .y = 0 }, .contents = .{
                .{ .name = "c", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 0 } } } },
            } } } },
            .{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 }, .path = .{ .{ .x = 1, .y = 1 } } } } },
        } } } },
        .{ .kind = .{ .talk_zone = .{ .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .name = "z",
            .landings = .{ 1, 2 }, .script = .gen,
            .conditions = .{ .{ .not = .{ .wall = .{ .name = "w", .deadly = false } } } } } } },
    } })"));
    // The trigger becomes entity 2, the index used below. If parsing failed and gave an empty
    // level, at(0) throws instead of reading past the end.
    original->entities.push_back(parse(every_tag_level).entities.at(0));
    ASSERT_EQ(original->entities.size(), 3u);

    Level copy = *original;
    // Equality has to be seen before the changes; otherwise the inequality after them could come
    // from a copy that was wrong from the start.
    EXPECT_TRUE(copy == *original);

    // Change the copy at its deepest places.
    auto& inner_group = union_field<Group>(union_field<Group>(copy.entities[0].kind).contents[0].kind);
    inner_group.contents[0].name = "changed";
    union_field<Anchor>(union_field<Group>(copy.entities[0].kind).contents[1].kind).path.clear();
    auto& not_wall = union_field<NotCondition>(union_field<TalkZone>(copy.entities[1].kind).conditions[0]);
    // The wall sits behind the box of the `not`, so this write would show through in the original
    // if copying a box only copied its pointer.
    union_field<WallCondition>(*not_wall.inner).name = "x";
    auto& spawn = union_field<SpawnAction>(union_field<Trigger>(copy.entities[2].kind).effects[6]);
    // Effect 6 is the spawn. Its boxed timer loses the cobalt script here, which the original must
    // still have when its trigger is compared with the expected one.
    union_field<Timer>(spawn.entity->kind).effects.clear();

    // One difference would be enough to make this false, so it says little about independence. The
    // checks that follow do that by looking at the original itself.
    EXPECT_FALSE(copy == *original);
    const auto& original_inner = union_field<Group>(union_field<Group>(original->entities[0].kind).contents[0].kind);
    EXPECT_EQ(original_inner.contents[0].name, std::optional<std::string>("c"));
    // Covers the spawned timer as well: had its effects been shared, the original's list would now
    // be empty and the triggers would differ.
    EXPECT_TRUE(union_field<Trigger>(original->entities[2].kind) == expected_every_tag_trigger());

    // The copy outlives the original (a shallow copy would be read after free).
    original.reset();
    EXPECT_EQ(inner_group.contents[0].name, std::optional<std::string>("changed"));
    EXPECT_EQ(union_field<SpawnAction>(union_field<Trigger>(copy.entities[2].kind).effects[6]).entity->name,
              std::optional<std::string>("later"));
}

// A wrong access ends the process instead of throwing, so each one runs in a death test, which
// expects the process to die and matches its standard error. The message names the field asked for
// first and the active one second.
TEST(LevelRecords, ReadingTheWrongPayloadStopsWithTheFixedMessage) {
    Entity e;
    e.kind = Coin{};
    EXPECT_DEATH(union_field<Gate>(e.kind), "access of union field 'gate' while field 'coin' is active");
    // Same rule for a const union and for conditions, whose fields have tag names of their own.
    const Condition c = NoEnemiesCondition{};
    EXPECT_DEATH(union_field<NotCondition>(c), "access of union field 'not' while field 'no_enemies' is active");
}

namespace {

// Each step adds one brace around `.no_enemies`: for n = 2 the condition is `.{ .not = .{ .not =
// .no_enemies } }`. The fixed frame opens six braces, closed by the six at the end.
std::string nested_nots(int n) {
    std::string s = ".{ .entities = .{ .{ .kind = .{ .trigger = .{ .effects = .{}, .conditions = .{ ";
    for (int i = 0; i < n; ++i) s += ".{ .not = ";
    s += ".no_enemies";
    for (int i = 0; i < n; ++i) s += " }";
    return s + " } } } } } }";
}

// Each group opens four braces (entity, kind, group and contents) and closes the same four; the
// `.pos` literal closes itself. The innermost group has empty contents.
std::string nested_groups(int n) {
    std::string s = ".{ .entities = .{ ";
    for (int i = 0; i < n; ++i) s += ".{ .kind = .{ .group = .{ .pos = .{ .x = 0, .y = 0 }, .contents = .{ ";
    for (int i = 0; i < n; ++i) s += "} } } }";
    return s + " } }";
}

// Each step opens five braces: entity, kind, trigger, effects and the action. `.spawn` needs an
// entity as its value, so the chain has to end in a real one, the coin.
std::string nested_spawns(int n) {
    std::string s = ".{ .entities = .{ ";
    for (int i = 0; i < n; ++i) s += ".{ .kind = .{ .trigger = .{ .effects = .{ .{ .spawn = ";
    s += ".{ .kind = .{ .coin = .{ .pos = .{ .x = 0, .y = 0 } } } }";
    for (int i = 0; i < n; ++i) s += " } } } } }";
    return s + " } }";
}

}  // namespace

// Recursive records (`not`, groups, spawned entities) are read, copied,
// compared and freed recursively: at the deepest nesting a text may have they
// must still fit the stack, and one level more is refused, never overflowed.
TEST(LevelRecords, DeepestAdmittedNestingReadsCopiesAndFrees) {
    for (auto make : {nested_nots, nested_groups, nested_spawns}) {
        int deepest = 0;
        // Counting up from 1 means `deepest` ends as the last n that was read, copied and compared
        // without error. The first refusal leaves the loop.
        for (int n = 1; n < 1000; ++n) {
            // Fresh for each text, so the check for exactly one problem below speaks of the
            // refused text alone.
            ParseDiagnostics diagnostics;
            try {
                const Level level = parse_level_source(make(n), diagnostics);
                // Both values are destroyed at the end of the try block, so the recursive freeing
                // is exercised at each depth too.
                const Level copy = level;
                EXPECT_TRUE(copy == level);
                deepest = n;
            } catch (const Error& e) {
                EXPECT_EQ(e.name(), "InvalidNotation");
                ASSERT_EQ(diagnostics.problems.size(), 1u);
                break;
            }
        }
        // The makers add one, four and five braces per step, so one limit on nesting stops them at
        // quite different n, and the bounds are loose for that reason.
        EXPECT_GT(deepest, 20);
        // If no text were refused, the loop would end with deepest at 999; a smaller value proves
        // that a refusal happened.
        EXPECT_LT(deepest, 999);
    }
}
