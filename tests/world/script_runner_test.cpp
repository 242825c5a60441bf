/*
 * Plays scripts inside a simulated world and checks how many frames their steps take, what
 * dialogue they record, how conditions skip steps and how a script ends or gives way to another.
 * ScriptSim starts a given list of steps in an empty level; scripts started by an action are
 * instead looked up through test_tables. A test sets input, advances frames and then looks at
 * world.script, which is empty once the script is over, so its fields may be read only while a
 * script is still running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim.hpp"
#include "world/actions.hpp"
#include "world/script_runner.hpp"

namespace {

namespace ss = script_step;

// Shortens the writing of dialogue steps. When alt is given, it is the name that goes into the
// history in place of the speaker's own.
ScriptStep line(std::string name, std::string text, std::optional<std::string> alt = std::nullopt) {
    return ss::Line{DialogueLine{std::move(name), std::move(alt), std::move(text)}};
}

// Inline tables for the `script` action: new_game replaces itself with
// tutorial_1_start from its own effect step.
const std::vector<ScriptStep>& replacing_table() {
    // Static, because the runner refers to the table's own storage rather than a copy: the tests
    // recognise the playing script by the address of its steps, which must stay valid and
    // unchanged while it runs.
    static const std::vector<ScriptStep> t = [] {
        std::vector<ScriptStep> v;
        v.push_back(ss::Effect{Action(ScriptAction{DialogueScript::tutorial_1_start})});
        // Would turn up in the dialogue history if the replaced runner went on after its effect
        // step.
        v.push_back(line("Zur", "never said"));
        return v;
    }();
    return t;
}
const std::vector<ScriptStep>& replacement_table() {
    static const std::vector<ScriptStep> t = [] {
        std::vector<ScriptStep> v;
        v.push_back(ss::Wait{0.1f});
        v.push_back(line("Zur", "from the new script"));
        return v;
    }();
    return t;
}
// Stands in for the game's script tables. Any other script gets an empty span, which the runner
// treats as a script that is already at its end.
std::span<const ScriptStep> test_tables(DialogueScript s) {
    if (s == DialogueScript::new_game) return replacing_table();
    if (s == DialogueScript::tutorial_1_start) return replacement_table();
    return {};
}

// The steps are moved into a member before start_script sees them, so they last as long as the sim
// that plays them.
struct ScriptSim : Sim {
    explicit ScriptSim(std::vector<ScriptStep> steps_) : Sim(level_of({})), table(std::move(steps_)) {
        world.services.script_steps = test_tables;
        // In space no gravity acts on the craft, so a change of position comes from a velocity the
        // test has set.
        player().in_space = true;
        start_script(world, table);
    }
    // Frames until the runner is gone (at most `limit`).
    int frames_to_end(int limit = 1000) {
        // Counts the frame in which the script ends, so a script done in its first frame gives 1.
        // A script that outlasts the limit gives -1, which no expected count can match.
        for (int n = 1; n <= limit; ++n) {
            step();
            if (!world.script) return n;
        }
        return -1;
    }
    // Raises both inputs for the coming frame, as one press of Enter does; call it before step.
    void enter() { world.input.confirm = world.input.talk = true; }
    std::vector<ScriptStep> table;
};

TEST(ScriptRunner, TimedStepsCountFrames) {
    struct Case {
        const char* what;
        ScriptStep step;
        int frames;
    };
    // A frame is a thirtieth of a second, so 1 s takes 30 frames and 0.1 s takes 3. Where 61 is
    // expected, the summed float time is still just short after 60 frames, and one more is needed.
    const Case cases[] = {
        {"fade in", ss::FadeIn{}, 61},
        {"fade out", ss::FadeOut{}, 61},
        {"battery", ss::ChargeBattery{}, 121},
        {"wait 1 s", ss::Wait{1.0f}, 30},
        {"wait 2 s", ss::Wait{2.0f}, 61},
        {"wait 0.5 s", ss::Wait{0.5f}, 15},
        {"wait 0.1 s", ss::Wait{0.1f}, 3},
    };
    for (const auto& c : cases) {
        ScriptSim sim({c.step});
        EXPECT_EQ(sim.frames_to_end(), c.frames) << c.what;
    }
    // The game speed and fast forward do not change them.
    ScriptSim fast({ss::Wait{1.0f}});
    // The runner counts plain frame time, so tripling the speed of the world leaves the wait at 30
    // frames.
    fast.world.save.speed = 3.0f;
    fast.world.input.fast_forward = true;
    EXPECT_EQ(fast.frames_to_end(), 30);
}

TEST(ScriptRunner, FadeAlphaSteps) {
    // The long wait keeps the runner alive after the fade; without it there would be no script
    // left to read the last alpha from.
    ScriptSim sim({ss::FadeIn{}, ss::Wait{10.0f}});
    std::vector<int> alpha;
    for (int i = 0; i < 61; ++i) {
        sim.step();
        alpha.push_back(sim.world.script->fade_alpha);
    }
    // Alpha grows by 255 / 60 = 4.25 a frame and is cut to a whole number: 4.25, 8.5, 12.75, 17
    // and 21.25 give 4, 8, 12, 17 and 21.
    EXPECT_EQ((std::vector<int>(alpha.begin(), alpha.begin() + 5)), (std::vector<int>{4, 8, 12, 17, 21}));
    EXPECT_EQ(alpha[58], 250);
    // The sixtieth frame would reach 255 exactly, but the summed progress is a hair below the end
    // and is cut to 254. The frame after it completes the fade.
    EXPECT_EQ(alpha[59], 254);
    EXPECT_EQ(alpha[60], 255);
}

TEST(ScriptRunner, OneEnterConfirmsOneLineAndTheHistoryRecordsIt) {
    ScriptSim sim({line("Zur", "one"), line("Silica", "two", std::string("???")), line("Zur", "three")});
    // An older entry, so that the script has something to set itself apart from in the history.
    sim.world.dialogue_history.push_back({"old", "line"});
    sim.steps(3);
    // Three frames of a thirtieth of a second have passed, and without Enter the line stays.
    EXPECT_FLOAT_EQ(sim.world.script->line_clock, 0.1f);
    EXPECT_EQ(sim.world.script->index, 0);
    sim.enter();
    sim.step();
    EXPECT_EQ(sim.world.script->index, 1);
    // Confirming leaves the clock at infinity when the next line becomes current, rather than
    // starting it again from 0.
    EXPECT_TRUE(std::isinf(sim.world.script->line_clock));
    EXPECT_FALSE(sim.world.input.talk);  // consumed with the confirmation
    sim.step();
    // A frame without a new press stays on the second line: one Enter must not run through
    // several.
    EXPECT_EQ(sim.world.script->index, 1);
    sim.enter();
    sim.step();
    sim.enter();
    sim.step();
    EXPECT_FALSE(sim.world.script);
    // The separator "..." appears once, ahead of the script's first line, and the second line is
    // filed under its alternative name.
    const std::vector<HistoryEntry> expected{{"old", "line"}, {"", "..."}, {"Zur", "one"}, {"???", "two"}, {"Zur", "three"}};
    EXPECT_EQ(std::vector<HistoryEntry>(sim.world.dialogue_history.begin(), sim.world.dialogue_history.end()), expected);
}

TEST(ScriptRunner, NoSeparatorIntoAnEmptyHistory) {
    ScriptSim sim({line("Zur", "first")});
    sim.enter();
    sim.step();
    // With nothing before it, the line is recorded without the "..." separator.
    ASSERT_EQ(sim.world.dialogue_history.size(), 1u);
    EXPECT_EQ(sim.world.dialogue_history[0].text, "first");
}

TEST(ScriptRunner, ConditionalBlocks) {
    // An any-condition without members is false, since none of them holds; negating it gives one
    // that is true. Neither depends on the state of the world.
    Condition never = Condition(AnyCondition{});
    Condition always = Condition(NotCondition{Box<Condition>(Condition(AnyCondition{}))});
    struct Case {
        const char* what;
        std::vector<ScriptStep> steps;
        std::uint8_t health;
    };
    // The craft starts with 3 health, so a result of 3 shows that the effect was skipped. In the
    // first case there is no end_if to resume at, so the false condition ends the script.
    const Case cases[] = {
        {"false without end_if ends the script", {ss::IfCondition{never}, ss::Effect{Action(SetHealthAction{9})}}, 3},
        {"true runs the block", {ss::IfCondition{always}, ss::Effect{Action(SetHealthAction{9})}, ss::EndIf{}}, 9},
        {"blocks do not nest: resume after the first end_if",
         {ss::IfCondition{never}, ss::IfCondition{always}, ss::Effect{Action(SetHealthAction{5})}, ss::EndIf{},
          ss::Effect{Action(SetHealthAction{7})}, ss::EndIf{}, ss::Effect{Action(SetHealthAction{8})}},
         8},
    };
    for (const auto& c : cases) {
        ScriptSim sim(c.steps);
        sim.step();
        // Conditions and effects take no time, so a single step plays them all and removes the
        // runner.
        EXPECT_FALSE(sim.world.script) << c.what;  // done within the frame
        EXPECT_EQ(sim.player().health, c.health) << c.what;
    }
}

TEST(ScriptRunner, FlagsAndWaitsOnLanding) {
    ScriptSim sim({ss::FreezePlayer{false}, ss::PauseWorld{true}, ss::AllowSkip{}, ss::WaitEntityLanded{"nobody"},
                   ss::WaitPlayerLanded{}, ss::FinishGame{}, ss::Wait{1.0f}});
    sim.player().landing = true;
    Vector2 before = sim.player().pos;
    // The steps run on within this one frame until WaitPlayerLanded, which holds because the craft
    // is still landing. The paused world cannot finish the landing by itself, so the test does it
    // below.
    EXPECT_EQ(sim.step(), StepResult::script_holds);
    // The reference is good only until the script is ended or replaced, so it is not used after
    // the next step.
    const ScriptRunner& r = *sim.world.script;
    EXPECT_FALSE(r.freeze_player);
    EXPECT_TRUE(r.pause_world);
    EXPECT_TRUE(r.skippable);
    EXPECT_EQ(r.index, 4);  // a missing entity is not waited for
    EXPECT_EQ(sim.player().pos, before);  // the paused world does not move
    sim.player().landing = false;
    sim.step();
    // The wait is over, and FinishGame follows in the same frame.
    EXPECT_TRUE(sim.world.finished);
}

TEST(ScriptRunner, AFinishedScriptLetsTheWorldRunInTheSameFrame) {
    ScriptSim sim({ss::Effect{Action(SetHealthAction{2})}});
    Vector2 before = sim.player().pos;
    sim.player().vel = {30, 0};
    // The effect takes no time, so the script is gone before the world's turn and the craft still
    // moves this frame, by 30 / 30 = 1 unit.
    EXPECT_EQ(sim.step(), StepResult::ran);
    EXPECT_FALSE(sim.world.script);
    EXPECT_NE(sim.player().pos, before);
}

// A script whose own effect step starts another script: the runner that
// was playing is replaced, and nothing of it runs on; the new script starts
// at its first step in the next frame.
TEST(ScriptRunner, EffectStepStartingAScriptReplacesTheRunnerSafely) {
    ScriptSim sim({});
    run_action(Action(ScriptAction{DialogueScript::new_game}), sim.world);
    // The action replaces the empty script the sim began with; the address tells which table is
    // playing.
    EXPECT_EQ(sim.world.script->steps.data(), replacing_table().data());
    sim.step();
    ASSERT_TRUE(sim.world.script);
    EXPECT_EQ(sim.world.script->steps.data(), replacement_table().data());
    // Index and progress are untouched, so the new script has not used up any of the frame in
    // which it was started.
    EXPECT_EQ(sim.world.script->index, 0);
    EXPECT_EQ(sim.world.script->progress, 0.0f);
    sim.steps(3);
    EXPECT_EQ(sim.world.script->index, 1);  // the 0.1 s wait took its 3 frames
    sim.enter();
    sim.step();
    EXPECT_FALSE(sim.world.script);
    // Only the new script's line is there: the old one recorded nothing, and the empty history
    // called for no separator.
    ASSERT_EQ(sim.world.dialogue_history.size(), 1u);
    EXPECT_EQ(sim.world.dialogue_history[0].text, "from the new script");
}

TEST(ScriptRunner, ScriptsOfUnknownTablesEndAtOnce) {
    ScriptSim sim({});
    // test_tables has no steps for this script, so the next frame finds nothing to play and drops
    // the runner.
    run_action(Action(ScriptAction{DialogueScript::gen}), sim.world);
    sim.step();
    EXPECT_FALSE(sim.world.script);
}

TEST(ScriptRunnerDeathTest, IndexPast255Stops) {
    // Every end_if passes at once, so a single frame walks the whole table. The index cannot go
    // past 255, and the program must stop there rather than wrap to 0 and play the script again.
    std::vector<ScriptStep> long_table(300, ss::EndIf{});
    EXPECT_DEATH(
        {
            ScriptSim sim(long_table);
            sim.step();
        },
        "integer overflow");
}

}  // namespace
