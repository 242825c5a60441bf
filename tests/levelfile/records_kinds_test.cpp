// Every kind read from its smallest valid text, with every default spelled
// out here rather than taken from the record's own initialisers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "records_support.hpp"

using namespace records_test;

namespace {

// The mass an anchor has when its text gives none.
constexpr float inf = std::numeric_limits<float>::infinity();

// Pairs a written kind with the value it must produce. The expected side is built in C++ and not
// by the reader, so the two can disagree.
struct KindCase {
    std::string text;  // the value of `kind`
    EntityKind expected;
};

// Each value and the text below it describe the same thing and must be changed together, since the
// table uses one for the input and the other for the expected result. The four numbers differ, so
// swapped members would show.
const Rectangle rect{1, 2, 300, 400};
const std::string rect_text = ".{ .x = 1, .y = 2, .width = 300, .height = 400 }";
const Vector2 p{10, 20};
const std::string p_text = ".{ .x = 10, .y = 20 }";
// Differs from p in both coordinates, so a kind that mixed up its two points would fail. The
// values are exact in binary, which makes comparing with == sound.
const Vector2 q{-5, 0.5};
const std::string q_text = ".{ .x = -5, .y = 0.5 }";

// One row per kind, in the order of EntityKind's alternatives: the test below takes a row's
// position as its expected variant index, so a new kind goes in at its own index and not simply at
// the end. A text holds just what the record cannot be read without or what the row sets. The
// expected value spells out the remaining members, so a changed default fails here.
std::vector<KindCase> smallest_of_every_kind() {
    // The two points shared by the kinds that span from a to b, such as walls, gates and belts.
    const std::string ab = ".a = " + p_text + ", .b = " + q_text;
    const std::string pos = ".pos = " + p_text;
    return {
        {".{ .group = .{ " + pos + ", .contents = .{} } }", Group{.pos = p, .contents = {}}},
        {".{ .spawn = .{ .name = \"start\", " + pos + " } }",
         Spawn{.name = "start", .pos = p, .vel = {0, 0}, .grounded = false, .in_space = false, .flip = false}},
        {".{ .camera_room = .{ .view = " + rect_text + " } }", CameraRoom{.trigger = std::nullopt, .view = rect}},
        {".{ .anchor = .{ " + pos + " } }",
         Anchor{.pos = p, .mass = inf, .path = {}, .path_i = 0, .enable_gravity = false, .grounded = false,
                .electron_tuner = false, .color = {0, 121, 241, 255}, .asteroid = false, .deceleration = 0}},
        {".{ .wall = .{ " + ab + " } }",
         Wall{.a = p, .b = q, .block_movement = true, .block_laser = true, .block_orbit = false, .deadly = false,
              .titan_game_value = 0, .hits = 0}},
        {".{ .trigger = .{ .effects = .{} } }",
         Trigger{.repeatable = false, .inited = false, .conditions = {}, .effects = {}}},
        {".{ .timer = .{ .time = 5, .effects = .{} } }", Timer{.time = 5, .visible = true, .effects = {}}},
        {".{ .coin = .{ " + pos + " } }", Coin{.pos = p, .radius = 24}},
        {".{ .gate = .{ " + ab + " } }", Gate{.a = p, .b = q, .one_way = false}},
        {".{ .hazard = .{ " + pos + " } }", Hazard{.pos = p}},
        {".{ .repair_station = .{ " + pos + " } }", RepairStation{.pos = p}},
        {".{ .belt = .{ " + ab + ", .speed = 10, .spacing = 25 } }",
         Belt{.a = p, .b = q, .speed = 10, .spacing = 25, .offset = 0, .spawns = BeltSpawnAnchor{}}},
        {".{ .launch_pad = .{ " + ab + ", .force = 900, .effects = .{} } }",
         LaunchPad{.a = p, .b = q, .force = 900, .effects = {}}},
        {".{ .laser = .{ " + pos + " } }",
         Laser{.pos = p, .angle = 0, .state = Charging{0}, .orbitable = true, .target_silica = false}},
        {".{ .spinner = .{ " + pos + " } }", Spinner{.pos = p, .angle = 0, .spin = 0, .state = Charging{0}}},
        {".{ .bomber = .{ " + pos + " } }", Bomber{.pos = p, .charge = 0, .delay = 0, .target_silica = false}},
        {".{ .bomb = .{ " + pos + ", .target = " + q_text + ", .delay = 2, .duration = 1 } }",
         Bomb{.pos = p, .target = q, .delay = 2, .explosion_radius = 216, .duration = 1, .destroy_anchor = false,
              .limit_speed = true}},
        {".{ .chaser = .{ " + pos + " } }",
         Chaser{.pos = p, .prev_pos = {0, 0}, .path = {}, .path_i = 0, .loop = false, .arm_angle = 0}},
        {".{ .grace_tool = .{ " + pos + " } }", GraceTool{.pos = p}},
        {".{ .rotating_laser = .{ " + pos + " } }",
         RotatingLaser{.pos = p, .angle = 0, .angle_vel = 0, .angle_bounds = std::nullopt}},
        {".{ .interval_laser = .{ " + ab + ", .off_time = 1, .on_time = 2 } }",
         IntervalLaser{.a = p, .b = q, .offset = 0, .off_time = 1, .on_time = 2}},
        {".{ .npc = .{ " + pos + ", .who = .gen } }",
         Npc{.pos = p, .who = Character::gen, .hologram = false, .orbitable = false, .grounded = true,
             .health = 3, .invuln = 0, .flip = false, .flippable = true}},
        {".{ .malfunctioning_drone = .{ " + pos + ", .rect = " + rect_text + " } }",
         MalfunctioningDrone{.pos = p, .rect = rect, .path = {}}},
        {".{ .goal_generator = .{ .rect = " + rect_text + ", .count = 3, .generates = .{ .gate = 120 } } }",
         GoalGenerator{.rect = rect, .count = 3, .orig_count = 0, .generates = GoalGate{120},
                       .spawn_orbs = std::nullopt, .text_pos = std::nullopt}},
        {".{ .gravity_switcher = .{ .zone = " + rect_text + ", .gravity = .{ .dir = " + q_text + " } } }",
         GravitySwitcher{.zone = rect, .gravity = q, .inited = false}},
        {".{ .space_border = .{ " + ab + " } }", SpaceBorder{.a = p, .b = q}},
        {".{ .beta = .{ " + pos + ", .rect = " + rect_text + " } }",
         Beta{.pos = p, .rect = rect, .health = 3, .left = {{-167, 180}, Charging{0}},
              .right = {{-167, -180}, Charging{0}}}},
        {".{ .electro_orb = .{ " + pos + " } }", ElectroOrb{.safe_time = 0, .pos = p}},
        {".{ .talk_zone = .{ .rect = " + rect_text +
             ", .name = \"nickel\", .landings = .{ 150, 350 }, .script = .nickel, .conditions = .{} } }",
         TalkZone{.rect = rect, .name = "nickel", .landings = {150, 350}, .script = DialogueScript::nickel,
                  .conditions = {}}},
        {".{ .speaker = .{ " + pos + " } }", Speaker{.pos = p}},
        {".{ .unstable_lightning = .{ " + pos + " } }",
         UnstableLightning{.pos = p, .state = Charging{0}, .angle = 0}},
        {".{ .titan_game = .{ .rect = " + rect_text + ", .goal_names = .{} } }",
         TitanGame{.rect = rect, .goal_names = {}, .time_left = 60, .score = 0}},
        {".{ .gamma = .{ " + pos + " } }",
         Gamma{.pos = p, .health = 6, .invuln = 0, .pulse_time = 0, .dash_angle = 0, .time_till_dash = 3,
               .spinner = Spinner{.pos = {0, 0}, .angle = 0, .spin = 0, .state = Charging{0}},
               .enable_spinner = false}},
        {".{ .switch_laser = .{ .switch_pos = " + p_text + ", .switch_radius = 30, " + ab +
             ", .delay = 1, .duration = 2 } }",
         SwitchLaser{.switch_pos = p, .switch_radius = 30, .a = p, .b = q, .delay = 1, .duration = 2,
                     .state = SwitchOff{}}},
        {".{ .accel_spinner = .{ " + pos + " } }",
         AccelSpinner{.pos = p, .angle = 0, .angle_vel = 0, .time = 0, .on = false}},
        {".{ .electro_orb_shooter = .{ " + pos + ", .min_angle = 0, .max_angle = 0.5, .interval = 2, .speed = 300 } }",
         ElectroOrbShooter{.pos = p, .min_angle = 0, .max_angle = 0.5, .interval = 2, .offset = 0, .speed = 300}},
        {".{ .alpha = .{ " + pos + ", .spawn_rects = .{ " + rect_text + ", " + rect_text + ", " + rect_text + ", " +
             rect_text + " } } }",
         Alpha{.pos = p, .spawn_rects = {rect, rect, rect, rect}, .health = 9, .action_i = 0, .time = 3,
               .invuln = 0}},
        {".{ .explosion_trap = .{ " + pos + " } }",
         ExplosionTrap{.pos = p, .explosion_radius = 300, .gate_radius = 250, .gate_length = 200,
                       .time = std::nullopt}},
        {".{ .asteroid = .{ " + pos + " } }", Asteroid{.pos = p}},
        {".{ .vel_normalizer = .{ " + ab + ", .speed = 300 } }",
         VelNormalizer{.a = p, .b = q, .speed = 300, .pos = std::nullopt}},
    };
}

}  // namespace

// Walks the table once and checks for each row the alternative chosen, its name and its whole
// content.
TEST(KindRecords, EveryKindReadsFromItsSmallestTextWithItsDefaults) {
    const auto cases = smallest_of_every_kind();
    // Fatal on purpose of the count: a row lost from the table would otherwise leave its kind
    // untested and shift the later ones. It must be raised together with a new row.
    ASSERT_EQ(cases.size(), 40u);
    for (std::size_t tag = 0; tag < cases.size(); ++tag) {
        // Adds the row's text to a failure message. The last check in the loop compares with
        // EXPECT_TRUE, which prints no values, so this is what identifies the row.
        SCOPED_TRACE(cases[tag].text);
        // A kind is read through a complete entity, whose other fields are left out and take their
        // defaults.
        const Entity e = read_entity_text(".{ .kind = " + cases[tag].text + " }");
        EXPECT_EQ(e.kind.index(), tag);
        // Checks the name found from the value against the name table at the same index, so the
        // table has to stay in the order of the alternatives.
        EXPECT_EQ(entity_kind_tag_name(e.kind), EntityKind::tag_names[tag]);
        // Variant equality covers both the alternative held and all that its own == compares.
        EXPECT_TRUE(e.kind == cases[tag].expected);
    }
}

TEST(KindRecords, EntityWrittenWithOnlyItsKindTakesEveryEntityDefault) {
    const Entity e = read_entity_text(".{ .kind = .{ .coin = .{ .pos = .{ .x = 100, .y = 250 } } } }");
    // Each entity member is written out, so the comparison does not lean on the record's own
    // initialisers.
    const Entity expected{.id = 0, .parent_id = std::nullopt, .name = std::nullopt,
                          .kind = Coin{.pos = {100, 250}, .radius = 24}, .vel = {0, 0}, .invincible = false,
                          .dead = false, .landing = false, .angle = 0, .angle_vel = 0};
    EXPECT_TRUE(e == expected);

    // The fields stand in a different order from the members, and the kind comes last. Inside the
    // coin the radius precedes the position and y precedes x. 65535 is the largest id a 16-bit
    // field can hold.
    const Entity written = read_entity_text(
        ".{ .angle_vel = 1.5, .name = \"door\", .parent_id = 7, .id = 65535, .dead = true, .vel = .{ .x = 1, .y = "
        "-2 }, .kind = .{ .coin = .{ .radius = 'A', .pos = .{ .y = 1, .x = 2 } } } }");
    EXPECT_EQ(written.id, 65535);
    EXPECT_EQ(written.parent_id, std::optional<std::uint16_t>(7));
    EXPECT_EQ(written.name, std::optional<std::string>("door"));
    EXPECT_TRUE(written.dead);
    EXPECT_EQ(written.vel, (Vector2{1, -2}));
    EXPECT_EQ(written.angle_vel, 1.5f);
    // The radius 'A' is its code point, 65. The position is {2, 1} because x was written second;
    // filling by position would give {1, 2}.
    EXPECT_TRUE(written.kind == EntityKind(Coin{.pos = {2, 1}, .radius = 65}));

    // A written null must mean the same as leaving the field out, so the result is held against
    // the same expected entity as the first text.
    EXPECT_TRUE(read_entity_text(".{ .name = null, .parent_id = null, .kind = .{ .coin = .{ .pos = .{ .x = 100, "
                                 ".y = 250 } } } }") == expected);
}

// The written forms of the nested unions, optionals, enums and fixed arrays.
TEST(KindRecords, WrittenNestedValuesAreKept) {
    // Wraps a kind in an entity and hands back only the kind. The checks then take out the
    // alternative they expect with union_field.
    auto kind_of = [](const std::string& text) { return read_entity_text(".{ .kind = " + text + " }").kind; };
    // Only there because these kinds need a position; its value plays no part in most checks
    // below.
    const std::string pos = ".pos = .{ .x = 0, .y = 0 }";

    // The tag in the text is shoot while the C++ alternative is Shooting, so this also pins which
    // tag leads to which type. The default would be Charging{0}.
    const auto laser = union_field<Laser>(kind_of(".{ .laser = .{ " + pos + ", .state = .{ .shoot = 0.25 } } }"));
    EXPECT_TRUE(laser.state == LaserState(Shooting{0.25f}));

    // An optional around a fixed pair: the written list has to fill both the pair and the
    // optional. Both numbers are exact as floats.
    const auto rotating = union_field<RotatingLaser>(
        kind_of(".{ .rotating_laser = .{ " + pos + ", .angle_bounds = .{ -0.125, 10 } } }"));
    EXPECT_EQ(rotating.angle_bounds, std::optional<FloatPair>(FloatPair{-0.125f, 10.0f}));

    const std::string ab = ".a = .{ .x = 0, .y = 0 }, .b = .{ .x = 100, .y = 0 }, .speed = 10, .spacing = 25";
    // A bare name selects an alternative without data. It differs from the default,
    // BeltSpawnAnchor, so the written value must have been used.
    EXPECT_TRUE(union_field<Belt>(kind_of(".{ .belt = .{ " + ab + ", .spawns = .hazard } }")).spawns ==
                BeltSpawn(BeltSpawnHazard{}));
    // The same union with a record as its payload. The two flags are given opposite values, so
    // swapping them would fail.
    EXPECT_TRUE(union_field<Belt>(kind_of(".{ .belt = .{ " + ab +
                                          ", .spawns = .{ .wall = .{ .width = 60, .deadly = true, "
                                          ".block_movement = false } } } }"))
                    .spawns == BeltSpawn(BeltWall{60, true, false}));

    // The fields that the next two texts need besides the state; their values are not looked at.
    const std::string sw = ".switch_pos = .{ .x = 0, .y = 0 }, .switch_radius = 1, .a = .{ .x = 0, .y = 0 }, .b = "
                           ".{ .x = 0, .y = 0 }, .delay = 1, .duration = 1";
    // Writing .off gives what leaving the field out gives, so this shows that the default can also
    // be spelled. The next check needs the tag that carries a number.
    EXPECT_TRUE(union_field<SwitchLaser>(kind_of(".{ .switch_laser = .{ " + sw + ", .state = .off } }")).state ==
                SwitchLaserState(SwitchOff{}));
    EXPECT_TRUE(union_field<SwitchLaser>(kind_of(".{ .switch_laser = .{ " + sw + ", .state = .{ .on = 0.5 } } }"))
                    .state == SwitchLaserState(SwitchOn{0.5f}));

    // The other form of gravity: the table row uses .dir with a vector, this one .point with a
    // record of its own. inited is written as true because false is the default.
    const auto gravity = union_field<GravitySwitcher>(kind_of(
        ".{ .gravity_switcher = .{ .zone = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .inited = true, .gravity "
        "= .{ .point = .{ .source = .{ .x = 200, .y = 150 }, .strength = 500 } } } }"));
    EXPECT_TRUE(gravity.gravity == Gravity(GravityPoint{{200, 150}, 500}));
    EXPECT_TRUE(gravity.inited);

    // Only the right arm is written, with its state ahead of its offset and a union inside a
    // record inside a record.
    const auto beta = union_field<Beta>(kind_of(
        ".{ .beta = .{ " + pos + ", .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .health = 255, .right = "
        ".{ .state = .{ .laser = .{ .time = 1, .angle = 2 } }, .offset = .{ .x = 3, .y = 4 } } } }"));
    EXPECT_EQ(beta.health, 255);
    // The arm that was not written keeps its own default, untouched by the one that was.
    EXPECT_TRUE(beta.left == (BetaArm{{-167, 180}, Charging{0}}));
    EXPECT_TRUE(beta.right == (BetaArm{{3, 4}, BetaArmLaser{1, 2}}));

    // Enum names of more than one word are written with the underscore, just as the enumerator is.
    EXPECT_EQ(union_field<Npc>(kind_of(".{ .npc = .{ " + pos + ", .who = .velocity_battery } }")).who,
              Character::velocity_battery);
    // Pins the number behind the name. Inserting or moving an enumerator ahead of alpha changes it
    // and fails here.
    EXPECT_EQ(static_cast<int>(union_field<Npc>(kind_of(".{ .npc = .{ " + pos + ", .who = .alpha } }")).who), 20);

    // Mixes accepted number forms: 2.0 is whole and so fits the integer path_i, and 'A' is 65 as a
    // colour channel. The mass replaces the infinite default, and the second path point has y
    // first.
    const auto anchor = union_field<Anchor>(kind_of(
        ".{ .anchor = .{ " + pos + ", .path_i = 2.0, .mass = 3, .color = .{ .r = 'A', .g = 0, .b = 0, .a = 255 "
        "}, .path = .{ .{ .x = 1, .y = 2 }, .{ .y = 4, .x = 3 } } } }"));
    EXPECT_EQ(anchor.path_i, 2u);
    EXPECT_EQ(anchor.mass, 3.0f);
    EXPECT_EQ(anchor.color, (Color{65, 0, 0, 255}));
    EXPECT_EQ(anchor.path, (std::vector<Vector2>{{1, 2}, {3, 4}}));

    // The written number ends up inside the optional, which is empty when the field is left out.
    EXPECT_EQ(union_field<ExplosionTrap>(kind_of(".{ .explosion_trap = .{ " + pos + ", .time = 2 } }")).time,
              std::optional<float>(2.0f));
    EXPECT_EQ(union_field<VelNormalizer>(kind_of(".{ .vel_normalizer = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x "
                                                 "= 1, .y = 0 }, .speed = 1, .pos = .{ .x = 7, .y = 8 } } }"))
                  .pos,
              std::optional<Vector2>(Vector2{7, 8}));

    // The doubled backslash leaves \x32 for the reader to decode. 0x32 is the digit '2', so the
    // second name is "g2": strings inside a list go through the same decoding.
    const auto titan = union_field<TitanGame>(kind_of(
        ".{ .titan_game = .{ .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, .goal_names = .{ \"g1\", "
        "\"g\\x32\" }, .score = -128 } }"));
    EXPECT_EQ(titan.goal_names, (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(titan.score, -128);

    // Has the two optionals side by side, one written as null and one with a value, so neither may
    // affect the other.
    const auto gen = union_field<GoalGenerator>(kind_of(
        ".{ .goal_generator = .{ .rect = .{ .x = 0, .y = 0, .width = 9, .height = 9 }, .count = 255, .generates = "
        ".{ .coin = 2.5 }, .spawn_orbs = null, .text_pos = .{ .x = 450, .y = -40 } } }"));
    EXPECT_EQ(gen.count, 255);
    // The payload of .coin is a bare number and not a record; the table row covers .gate in the
    // same way.
    EXPECT_TRUE(gen.generates == GoalKind(GoalCoin{2.5f}));
    EXPECT_EQ(gen.spawn_orbs, std::nullopt);
    EXPECT_EQ(gen.text_pos, std::optional<Vector2>(Vector2{450, -40}));

    // Written before spawning replaces it; the reader keeps it.
    const auto gamma = union_field<Gamma>(kind_of(
        ".{ .gamma = .{ " + pos + ", .enable_spinner = true, .spinner = .{ .pos = .{ .x = 5, .y = 6 }, .spin = 1 "
        "} } }"));
    EXPECT_TRUE(gamma.enable_spinner);
    // The spinner is read even though its angle and state were left out, and its position is the
    // written {5, 6} and not the default {0, 0}.
    EXPECT_EQ(gamma.spinner.pos, (Vector2{5, 6}));
}
