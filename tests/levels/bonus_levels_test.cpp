// The bonus levels, played headless from the Saves the bonus screen hands
// out: each is won by a scripted hand (plans found with the search in
// scripted_run) and writes nothing of the story.
#include <gtest/gtest.h>

#include "scripted_run.hpp"

namespace {

// The bonus screen's Saves: the control room with no abilities and one hit
// point, the orb flood with every ability and three.
Save bonus_save(const std::string& level) {
    Save save;
    save.level = level;
    save.spawn = "";
    save.speed = 1.0f;
    save.show_anchors = save.show_trajectory_preview = true;
    save.show_jump_prompt = false;
    const bool flood = level == "orb-flood.zon";
    save.show_health = flood;
    save.max_health = flood ? 3 : 1;
    save.enable_distance_control = save.enable_velocity_storage = flood;
    return save;
}

struct Win {
    const char* file;
    Plan plan;
};

const Win wins[] = {
    {"control-room.zon",
     Plan{{{57, 75, {450, 600}}, {118, 164, {1350, 600}}, {165, 167, {1350, 600}}, {213, 231, {450, 600}},
           {271, 273, {1350, 600}}, {319, 327, {2720, 260}}, {335, 339, {2720, 260}}, {348, 354, {1350, 600}},
           {398, 410, {3140, 260}}, {446, 454, {3950, 350}}, {522, 532, {3950, 350}}, {547, 549, {3140, 260}},
           {559, 565, {3140, 260}}, {572, 584, {5050, 350}}},
          {},
          {}}},
    // The hand takes the spinners and orbs where they are at the press.
    {"orb-flood.zon",
     Plan{{{42, 120, {1600, 300}}, {137, 141, {800, 300}}, {242, 244, {1023.04f, 176.739f}},
           {332, 406, {1700, 450}}, {407, 511, {488.339f, 692.716f}}, {554, 562, {601.552f, 639.703f}},
           {563, 625, {1241.67f, 1509.85f}}},
          {},
          {}}},
};

}  // namespace

TEST(BonusLevels, EachIsWonByAScriptedHandAndWritesNoProgress) {
    for (const Win& win : wins) {
        SCOPED_TRACE(win.file);
        const Save save = bonus_save(win.file);
        LevelPlay play(save);
        const int frames = play_plan(play, win.plan, 30 * 300);
        ASSERT_EQ(play.world.outcome, Outcome::victory) << "after " << frames << " frames";
        EXPECT_FALSE(play.world.save_dirty);
        EXPECT_EQ(play.world.save.spawn, "");
        EXPECT_EQ(play.world.save.level, win.file);
        for (const SaveFlagName& flag : save_flag_names) {
            EXPECT_EQ(bool_save_field(play.world.save, flag.flag), bool_save_field(save, flag.flag)) << flag.name;
        }
    }
}
