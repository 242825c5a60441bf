// The bonus levels, played headless from the Saves the bonus screen hands
// out: each is won by a scripted hand (plans found with the search in
// scripted_run) and writes nothing of the story.
#include <gtest/gtest.h>

#include "scripted_run.hpp"

namespace {

// The belt's anchors move: the hand points at places along the belt and
// takes whichever anchor is nearest there.
const Vector2 belt_near{1900, 260}, belt_far{3160, 260};

struct Win {
    const char* file;
    Plan plan;
};

const Win wins[] = {
    {"control-room.zon",
     Plan{{{48, 54, {1350, 600}},    {119, 153, {450, 600}},   {190, 220, {450, 600}},   {260, 292, {450, 600}},
           {294, 330, {1350, 600}},  {430, 432, belt_far},     {457, 467, {2740, 260}},  {481, 497, belt_near},
           {505, 523, {450, 600}},   {530, 550, belt_far},     {592, 618, belt_far},     {685, 709, {2320, 260}},
           {727, 757, {4500, 650}},  {772, 818, {5000, 400}},  {925, 1055, {2740, 260}}, {1196, 1202, {5000, 400}},
           {1217, 1235, {4100, 950}}, {1281, 1303, {6850, 900}}, {1330, 1352, {5750, 350}},
           {1411, 1425, {6850, 900}}},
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
           {496, 596, {441.415f, 163.227f}},
           {712, 724, {1890.14f, 638.77f}},
           {732, 734, {1200, 650}},
           {767, 783, {1505.31f, 285.981f}},
           {792, 832, {2129.58f, 924.793f}}},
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
        EXPECT_TRUE(play.written.empty());
        EXPECT_EQ(play.world.save.spawn, "");
        EXPECT_EQ(play.world.save.level, win.file);
        for (const SaveFlagName& flag : save_flag_names) {
            EXPECT_EQ(bool_save_field(play.world.save, flag.flag), bool_save_field(save, flag.flag)) << flag.name;
        }
    }
}
