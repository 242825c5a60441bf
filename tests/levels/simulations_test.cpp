// The simulations, played headless from the story Save at the point where
// each is offered: each is won by a scripted hand (plans found with the
// search in scripted_run), which raises its completion flag and leaves the
// story's level and spawn as they were; each opening dialogue plays once per
// playthrough.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scripted_run.hpp"
#include "world/geometry.hpp"

namespace {

struct Win {
    int number;
    const char* file;
    SaveFlag completion;
    Plan plan;
};

const Vector2 box_left{500, 520}, box_right{1300, 520}, box_low{900, 820};
const Vector2 left_550{550, 650}, right_1450{1450, 650};
const Vector2 left_600{600, 650}, right_1400{1400, 650};
const Vector2 middle_1100{1100, 880};
const Vector2 hall_1{450, 1000}, hall_2{950, 1000};
// Where the moving anchors start; the hand points at where they have got to.
const Vector2 shuttle{400, 380}, circler{800, 700};
const Vector2 near_side{550, 700}, far_side{1650, 700};
const Vector2 centre{1200, 800};
const Vector2 dodge_left{500, 700}, dodge_right{1500, 700}, dodge_low{1000, 1050};

const Win wins[] = {
    {1, "tutorial/1-box.zon", SaveFlag::tutorial_1,
     Plan{{{54, 60, box_left}, {84, 108, box_low}, {146, 148, box_low}, {183, 219, box_left}}, {}, {}}},
    {2, "tutorial/2-control-distance.zon", SaveFlag::tutorial_2_passed,
     Plan{{{63, 83, right_1450}, {123, 149, right_1450}, {154, 156, left_550}, {280, 292, left_550}}, {}, {}}},
    {3, "tutorial/3-control-direction.zon", SaveFlag::tutorial_3_passed,
     Plan{{{69, 73, right_1400}, {91, 119, right_1400}, {121, 123, left_600}, {164, 178, right_1400}}, {}, {}}},
    {4, "tutorial/4-move-straight.zon", SaveFlag::tutorial_4_passed,
     Plan{{{84, 116, middle_1100}, {184, 192, middle_1100}, {320, 328, middle_1100}}, {}, {}}},
    {5, "tutorial/5-build-speed.zon", SaveFlag::tutorial_5_passed,
     Plan{{{60, 74, hall_2}, {150, 190, hall_1}, {339, 361, hall_1}}, {}, {}}},
    {6, "tutorial/6-relative-motion.zon", SaveFlag::tutorial_6,
     Plan{{{51, 77, shuttle}, {101, 169, circler}, {176, 192, {1900, 700}}, {248, 282, {1100, 380}}}, {}, {}}},
    {7, "tutorial/7-dodge.zon", SaveFlag::tutorial_7_passed,
     Plan{{{54, 60, dodge_right}, {62, 64, dodge_left}, {92, 98, dodge_low}, {133, 177, dodge_left},
           {238, 242, dodge_right}},
          {},
          {}}},
    // Each Enforcer is grabbed where it floats and thrown into the red.
    {8, "tutorial/8-attack.zon", SaveFlag::tutorial_8_passed,
     Plan{{{57, 129, {1400, 700}}, {243, 265, {600, 700}}}, {}, {}}},
    {9, "tutorial/9-orbit-blocker.zon", SaveFlag::tutorial_9,
     Plan{{{75, 87, near_side}, {115, 125, far_side}, {133, 143, far_side}, {156, 174, far_side}}, {}, {}}},
    {10, "tutorial/10-control-distance.zon", SaveFlag::sim_10,
     Plan{{{27, 43, centre}, {65, 83, centre}, {102, 140, centre}, {142, 154, centre}, {165, 185, centre},
           {191, 209, centre}},
          {{31, 51, HeldKey::down}, {69, 89, HeldKey::down}, {106, 126, HeldKey::down}, {146, 166, HeldKey::down},
           {169, 189, HeldKey::up}, {195, 203, HeldKey::down}},
          {}}},
    {11, "tutorial/11-spiral.zon", SaveFlag::sim_11,
     Plan{{{54, 80, centre}, {87, 95, centre}, {103, 117, centre}, {119, 121, centre}, {129, 141, centre},
           {145, 147, centre}, {167, 187, centre}, {207, 217, centre}, {228, 240, centre}},
          {{58, 78, HeldKey::down}, {91, 111, HeldKey::down}, {107, 127, HeldKey::down}, {123, 143, HeldKey::up},
           {133, 153, HeldKey::down}, {149, 169, HeldKey::up}, {171, 191, HeldKey::down}},
          {}}},
};

}  // namespace

TEST(Simulations, EachIsWonByAScriptedHandAndRaisesItsFlag) {
    for (const Win& win : wins) {
        SCOPED_TRACE(win.file);
        const Save story = story_save_for_simulation(win.number);
        ASSERT_FALSE(bool_save_field(story, win.completion));
        auto play = open_simulation(story, win.file);
        const int frames = play_plan(*play, win.plan, 30 * 120);
        ASSERT_EQ(play->world.outcome, Outcome::victory) << "after " << frames << " frames";
        EXPECT_TRUE(bool_save_field(play->world.save, win.completion));
        // Written as the victory menu comes up.
        ASSERT_FALSE(play->written.empty());
        EXPECT_TRUE(bool_save_field(play->written.back(), win.completion));
        // The Enforcers of 7 and 8 may land a hit; no other simulation can hurt.
        if (win.number != 7 && win.number != 8) {
            EXPECT_EQ(play->player().health, story.max_health);
        }
        EXPECT_EQ(play->world.simulation, std::optional<std::string>(win.file));
        EXPECT_EQ(play->world.save.level, story.level);
        EXPECT_EQ(play->world.save.spawn, story.spawn);
    }
}

TEST(Simulations, OpeningDialoguePlaysOncePerPlaythrough) {
    struct Opening {
        int number;
        const char* file;
        SaveFlag seen;  // raised by the opening dialogue itself
    };
    const Opening openings[] = {
        {1, "tutorial/1-box.zon", SaveFlag::tutorial_1},
        {2, "tutorial/2-control-distance.zon", SaveFlag::tutorial_2_seen},
        {3, "tutorial/3-control-direction.zon", SaveFlag::tutorial_3_seen},
        {4, "tutorial/4-move-straight.zon", SaveFlag::tutorial_4_seen},
        {5, "tutorial/5-build-speed.zon", SaveFlag::tutorial_5_seen},
        {6, "tutorial/6-relative-motion.zon", SaveFlag::tutorial_6},
        {7, "tutorial/7-dodge.zon", SaveFlag::tutorial_7_seen},
        {8, "tutorial/8-attack.zon", SaveFlag::tutorial_8_seen},
        {9, "tutorial/9-orbit-blocker.zon", SaveFlag::tutorial_9},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.file);
        auto first = open_simulation(story_save_for_simulation(o.number), o.file);
        ASSERT_TRUE(first->world.script.has_value());
        ASSERT_TRUE(first->finish_dialogue());
        EXPECT_TRUE(bool_save_field(first->world.save, o.seen));
        // Replayed later in the same playthrough, the room starts quiet.
        auto again = open_simulation(first->world.save, o.file);
        EXPECT_FALSE(again->world.script.has_value());
    }
}

TEST(Simulations, TheFirstSwitchesTheAnchorsOnAndTheFifthTheTrajectoryPreview) {
    auto box = open_simulation(story_save_for_simulation(1), "tutorial/1-box.zon");
    EXPECT_FALSE(box->world.save.show_anchors);
    box->finish_dialogue();
    EXPECT_TRUE(box->world.save.show_anchors);

    auto speed = open_simulation(story_save_for_simulation(5), "tutorial/5-build-speed.zon");
    EXPECT_FALSE(speed->world.save.show_trajectory_preview);
    speed->finish_dialogue();
    EXPECT_TRUE(speed->world.save.show_trajectory_preview);
}

TEST(HumanHands, MoveEachPressAndAimWithinTheirBoundsAndKeepTheButtonsOrder) {
    const Plan plan{{{10, 12, {100, 100}}, {13, 40, {500, 300}}, {0, 2, {0, 0}}},
                    {{5, 9, HeldKey::down}},
                    {{20, KeyPress::Which::jump}}};
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Hands hands(seed);
        const Plan played = jitter_plan(plan, hands);
        Hands again(seed);
        EXPECT_EQ(plan_source(played), plan_source(jitter_plan(plan, again)));
        // Swings in press order: {0,2}, {10,12}, {13,40}.
        const Swing& a = played.swings[2];
        const Swing& b = played.swings[0];
        const Swing& c = played.swings[1];
        EXPECT_GE(a.press, 0);
        EXPECT_GT(b.press, a.release);
        EXPECT_GT(c.press, b.release);
        for (std::size_t i = 0; i < plan.swings.size(); ++i) {
            const Swing& s = played.swings[i];
            EXPECT_GT(s.release, s.press);
            EXPECT_LE(std::abs(s.release - plan.swings[i].release), 3);
            EXPECT_LE(distance(s.aim, plan.swings[i].aim), 40.0f);
        }
        EXPECT_LE(std::abs(played.holds[0].from - 5), 3);
        EXPECT_GT(played.holds[0].to, played.holds[0].from);
        EXPECT_LE(std::abs(played.presses[0].frame - 20), 3);
    }
}
