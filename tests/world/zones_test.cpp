/*
 * Builds small levels out of entity text, lets a simulation load them, and checks how zones and
 * lines in the level change the craft and the camera. The tests place the craft with hold_craft,
 * advance with step, then read the player and camera state inside the Sim. Positions carry the
 * meaning: they sit on an edge, just past it, or close enough to a line for one step to cross it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level_text.hpp"
#include "world/behaviours.hpp"

namespace {

// Without a trigger the field is left out of the text entirely, so the room's view also serves as
// the area that activates it.
std::string room(const std::string& name, Rectangle view, std::optional<Rectangle> trigger = std::nullopt) {
    std::string t = trigger ? ", .trigger = " + rect_text(trigger->x, trigger->y, trigger->width, trigger->height) : "";
    return entity(name, "camera_room = .{ .view = " + rect_text(view.x, view.y, view.width, view.height) + t + " }");
}

TEST(CameraRooms, ZoomOfAView) {
    struct Case {
        Rectangle view;
        float zoom;
    };
    // The expected values fit the smaller of 1500 / width and 1000 / height: a 3000 by 1000 view
    // gives min(0.5, 1) = 0.5, and 1500 by 250 gives min(1, 4) = 1. A NaN width must also leave
    // the choice to the height, 1000 / 500 = 2.
    const Case cases[] = {
        {{0, 0, 3000, 1000}, 0.5f},
        {{0, 0, 750, 1000}, 1.0f},
        {{0, 0, 1500, 250}, 1.0f},
        {{0, 0, 0, 500}, 2.0f},  // 1500 / 0 is infinite: the height decides
        {{0, 0, NAN, 500}, 2.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(camera_room_zoom(c.view), c.zoom) << c.view.width;
}

TEST(CameraRooms, EnteringAndLeavingBlendTheCamera) {
    const Rectangle view{0, 0, 3000, 1000};
    Sim sim(level_of({room("r", view)}));
    const CameraState& cam = sim.world.camera;
    hold_craft(sim, {-100, 500});
    sim.step();
    EXPECT_FALSE(cam.room);
    hold_craft(sim, {0, 500});  // on the edge of a room without its own trigger
    sim.step();
    EXPECT_EQ(cam.room, view);
    EXPECT_EQ(cam.room_blend, 0.0f);
    EXPECT_EQ(cam.zoom_to, 0.5f);
    EXPECT_EQ(cam.zoom_blend, 0.0f);
    sim.world.camera.room_blend = 1.0f;  // the drawing would have finished the blend
    sim.step();
    EXPECT_EQ(cam.room_blend, 1.0f);  // active and inside: nothing happens
    // One unit past the right edge at 3000, since a craft exactly on an edge still counts as
    // inside.
    hold_craft(sim, {3001, 500});
    sim.step();
    EXPECT_FALSE(cam.room);
    EXPECT_EQ(cam.room_blend, 0.0f);
    EXPECT_EQ(cam.zoom_to, 1.0f);
}

TEST(CameraRooms, TheLaterRoomWins) {
    const Rectangle a{0, 0, 1000, 1000};
    const Rectangle b{1000, 0, 1000, 1000};
    // Leaving A straight into B: A lets go and B takes the camera in the same frame.
    Sim sim(level_of({room("a", a), room("b", b, Rectangle{1001, 0, 1000, 1000})}));
    hold_craft(sim, {500, 500});
    sim.step();
    ASSERT_EQ(sim.world.camera.room, a);
    hold_craft(sim, {1500, 500});
    sim.step();
    EXPECT_EQ(sim.world.camera.room, b);
    // Two triggers holding the craft: the later room takes the camera back in
    // every frame, its blend starting over.
    Sim both(level_of({room("a", a, Rectangle{0, 0, 2000, 1000}), room("b", b, Rectangle{0, 0, 2000, 1000})}));
    for (int i = 0; i < 3; ++i) {
        // A non-zero value makes the restart visible; otherwise a 0 left from the previous step
        // would pass as well.
        both.world.camera.room_blend = 0.5f;
        both.step();
        EXPECT_EQ(both.world.camera.room, b);
        EXPECT_EQ(both.world.camera.room_blend, 0.0f);
    }
}

TEST(GravitySwitchers, TheViewTurnsAtOnceOnlyAtTheStart) {
    const Gravity up{Vector2{0, -300}};
    const Gravity down{Vector2{0, 300}};
    // The spawn point lies inside the zone, so player and camera must both have the new gravity
    // before any step is run.
    Sim start(level_of({entity("", "spawn = .{ .name = \"start\", .pos = " + xy(50, 50) + " }"),
                        entity("", "gravity_switcher = .{ .zone = " + rect_text(0, 0, 100, 100) +
                                       ", .gravity = .{ .dir = " + xy(0, -300) + " } }")}));
    EXPECT_EQ(start.player().gravity, up);
    EXPECT_EQ(start.world.camera.gravity, up);

    // The craft starts at (0, 0), outside this zone.
    const Gravity pull{GravityPoint{{1050, 50}, 10}};
    Sim later(level_of({entity("", "gravity_switcher = .{ .zone = " + rect_text(1000, 0, 100, 100) +
                                       ", .gravity = .{ .point = .{ .source = " + xy(1050, 50) + ", .strength = 10 } } }")}));
    EXPECT_EQ(later.player().gravity, down);
    hold_craft(later, {1100, 100});  // the zone's corner
    later.step();
    EXPECT_EQ(later.player().gravity, pull);
    // Entering during play changes only the player's gravity within this step; the camera still
    // holds the old direction.
    EXPECT_EQ(later.world.camera.gravity, down);
    hold_craft(later, {300, 300});
    later.step();
    EXPECT_EQ(later.player().gravity, pull);  // kept after leaving
}

TEST(SpaceBorders, EachCrossingFlipsSpaceAndZoom) {
    Sim sim(level_of({entity("", "space_border = .{ .a = " + xy(0, -100) + ", .b = " + xy(0, 100) + " }")}));
    // The border is the vertical line x = 0, so this start lies just left of it, and zero gravity
    // below keeps the flight level.
    hold_craft(sim, {-10, 0}, {600, 0});
    sim.player().in_space = false;
    sim.player().gravity = Gravity{Vector2{0, 0}};
    sim.step();
    EXPECT_TRUE(sim.player().in_space);
    EXPECT_EQ(sim.world.camera.zoom_to, 0.5f);
    sim.step();  // flying on, away from the line
    EXPECT_TRUE(sim.player().in_space);
    // The craft is now to the right of the line, and turning it round makes it cross a second
    // time. It gets two steps to cover the way back.
    sim.player().vel = {-600, 0};
    sim.step();
    sim.step();
    EXPECT_FALSE(sim.player().in_space);
    EXPECT_EQ(sim.world.camera.zoom_to, 1.0f);
}

TEST(VelNormalizers, TheCraftLeavesAtRightAnglesAtTheGivenSpeed) {
    struct Case {
        const char* what;
        Vector2 from, vel;
        // Spliced in straight after the speed field, so a non-empty value has to begin with a
        // comma.
        std::string extra;
        Vector2 out_vel;
        std::optional<Vector2> out_pos;
    };
    // The line runs along x = 0, so right angles means purely horizontal: the side the craft came
    // from picks the sign, and the incoming speed and vertical part are dropped. From -5 one step
    // at 600 reaches the line; from -50 it falls short and the velocity stays as it was.
    const Case cases[] = {
        {"crossing right", {-5, 50}, {600, 0}, "", {300, 0}, std::nullopt},
        {"crossing right fast and falling", {-5, 50}, {3000, 900}, "", {300, 0}, std::nullopt},
        {"crossing left and up", {5, 50}, {-600, -300}, "", {-300, 0}, std::nullopt},
        {"not crossing", {-50, 50}, {600, 0}, "", {600, 0}, std::nullopt},
        {"with a place to put the craft", {-5, 50}, {600, 0}, ", .pos = " + xy(400, -400), {300, 0}, Vector2{400, -400}},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({entity("", "vel_normalizer = .{ .a = " + xy(0, 0) + ", .b = " + xy(0, 100) +
                                         ", .speed = 300" + c.extra + " }")}));
        hold_craft(sim, c.from, c.vel);
        sim.step();
        EXPECT_NEAR(sim.player().vel.x, c.out_vel.x, 1e-3f) << c.what;
        EXPECT_NEAR(sim.player().vel.y, c.out_vel.y, 1e-3f) << c.what;
        if (c.out_pos) {
            EXPECT_EQ(sim.player().pos, *c.out_pos) << c.what;
            // Being moved leaves prev_pos at the point where the step began, not at the new place.
            EXPECT_EQ(sim.player().prev_pos, c.from) << c.what;
        }
    }
}

}  // namespace
