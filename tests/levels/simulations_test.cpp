// The simulations, played headless from the story Save at the point where
// each is offered: each is won by a scripted hand (plans found with the
// steady search), which raises its completion flag and leaves the
// story's level and spawn as they were; each opening dialogue plays once per
// playthrough.
#include <gtest/gtest.h>

#include <cstdlib>

#include "simulation_plans.hpp"
#include "world/geometry.hpp"

TEST(Simulations, EachIsWonByAScriptedHandAndRaisesItsFlag) {
    for (const SimulationPlan& win : simulation_plans()) {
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
