/*
 * Pins down the plain questions the world asks about entities (place, size, mass, bounds, whether
 * they can be orbited), the lookups by name and number, and the camera's zoom, rooms and gravity
 * angle. Entities are built from level text, so the table also fixes the defaults that apply when
 * a field is left out. The camera tests either drive a bare CameraState or put the craft at the
 * origin of an empty level, so the expected rectangles can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim.hpp"
#include "world/camera_state.hpp"
#include "world/geometry.hpp"

namespace {

// Builds a level holding just this text and returns its first entity by value, so the result does
// not depend on the parsed level staying alive. A text that yields no entity throws from at(0) and
// fails the test instead of reading past the end.
Entity entity_of(const std::string& text) { return level_entities(level_of({text})).at(0); }

TEST(EntityQueries, TableOfKinds) {
    const float inf = std::numeric_limits<float>::infinity();
    // One row of expected answers. nullopt means the question has no answer for that kind, while
    // mass and deceleration have a fallback (3 and 0) even for kinds such as a wall or a timer.
    struct Case {
        std::string text;
        std::optional<Vector2> pos;
        std::optional<float> radius;
        float mass;
        bool orbitable;
        float deceleration;
        std::optional<Rectangle> rect;
    };
    // Round kinds get a square around the centre: the coin at (100, 50) with radius 10 spans 90 to
    // 110 and 40 to 60. Kinds with two ends get the box around both, whatever their order, and a
    // gate or belt is widened by 18 or 12 on each side, so a gate 100 long is 136 by 36. Rows 6
    // and 13 are picked out by index after the loop, so new rows belong at the end.
    const Case cases[] = {
        {".{ .kind = .{ .coin = .{ .pos = .{ .x = 100, .y = 50 }, .radius = 10 } } }", Vector2{100, 50}, 10.0f, 3, false, 0, Rectangle{90, 40, 20, 20}},
        {".{ .kind = .{ .wall = .{ .a = .{ .x = 10, .y = 20 }, .b = .{ .x = 0, .y = 0 } } } }", std::nullopt, std::nullopt, 3, false, 0, Rectangle{0, 0, 10, 20}},
        {".{ .kind = .{ .gate = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 100, .y = 0 } } } }", std::nullopt, std::nullopt, 3, false, 0, Rectangle{-18, -18, 136, 36}},
        {".{ .kind = .{ .belt = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 100, .y = 0 }, .speed = 1, .spacing = 1 } } }", std::nullopt, std::nullopt, 3, false, 0, Rectangle{-12, -12, 124, 24}},
        {".{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 } } } }", Vector2{0, 0}, 12.0f, inf, true, 0, Rectangle{-12, -12, 24, 24}},
        {".{ .kind = .{ .anchor = .{ .pos = .{ .x = 0, .y = 0 }, .mass = 2, .deceleration = 60 } } }", Vector2{0, 0}, 12.0f, 2, true, 60, Rectangle{-12, -12, 24, 24}},
        {".{ .kind = .{ .chaser = .{ .pos = .{ .x = 0, .y = 0 } } } }", Vector2{0, 0}, 18.0f, inf, true, 0, Rectangle{-18, -18, 36, 36}},
        {".{ .kind = .{ .npc = .{ .pos = .{ .x = 0, .y = 0 }, .who = .ark } } }", Vector2{0, 0}, 24.0f, 3, false, 0, Rectangle{-24, -24, 48, 48}},
        {".{ .kind = .{ .laser = .{ .pos = .{ .x = 0, .y = 0 } } } }", Vector2{0, 0}, 36.0f, 3, true, 0, Rectangle{-36, -36, 72, 72}},
        {".{ .kind = .{ .asteroid = .{ .pos = .{ .x = 0, .y = 0 } } } }", Vector2{0, 0}, 42.0f, 10, true, 0, Rectangle{-42, -42, 84, 84}},
        {".{ .kind = .{ .gamma = .{ .pos = .{ .x = 0, .y = 0 } } } }", Vector2{0, 0}, 108.0f, 10, false, 0, Rectangle{-108, -108, 216, 216}},
        {".{ .kind = .{ .speaker = .{ .pos = .{ .x = 4, .y = 5 } } } }", Vector2{4, 5}, std::nullopt, 3, false, 0, std::nullopt},
        {".{ .kind = .{ .vel_normalizer = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 0 }, .speed = 1 } } }", std::nullopt, std::nullopt, 3, false, 0, std::nullopt},
        {".{ .kind = .{ .vel_normalizer = .{ .a = .{ .x = 0, .y = 0 }, .b = .{ .x = 1, .y = 0 }, .speed = 1, .pos = .{ .x = 7, .y = 7 } } } }", Vector2{7, 7}, std::nullopt, 3, false, 0, std::nullopt},
        {".{ .kind = .{ .timer = .{ .time = 1, .effects = .{} } } }", std::nullopt, std::nullopt, 3, false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        Entity e = entity_of(c.text);
        EXPECT_EQ(entity_position(e), c.pos) << c.text;
        EXPECT_EQ(entity_radius(e), c.radius) << c.text;
        // Infinity equals itself, so the exact comparison also works for an anchor without a given
        // mass and for the chaser.
        EXPECT_EQ(entity_mass(e), c.mass) << c.text;
        EXPECT_EQ(is_orbitable(e), c.orbitable) << c.text;
        EXPECT_EQ(entity_deceleration(e), c.deceleration) << c.text;
        // A position alone is not enough for a rectangle: the speaker has one but no radius, and
        // gets none.
        EXPECT_EQ(entity_rect(e), c.rect) << c.text;
    }
    // Motion never moves a vel_normalizer, though it has a position.
    Entity vn = entity_of(cases[13].text);
    EXPECT_EQ(entity_pos_ptr(vn), nullptr);
    Entity ch = entity_of(cases[6].text);
    // The addresses are compared because callers write through this pointer: it has to lead into
    // the entity itself, not to a copy.
    EXPECT_EQ(entity_prev_pos_ptr(ch), &kind_as<Chaser>(ch).prev_pos);
}

TEST(Lookups, ByNameAndEnemies) {
    Sim sim(level_of({".{ .kind = .{ .coin = .{ .pos = .{ .x = 0, .y = 0 } } } }",
                      ".{ .name = \"\", .kind = .{ .coin = .{ .pos = .{ .x = 1, .y = 0 } } } }",
                      ".{ .name = \"x\", .kind = .{ .coin = .{ .pos = .{ .x = 2, .y = 0 } } } }",
                      ".{ .name = \"x\", .kind = .{ .bomb = .{ .pos = .{ .x = 3, .y = 0 }, .target = .{ .x = 3, .y = 0 }, .delay = 1, .duration = 1 } } }",
                      ".{ .kind = .{ .explosion_trap = .{ .pos = .{ .x = 4, .y = 0 } } } }"}));
    EXPECT_EQ(find_entity_by_name(sim.world, ""), &sim.world.entities[1]);
    // Two entities are called x; the earlier one in the list wins.
    EXPECT_EQ(find_entity_by_name(sim.world, "x"), &sim.world.entities[2]);
    // Names are matched with regard to case.
    EXPECT_EQ(find_entity_by_name(sim.world, "X"), nullptr);
    sim.world.entities[2].dead = true;
    // Being dead does not hide an entity from the lookup, nor does the search move on to the
    // living x behind it.
    EXPECT_EQ(find_entity_by_name(sim.world, "x"), &sim.world.entities[2]);
    // A bomb counts as an enemy, an explosion trap does not.
    EXPECT_TRUE(is_enemy_kind(sim.world.entities[3]));
    EXPECT_FALSE(is_enemy_kind(sim.world.entities[4]));
    // These fix the numbering as well as the names: inserting a kind, tag or state before one of
    // them shifts the number and fails here.
    EXPECT_EQ(entity_kind_name(39), "vel_normalizer");
    EXPECT_EQ(condition_tag_name(0), "not");
    EXPECT_EQ(action_tag_name(17), "remove_enemies");
    EXPECT_EQ(beta_arm_state_name(1), "laser");
}

// Each statement runs in a child process that has to die with the given text on its error output,
// so the wording of the messages is part of what is checked.
TEST(LookupsDeathTest, ChecksStopWithTheFixedMessages) {
    EXPECT_DEATH(check_entity_kind(7, 4), "access of union field 'wall' while field 'coin' is active");
    EXPECT_DEATH(check_action_tag(40, 1), "invalid enum value");
    EXPECT_DEATH(kind_as<Wall>(entity_of(".{ .kind = .{ .coin = .{ .pos = .{ .x = 0, .y = 0 } } } }")),
                 "access of union field 'wall' while field 'coin' is active");
}

TEST(Camera, ZoomClampAndBlends) {
    CameraState c;
    zoom_camera_to(c, 5);
    // The zoom is held between 0.5 and 2, so 5 becomes 2. The blend restarts at 0 from the zoom
    // shown so far, here the initial 1.
    EXPECT_EQ(c.zoom_to, 2.0f);
    EXPECT_EQ(c.zoom_from, 1.0f);
    EXPECT_EQ(c.zoom_blend, 0.0f);
    zoom_camera_to(c, NAN);
    // NaN has to land on a limit, the lower one, since it would otherwise spread into every
    // rectangle computed from the zoom.
    EXPECT_EQ(c.zoom_to, 0.5f);
    set_camera_zoom(c, INFINITY);
    EXPECT_EQ(c.zoom_to, 2.0f);
    // Setting the zoom, unlike zooming to it, finishes the blend at once, so the camera already
    // shows the clamped target.
    EXPECT_EQ(c.zoom_blend, 1.0f);
    EXPECT_EQ(camera_zoom(c), 2.0f);
}

TEST(Camera, ViewRectInRooms) {
    Sim sim(level_of({}));
    sim.player().pos = {0, 0};
    CameraState& c = sim.world.camera;
    // Without a room the view is 1000 by 1000 units, centred on the craft.
    EXPECT_EQ(camera_view_rect(c, sim.world), (Rectangle{-500, -500, 1000, 1000}));
    // A room narrower than the view narrows it; a larger one holds it inside.
    snap_camera_room(c, {-200, -2000, 400, 4000});
    // Each axis is treated on its own: the room is only 400 wide, so the view shrinks to it, while
    // its height of 4000 leaves the vertical extent alone.
    EXPECT_EQ(camera_view_rect(c, sim.world), (Rectangle{-200, -500, 400, 1000}));
    snap_camera_room(c, {-100, -100, 3000, 3000});
    // Centred on the craft the view would start at -500, outside the room, so it is pushed to the
    // room's edge at -100 and keeps its size.
    EXPECT_EQ(camera_view_rect(c, sim.world), (Rectangle{-100, -100, 1000, 1000}));
    // Leaving blends back from the view shown at that moment.
    set_camera_room(c, std::nullopt, sim.world);
    EXPECT_EQ(c.view_from, (Rectangle{-100, -100, 1000, 1000}));
    EXPECT_EQ(c.room_blend, 0.0f);
    // At blend 0 the old view is still shown in full, so the picture does not jump to the one
    // centred on the craft.
    EXPECT_EQ(camera_view_rect(c, sim.world), (Rectangle{-100, -100, 1000, 1000}));
}

TEST(Camera, GravityViewAngles) {
    Sim sim(level_of({}));
    sim.player().pos = {0, 0};
    // The angle has the opposite sign to atan2(y, x) of the pull: the default (0, 300) gives minus
    // a quarter turn, the reversed pull plus a quarter turn.
    EXPECT_FLOAT_EQ(gravity_view_angle(sim.world, Gravity{}), -PI_F / 2);
    EXPECT_FLOAT_EQ(gravity_view_angle(sim.world, Gravity{Vector2{0, -300}}), PI_F / 2);
    // For a gravity point the direction runs from the craft to the point, here along positive x.
    EXPECT_FLOAT_EQ(gravity_view_angle(sim.world, Gravity{GravityPoint{{100, 0}, 5}}), 0.0f);
    EXPECT_TRUE((Gravity{} == Gravity{Vector2{0, 300}}));
    // Equality covers the second field of a gravity point too, not just its position.
    EXPECT_FALSE((Gravity{GravityPoint{{0, 0}, 1}} == Gravity{GravityPoint{{0, 0}, 2}}));
}

}  // namespace
