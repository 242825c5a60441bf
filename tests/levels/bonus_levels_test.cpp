// The bonus levels, played headless from the Saves the bonus screen hands
// out: each is won by a scripted hand (plans found with the search in
// scripted_run) and writes nothing of the story.
#include <gtest/gtest.h>

#include "scripted_run.hpp"

namespace {

// The belt's anchors move: the hand points at the start and the end of the
// belt and takes whichever anchor is nearest there.
const Vector2 belt_near{1900, 260}, belt_far{3160, 260};

struct Win {
    const char* file;
    Plan plan;
};

const Win wins[] = {
    {"control-room.zon",
     Plan{{{57, 75, {450, 600}},     {118, 160, {1350, 600}},  {165, 167, {1350, 600}}, {215, 233, {450, 600}},
           {270, 274, {1350, 600}},  {313, 315, belt_far},     {327, 335, belt_near},   {337, 347, belt_near},
           {362, 372, belt_near},    {405, 407, belt_far},     {450, 476, belt_near},   {536, 542, {5000, 400}},
           {554, 560, {2000, 600}},  {581, 589, {5000, 400}},  {628, 632, belt_far},    {694, 696, {5750, 900}},
           {709, 719, {5750, 350}},  {730, 732, {5750, 900}},  {762, 780, {6850, 350}}, {804, 832, {6850, 900}}},
          {},
          {}}},
    // The hand takes the spinners and orbs where they are at the press.
    {"orb-flood.zon",
     Plan{{{18, 82, {800, 300}},
           {164, 238, {1600, 300}},
           {276, 328, {700, 450}},
           {392, 394, {1700, 450}},
           {407, 409, {600, 1000}},
           {419, 423, {998.791f, 1139.71f}},
           {493, 555, {1800, 1000}},
           {703, 705, {696.26f, 611.986f}},
           {737, 739, {600, 1000}},
           {743, 769, {1123.38f, 961.521f}},
           {791, 895, {977, 1253.75f}}},
          {},
          {}}},
};

}  // namespace

TEST(BonusLevels, EachIsWonByAScriptedHandAndWritesNoProgress) {
    for (const Win& win : wins) {
        SCOPED_TRACE(win.file);
        const Save save = bonus_save(win.file);
        LevelPlay play(save);
        ASSERT_EQ(play.player().health, save.max_health);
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
