/*
 * Checks the level preview through its free functions: fitting and centring a level, the settings
 * it plays with, arrow and zoom keys, the mouse coordinate text, and reloading. Level texts live
 * in a map that the tests edit, and a read_level callback parses them on request, so a changed
 * entry acts like a file edited on disk. start_preview builds the World and picks the first
 * camera; move_preview_camera then changes only zoom and target, and reload_preview replaces the
 * World while leaving that camera alone. The camera tests skip loading and start from a bare
 * PreviewScreen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/camera_math.hpp"
#include "draw/play_area.hpp"
#include "levelfile/level_file.hpp"
#include "levelfile/save_flag.hpp"
#include "shell/preview_screen.hpp"
#include "world/entity_queries.hpp"

namespace {

// Fed in as input only. NaN compares unequal even to itself, so an expected NaN could not be
// checked with EXPECT_EQ.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const Rectangle PLAY_AREA{0, 0, 1500, 1000};

// Takes half sizes because the level is centred on the origin: 375 by 250 puts the wall's ends at
// 325 and 200, and the margin of 50 brings the bounds to 750 by 500. Each half size must be at
// least 50, or the number would carry its own minus sign after the one written here.
std::string wall_level(float half_width, float half_height) {
    // One wall across the diagonal: with the craft at the origin the level's
    // bounds are that rectangle grown by 50 on every side.
    const std::string w = std::to_string(half_width - 50);
    const std::string h = std::to_string(half_height - 50);
    return ".{ .entities = .{ .{ .kind = .{ .spawn = .{ .name = \"s\", .pos = .{ .x = 0, .y = 0 } } } }, "
           ".{ .kind = .{ .wall = .{ .a = .{ .x = -" + w + ", .y = -" + h + " }, .b = .{ .x = " + w + ", .y = " + h +
           " } } } } } }";
}

// Level files by name, editable between frames like the file on disk.
struct Files {
    std::shared_ptr<std::map<std::string, std::string>> texts = std::make_shared<std::map<std::string, std::string>>();
    // Counts attempts, including those for a missing name, since it is raised before the lookup.
    int reads = 0;

    WorldServices services() {
        WorldServices s;
        // The callback holds a pointer to this Files, so the object must stay in place for as long
        // as a preview can still reload through it.
        s.read_level = [this](const std::string& name) {
            ++reads;
            auto it = texts->find(name);
            if (it == texts->end()) throw Error("FileNotFound");
            ParseDiagnostics diagnostics;
            return parse_level_source(it->second, diagnostics).entities;
        };
        return s;
    }
};

TEST(PreviewScreen, TheWholeLevelFitsThePlayAreaMagnifiedAtMostTwice) {
    struct Case {
        Rectangle bounds;
        float zoom;
    };
    // The expected zoom is the smallest of 1500 / width, 1000 / height and the limit 2. For 3000
    // by 1000 that is min(0.5, 1, 2) = 0.5; a 100 by 100 level could grow tenfold but stops at 2.
    const std::vector<Case> cases{
        {{0, 0, 750, 500}, 2.0f},
        {{0, 0, 3000, 1000}, 0.5f},
        {{0, 0, 100, 100}, 2.0f},
        {{0, 0, 1500, 3000}, 1.0f / 3.0f},
        // Bounds that are no numbers, and a window of no size, leave a camera
        // that still works.
        {{0, 0, INF, 1000}, 1.0f},
        {{NaN, 0, NaN, NaN}, 2.0f},  // a quotient that is no number gives way to the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounds.width);
        EXPECT_FLOAT_EQ(preview_fit_zoom(c.bounds, PLAY_AREA), c.zoom);
    }
    EXPECT_EQ(preview_fit_zoom({0, 0, 750, 500}, {0, 0, 0, 0}), 1.0f);
}

TEST(PreviewScreen, StartsWithTheLevelCentredInThePlayArea) {
    Files files;
    (*files.texts)["small.zon"] = wall_level(375, 250);
    (*files.texts)["wide.zon"] = wall_level(1500, 500);
    // The offset of 100, 20 catches a camera that centres on the window's origin instead of the
    // play area: the middle must be 100 + 750 = 850 across and 20 + 500 = 520 down.
    const Rectangle pa{100, 20, 1500, 1000};  // a wider window: the play area sits to the right

    const PreviewScreen small = start_preview("small.zon", files.services(), pa);
    EXPECT_TRUE(small.world.is_preview);
    EXPECT_FLOAT_EQ(small.zoom, 2.0f);
    const Camera2D camera = preview_camera_for(small, pa);
    EXPECT_EQ(camera.rotation, 0.0f);
    const Vector2 middle = get_world_to_screen_2d({0, 0}, camera);
    EXPECT_FLOAT_EQ(middle.x, 850.0f);
    EXPECT_FLOAT_EQ(middle.y, 520.0f);
    // The level's corner lands on the play area's corner.
    const Vector2 corner = get_world_to_screen_2d({-375, -250}, camera);
    // At zoom 2 the corner lies 375 * 2 = 750 left of 850 and 250 * 2 = 500 above 520. The results
    // are small differences of larger numbers, hence a tolerance in place of exact equality.
    EXPECT_NEAR(corner.x, 100.0f, 1e-3);
    EXPECT_NEAR(corner.y, 20.0f, 1e-3);

    EXPECT_FLOAT_EQ(start_preview("wide.zon", files.services(), pa).zoom, 0.5f);
    // The spawn point stays in a preview World, to be drawn as a marker.
    EXPECT_TRUE(std::any_of(small.world.entities.begin(), small.world.entities.end(),
                            [](const Entity& e) { return kind_tag(e) == EntityKind::Tag::spawn; }));
}

TEST(PreviewScreen, PlaysTheLevelWithOnlyTheAnchorsShown) {
    const Save save = preview_save("tutorial/1-box.zon");
    EXPECT_EQ(save.level, "tutorial/1-box.zon");
    EXPECT_EQ(save.spawn, "");
    EXPECT_EQ(save.playthrough_start, 0);
    EXPECT_EQ(save.speed, 1.0f);
    EXPECT_EQ(save.max_health, 3);
    EXPECT_TRUE(save.dialogue_history.empty());
    // Walks the whole flag table, so a flag added there later is held to the same rule: off,
    // unless it is show_anchors.
    for (const SaveFlagName& flag : save_flag_names) {
        SCOPED_TRACE(std::string(flag.name));
        EXPECT_EQ(bool_save_field(save, flag.flag), flag.name == "show_anchors");
    }
}

TEST(PreviewScreen, MissingOrBrokenLevelIsAnError) {
    Files files;
    (*files.texts)["broken.zon"] = ".{ .entities = .{ .{ .kind = 3 } } }";
    try {
        start_preview("missing.zon", files.services(), PLAY_AREA);
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        // The handler also requires the reader's own message to arrive unchanged.
        FAIL() << "a missing level started a preview";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "FileNotFound");
    }
    EXPECT_THROW(start_preview("broken.zon", files.services(), PLAY_AREA), Error);
}

PreviewScreen camera_only(float zoom, Vector2 target) {
    PreviewScreen screen;
    screen.zoom = zoom;
    screen.target = target;
    return screen;
}

TEST(PreviewCamera, ArrowsPan33ScreenPixelsAFrameAtAnyZoom) {
    PreviewScreen s = camera_only(2.0f, {0, 0});
    PreviewKeys right;
    right.right = true;
    // A pan moves the target by 33 / zoom world units: 16.5 a frame at zoom 2, so 495 after 30
    // frames.
    for (int frame = 0; frame < 30; ++frame) move_preview_camera(s, right);
    EXPECT_FLOAT_EQ(s.target.x, 495.0f);
    EXPECT_EQ(s.target.y, 0.0f);

    s = camera_only(0.5f, {10, 10});
    PreviewKeys all;
    // Opposite keys cancel out, so holding all four leaves the target exactly where it was. Up and
    // left alone then move it 33 / 0.5 = 66 units, from 10 to -56 on both axes.
    all.up = all.down = all.left = all.right = true;
    move_preview_camera(s, all);
    EXPECT_EQ(s.target, (Vector2{10, 10}));
    PreviewKeys up_left;
    up_left.up = up_left.left = true;
    move_preview_camera(s, up_left);
    EXPECT_EQ(s.target, (Vector2{-56, -56}));
}

TEST(PreviewCamera, EachPressZoomsOnceAndThePanUsesTheNewZoom) {
    PreviewScreen s = camera_only(2.0f, {0, 0});
    PreviewKeys out;
    out.zoom_out = true;
    move_preview_camera(s, out);
    // One press changes the zoom by a factor of 1.25: 2.0 / 1.25 = 1.6, and pressing in brings it
    // back to 2.0.
    EXPECT_FLOAT_EQ(s.zoom, 1.6f);
    PreviewKeys in_and_right;
    in_and_right.zoom_in = true;
    in_and_right.right = true;
    move_preview_camera(s, in_and_right);
    EXPECT_FLOAT_EQ(s.zoom, 2.0f);
    // The zoom is applied before the pan: 33 / 2.0 = 16.5. Panning with the old zoom of 1.6 would
    // give 20.625.
    EXPECT_FLOAT_EQ(s.target.x, 16.5f);
    // Both in one frame: out first, then in.
    PreviewKeys both;
    both.zoom_out = both.zoom_in = true;
    move_preview_camera(s, both);
    EXPECT_FLOAT_EQ(s.zoom, 2.0f);
}

TEST(PreviewCamera, NoPressOrPanLeavesTheCameraWithoutFiniteNumbers) {
    PreviewKeys out;
    out.zoom_out = true;
    PreviewKeys in;
    in.zoom_in = true;
    PreviewScreen s = camera_only(1.0f, {0, 0});
    // Dividing by 1.25 without a floor would leave the normal float range after roughly 390
    // presses and end at zero, where 33 / zoom is no longer finite.
    for (int press = 0; press < 1000; ++press) move_preview_camera(s, out);
    EXPECT_GT(s.zoom, 0.0f);
    // isnormal also rules out subnormal values. The very smallest of these times 1.25 rounds back
    // to itself, which would leave the zoom stuck.
    EXPECT_TRUE(std::isnormal(s.zoom));
    // ... and the way back in still works.
    const float smallest = s.zoom;
    move_preview_camera(s, in);
    EXPECT_GT(s.zoom, smallest);

    // From the smallest zoom it takes about 790 presses to pass the largest float, so 1000 are
    // enough to run into the upper end.
    for (int press = 0; press < 1000; ++press) move_preview_camera(s, in);
    EXPECT_TRUE(std::isfinite(s.zoom));

    // At this zoom one pan step is about 2.8e39, more than a float can hold. The step must be
    // dropped whole, leaving the target at its old value.
    s = camera_only(std::numeric_limits<float>::min(), {3e38f, 0});
    PreviewKeys right;
    right.right = true;
    move_preview_camera(s, right);
    EXPECT_EQ(s.target.x, 3e38f);
}

TEST(PreviewMouseText, WholeWorldUnitsRoundedDown) {
    struct Case {
        Vector2 mouse;
        std::string text;
    };
    // Rounding goes towards minus infinity, not towards zero: -3.2 becomes -4 and -0.5 becomes -1.
    // Negative zero must not show a minus sign.
    const std::vector<Case> cases{
        {{10.7f, -3.2f}, "10, -4"},
        {{0.0f, -0.0f}, "0, 0"},
        {{-0.5f, 0.5f}, "-1, 0"},
        // 19 characters, the most the buffer holds.
        {{-1234567.0f, -12345678.0f}, "-1234567, -12345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(preview_mouse_text(c.mouse), c.text);
    }
}

TEST(PreviewMouseText, CoordinatesTooLongForTheCornerShowInShortForm) {
    struct Case {
        Vector2 mouse;
        std::string text;
    };
    // The first pair would need 9 + 2 + 9 = 20 characters, one over the limit of 19. Both numbers
    // then switch together, so the plain 1 beside -3.4e38 is written 1.0e+00.
    const std::vector<Case> cases{
        {{-12345678.0f, -12345678.0f}, "-1.2e+07, -1.2e+07"},
        {{3.4e38f, -3.4e38f}, "3.4e+38, -3.4e+38"},
        {{-3.4e38f, 1.0f}, "-3.4e+38, 1.0e+00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(preview_mouse_text(c.mouse), c.text);
    }
    // A camera whose zoom is no number shows something and goes on.
    for (Vector2 odd : {Vector2{NaN, NaN}, Vector2{INF, -INF}, Vector2{-INF, 5}}) {
        const std::string text = preview_mouse_text(odd);
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), 19u);
    }
}

TEST(PreviewReload, ReadsTheFileAgainAndKeepsTheCamera) {
    Files files;
    (*files.texts)["edit.zon"] = wall_level(375, 250);
    PreviewScreen s = start_preview("edit.zon", files.services(), PLAY_AREA);
    // Neither value is what a fresh start would choose (zoom 2, target at the origin), so a reload
    // that fitted the camera again would be noticed.
    s.zoom = 0.75f;
    s.target = {40, 50};
    // Taken after the start, so the check below counts just the reads made by the reload.
    const int reads = files.reads;

    (*files.texts)["edit.zon"] =
        ".{ .entities = .{ .{ .kind = .{ .coin = .{ .pos = .{ .x = 9, .y = 9 } } } } } }";
    reload_preview(s);
    EXPECT_EQ(files.reads, reads + 1);
    ASSERT_EQ(s.world.entities.size(), 1u);
    EXPECT_EQ(kind_tag(s.world.entities[0]), EntityKind::Tag::coin);
    EXPECT_TRUE(s.world.is_preview);
    EXPECT_EQ(s.world.save.level, "edit.zon");
    EXPECT_EQ(s.zoom, 0.75f);
    EXPECT_EQ(s.target, (Vector2{40, 50}));

    (*files.texts)["edit.zon"] = ".{ .entities = ";
    EXPECT_THROW(reload_preview(s), Error);
}

TEST(PreviewReload, HoldingEnterDoesNotUseUpTheEntityIds) {
    // A hundred entities reloaded every frame: 700 frames (under half a
    // minute) would hand out more than the World's 65535 ids.
    std::string text = ".{ .entities = .{ ";
    for (int i = 0; i < 100; ++i) text += ".{ .kind = .{ .coin = .{ .pos = .{ .x = " + std::to_string(i) + ", .y = 0 } } } }, ";
    text += "} }";
    ParseDiagnostics diagnostics;
    const std::vector<Entity> level = parse_level_source(text, diagnostics).entities;
    WorldServices services;
    // Hands out a copy of entities parsed once. The lambda refers to level, which must therefore
    // outlive the preview that reloads through it.
    services.read_level = [&level](const std::string&) { return level; };

    PreviewScreen s = start_preview("many.zon", services, PLAY_AREA);
    for (int frame = 0; frame < 700; ++frame) reload_preview(s);
    ASSERT_EQ(s.world.entities.size(), 100u);
    // Ids begin at 0 again on each load, so the last of 100 entities has id 99. Counting on
    // instead would pass 65535 during the 656th load.
    EXPECT_EQ(s.world.entities.back().id, 99);
}

}  // namespace
