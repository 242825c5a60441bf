// Alpha station, played headless from a Save at each phase of the story:
// what each phase arms, that its talks and scenes play with their speakers
// present, and that its fights, the escape, the escort and Overseer Alpha
// can be won by a scripted hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "alpha_story.hpp"
#include "core/error.hpp"
#include "save/saves_folder.hpp"
#include "world/camera_state.hpp"
#include "world/entity_update.hpp"
#include "world/motion.hpp"
#include "world/geometry.hpp"

namespace {

using Hooks = std::set<std::string>;

// Each test is a bool added as 0 or 1. An entity marked dead can still sit in the list, so it is
// skipped here and in count_enemies; a kill counts from the moment it is marked.
int count_kind(const World& world, EntityKind::Tag tag) {
    int n = 0;
    for (const Entity& e : world.entities) n += !e.dead && kind_tag(e) == tag;
    return n;
}

int count_enemies(const World& world) {
    int n = 0;
    for (const Entity& e : world.entities) n += !e.dead && is_enemy_kind(e);
    return n;
}

// Rest is a running time, not a flag: anything above zero counts. EveryRestingPlaceCanBeLeft
// relies on this when it sets rest_time by hand to put a craft at rest.
bool resting(const Player& craft) { return craft.rest_time > 0.0f; }

}  // namespace

TEST(AlphaStory, NewGameWakesOnSilicasBench) {
    LevelPlay play(new_game_save(1));
    EXPECT_EQ(running_script(play.world), DialogueScript::new_game);
    // The craft must still be falling here, so the rest and position checks below wait until the
    // opening script has been played out.
    EXPECT_FALSE(resting(play.player())) << "a new game drops Zur onto the bench";

    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    const Player& craft = play.player();
    EXPECT_TRUE(play.world.save.new_game);
    EXPECT_EQ(play.world.save.spawn, "silica");
    EXPECT_TRUE(resting(craft));
    // Y grows downward, so up is negative. With the bench top at -60 and the craft's centre 30
    // above it, the landing is expected at y -90, give or take 1.
    EXPECT_NEAR(craft.pos.x, 0.0f, 1.0f);
    // On the bench top, not on the floor beside it.
    EXPECT_NEAR(craft.pos.y, -60.0f - 30.0f, 1.0f);
    EXPECT_LT(distance(*entity_position(*play.named("Silica")), craft.pos), 500.0f);
    // Without the anchors and before the last simulation the lab stays shut.
    EXPECT_NE(play.named("lab door"), nullptr);

    // Every later start sits on the same bench.
    LevelPlay again(alpha_phase_save(AlphaPhase::before_sims));
    EXPECT_FALSE(again.world.script.has_value());
    EXPECT_TRUE(resting(again.player()));
    EXPECT_NEAR(again.player().pos.x, 0.0f, 1.0f);
    // A craft loaded straight onto the bench sits at -91.5, which is 1.5 higher than one that has
    // dropped onto it (-90). With a tolerance of 1, the two checks are not interchangeable.
    EXPECT_NEAR(again.player().pos.y, -60.0f - 31.5f, 1.0f);
}

// Each case loads the Save of a return from a simulation, plays the script that starts by itself,
// checks the flags it raised, then rebuilds the level from that same Save to show that nothing
// starts a second time.
TEST(AlphaStory, ReturnsFromTheSimulationsPlaySilicasWordsOnce) {
    struct Case {
        AlphaPhase phase;
        DialogueScript script;
        std::vector<SaveFlag> raised;
    };
    const Case cases[] = {
        {AlphaPhase::back_from_box, DialogueScript::tutorial_1_end, {SaveFlag::tutorial_1_after}},
        {AlphaPhase::back_from_distance, DialogueScript::tutorial_2_end, {SaveFlag::tutorial_2_after}},
        {AlphaPhase::back_from_blockers, DialogueScript::tutorial_9_end,
         {SaveFlag::tutorial_9_after, SaveFlag::show_health, SaveFlag::show_jump_prompt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(alpha_phase_name(c.phase));
        Save save = alpha_phase_save(c.phase);
        // Both flags are lowered first because the phase's Save may already hold them. Only then
        // does finding them raised after tutorial_9_end prove that the script did it.
        save.show_health = save.show_jump_prompt = false;
        LevelPlay play(save);
        EXPECT_EQ(running_script(play.world), c.script);
        ASSERT_TRUE(finish_dialogue_with_speakers(play));
        for (SaveFlag f : c.raised) EXPECT_TRUE(bool_save_field(play.world.save, f)) << save_flag_name(f);
        play.steps(2);

        // The next return to the lab (a restart, another simulation) is quiet.
        replace_level(play.world);
        EXPECT_FALSE(play.world.script.has_value());
    }

    // The last of them opens the way out, for good.
    LevelPlay play(alpha_phase_save(AlphaPhase::back_from_blockers));
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    play.steps(2);
    // Checked twice on purpose: here the door has gone from the level being played, two frames
    // after the script's end, and after replace_level it must also be absent from a level built
    // afresh from the Save.
    EXPECT_EQ(play.named("lab door"), nullptr);
    replace_level(play.world);
    EXPECT_EQ(play.named("lab door"), nullptr);
}

// Loads each phase and compares before a single frame is stepped, so the expected sets describe
// what loading alone arms. Sets are compared whole: a hook too many fails just like one that is
// missing.
TEST(AlphaStory, EachPhaseArmsExactlyItsTalksAndTriggers) {
    struct Case {
        AlphaPhase phase;
        std::optional<DialogueScript> playing;
        Hooks armed;
    };
    const Hooks leaving_alpha{"talk: nickel", "talk: ferro", "talk: rubid", "checkpoint: factory",
                              "checkpoint: hall", "hall: enforcers", "hall: halt"};
    // One row for each value of AlphaPhase, written by hand and not tied to all_alpha_phases, so a
    // phase added to the enum needs its own row here. A hook can span phases: "escort: lost" stays
    // armed from escort through at_core to boss.
    const Case cases[] = {
        {AlphaPhase::new_game, DialogueScript::new_game, {}},
        {AlphaPhase::before_sims, std::nullopt, {}},
        {AlphaPhase::back_from_box, DialogueScript::tutorial_1_end, {}},
        {AlphaPhase::back_from_distance, DialogueScript::tutorial_2_end, {}},
        {AlphaPhase::mid_sims, std::nullopt, {}},
        {AlphaPhase::back_from_blockers, DialogueScript::tutorial_9_end, {}},
        {AlphaPhase::leaving, std::nullopt, leaving_alpha},
        // At the hall's checkpoint, its own checkpoint has just been taken.
        {AlphaPhase::hall_fight, std::nullopt, {"hall: enforcers"}},
        {AlphaPhase::hall_won, std::nullopt, {"launch floor"}},
        {AlphaPhase::escaping, std::nullopt, {"escape: outside"}},
        {AlphaPhase::returned, std::nullopt,
         {"talk: alpha_return_rubid", "return: hall enforcers", "return: hall correction"}},
        {AlphaPhase::return_fight, std::nullopt, {"return: hall enforcers"}},
        {AlphaPhase::return_won, std::nullopt, {"return: silica's lab"}},
        {AlphaPhase::escort, std::nullopt, {"escort: enforcers", "escort: lost", "escort: at the core"}},
        {AlphaPhase::at_core, std::nullopt, {"escort: lost", "core: overseer"}},
        {AlphaPhase::boss, std::nullopt, {"escort: lost", "core: overseer again"}},
        {AlphaPhase::ending, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(alpha_phase_name(c.phase));
        LevelPlay play(alpha_phase_save(c.phase));
        EXPECT_EQ(running_script(play.world), c.playing);
        EXPECT_EQ(armed_story_hooks(play.world), c.armed);
        // No phase starts with an enemy in the station: they come with the rooms.
        EXPECT_EQ(count_enemies(play.world), 0);
    }
}

// Doors and locks are named entities, so an open one is simply absent: named() gives null for it.
// The test compares the level as built from four Saves, without stepping any of them.
TEST(AlphaStory, TheStationChangesWithThePhase) {
    LevelPlay first(alpha_phase_save(AlphaPhase::leaving));
    EXPECT_NE(first.named("lab hatch"), nullptr);
    EXPECT_NE(first.named("hall door"), nullptr);
    EXPECT_NE(first.named("outer lock"), nullptr);
    // Orbitable decides whether the craft can take hold of her. It is off before the escape, on
    // for the return when she has to be carried, and off again once she is at the core's door.
    EXPECT_FALSE(kind_as<Npc>(*first.named("Silica")).orbitable);

    LevelPlay won(alpha_phase_save(AlphaPhase::hall_won));
    EXPECT_EQ(won.named("hall door"), nullptr);
    EXPECT_NE(won.named("outer lock"), nullptr) << "the lock opens only when the escape begins";

    LevelPlay back(alpha_phase_save(AlphaPhase::returned));
    EXPECT_EQ(back.named("lab hatch"), nullptr);
    EXPECT_NE(back.named("outer lock"), nullptr) << "no way back out into space";
    EXPECT_NE(back.named("core door"), nullptr);
    const Entity* silica = back.named("Silica");
    ASSERT_NE(silica, nullptr);
    EXPECT_TRUE(kind_as<Npc>(*silica).orbitable);
    EXPECT_FALSE(kind_as<Npc>(*silica).hologram);
    // The chaser belongs to the escape, where TheLaunchRailCarriesZurOutToBeta expects exactly
    // one. Coming back must not bring it in again.
    EXPECT_EQ(count_kind(back.world, EntityKind::Tag::chaser), 0);

    LevelPlay core(alpha_phase_save(AlphaPhase::at_core));
    EXPECT_EQ(core.named("core door"), nullptr);
    silica = core.named("Silica");
    ASSERT_NE(silica, nullptr);
    EXPECT_FALSE(kind_as<Npc>(*silica).orbitable) << "after a retry she stands by the door she was carried to";
    EXPECT_TRUE(silica->invincible);
    EXPECT_LT(distance(*entity_position(*silica), core.player().pos), 500.0f);
}

// Drives each talk through the same steps: wait in the zone, press Enter, play the talk, check
// where the craft was set down, then reload and try once more.
TEST(AlphaStory, TalkZonesStartTheirConversations) {
    struct Case {
        AlphaPhase phase;
        DialogueScript script;
        SaveFlag flag;
        const char* who;
        Vector2 in_zone;
        // The x of the two places where a talk may set the craft down, one on each side of the
        // speaker. For Nickel, 1420 and 1580 lie 80 either side of 1500; either one is accepted,
        // within 2 units.
        float landings[2];
    };
    // Rubid appears twice with the same landings but is approached from opposite sides: x 8000 is
    // west of both landings on the way out, 8420 is east of both on the way back.
    const Case cases[] = {
        {AlphaPhase::leaving, DialogueScript::nickel, SaveFlag::nickel, "Nickel", {1300, -300}, {1420, 1580}},
        {AlphaPhase::leaving, DialogueScript::ferro, SaveFlag::ferro, "Ferro", {3260, -300}, {3060, 3240}},
        {AlphaPhase::leaving, DialogueScript::rubid, SaveFlag::rubid, "Rubid", {8000, -600}, {8110, 8290}},
        {AlphaPhase::returned, DialogueScript::alpha_return_rubid, SaveFlag::alpha_return_rubid, "Rubid",
         {8420, -600}, {8110, 8290}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dialogue_script_name(c.script));
        LevelPlay play(alpha_phase_save(c.phase));
        // Put down without speed so that the craft is still inside the zone for the frame without
        // Enter and for the one after it. The first frame must pass quietly, otherwise the test
        // could not tell a talk from a trigger that fires on entry.
        fly_in(play, c.in_zone, {0, 0});
        play.step();
        EXPECT_FALSE(play.world.script.has_value()) << "nothing starts without Enter";
        play.press_enter();
        play.step();
        ASSERT_EQ(running_script(play.world), c.script);
        ASSERT_TRUE(finish_dialogue_with_speakers(play));
        EXPECT_TRUE(bool_save_field(play.world.save, c.flag));
        const Player& craft = play.player();
        EXPECT_TRUE(resting(craft));
        const float x = craft.pos.x;
        EXPECT_TRUE(std::fabs(x - c.landings[0]) < 2.0f || std::fabs(x - c.landings[1]) < 2.0f) << x;
        EXPECT_LT(distance(*entity_position(*play.named(c.who)), craft.pos), 200.0f);

        // Spoken once: a reload does not offer it again.
        replace_level(play.world);
        // The reload builds a new level, so the craft has to be placed in the zone again before
        // Enter can show that the talk is no longer on offer.
        fly_in(play, c.in_zone, {0, 0});
        play.press_enter();
        play.step();
        EXPECT_FALSE(play.world.script.has_value());
    }
}

TEST(AlphaStory, TheEnforcersHallCanBeCleared) {
    LevelPlay play(alpha_phase_save(AlphaPhase::leaving));
    // Swinging in through the hall's west door from the factory.
    fly_in(play, {5700, -560}, {560, 60});
    // Gives the hall up to 30 frames to notice the craft, and stops on the very frame a script
    // appears so that finish_dialogue_with_speakers sees it from its beginning.
    for (int i = 0; i < 30 && !play.world.script; ++i) play.step();
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    // The flag goes in by reference to the field in the Save, which the story raises while the
    // fight is being stepped. A copy, or a temporary, would stay false and the fight would run out
    // its 1800 frames.
    ASSERT_TRUE(fight_enforcers_hall(play, play.world.save.first_fight_end, 30 * 60));
    EXPECT_TRUE(play.world.save.first_fight_start);
    EXPECT_GT(play.player().health, 0);
    play.steps(2);
    EXPECT_EQ(play.named("hall door"), nullptr);
    EXPECT_EQ(play.world.save.spawn, "hall");
}

// The hall is empty on load and fills only when the craft flies in. With the opening words already
// spoken, the lasers and Enforcers must come without a script.
TEST(AlphaStory, RetryingTheHallBringsTheEnforcersBackWithoutTheirWords) {
    LevelPlay play(alpha_phase_save(AlphaPhase::hall_fight));
    EXPECT_EQ(count_enemies(play.world), 0);
    fly_in(play, {5880, -450}, {300, 0});
    play.steps(6);
    EXPECT_FALSE(play.world.script.has_value());
    EXPECT_EQ(count_kind(play.world, EntityKind::Tag::laser), 2);
    EXPECT_NE(play.named("Enforcer"), nullptr);
    // "hall: cleared" is not among the hooks this phase arms on load. It is looked for two frames
    // after the enemies have been seen, so the order here is enter, enemies present, hook armed.
    play.steps(2);
    EXPECT_EQ(armed_story_hooks(play.world).count("hall: cleared"), 1u);
}

// Follows the escape from the launch floor to the change of level: the opening script, the lock
// gone and the chaser present, a grab at the moving rail, then the ride until the script outside
// begins.
TEST(AlphaStory, TheLaunchRailCarriesZurOutToBeta) {
    LevelPlay play(alpha_phase_save(AlphaPhase::hall_won));
    // Arriving from Rubid's bay over the launch floor.
    fly_in(play, {8850, -600}, {150, 0});
    play.step();
    ASSERT_EQ(running_script(play.world), DialogueScript::escape_start);
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    play.steps(2);
    ASSERT_TRUE(play.world.save.escape_start);
    EXPECT_TRUE(resting(play.player()));
    EXPECT_EQ(play.world.save.spawn, "spaceport");
    EXPECT_EQ(play.named("outer lock"), nullptr);
    ASSERT_EQ(count_kind(play.world, EntityKind::Tag::chaser), 1);

    // Hop up and hold on to the rail until it has carried the craft out.
    play.keys.jump = true;
    play.steps(2);
    Entity* rail = nullptr;
    for (Entity& e : play.world.entities) {
        // An anchor with a parent is attached to another entity and moves with it, which is what
        // tells the rail from the fixed anchors. The nearest such anchor is chosen;
        // EveryRestingPlaceCanBeLeft uses the opposite test to leave these out.
        if (kind_tag(e) != EntityKind::Tag::anchor || !e.parent_id) continue;
        if (!rail || distance(*entity_position(e), play.player().pos) < distance(*entity_position(*rail), play.player().pos))
            rail = &e;
    }
    ASSERT_NE(rail, nullptr);
    play.point_at(*entity_position(*rail));
    play.press_left();

    const bool beta_shipped = std::filesystem::exists(shipped_levels_dir() / "beta.zon");
    bool outside = false;
    try {
        // At most 1200 frames. The loop ends on the frame escape_end starts, and any outcome
        // before that means the craft was lost on the way.
        for (int i = 0; i < 30 * 40 && !outside; ++i) {
            play.step();
            ASSERT_FALSE(play.world.outcome.has_value()) << "caught at frame " << i;
            outside = running_script(play.world) == DialogueScript::escape_end;
        }
        ASSERT_TRUE(outside);
        EXPECT_TRUE(play.player().in_space);
        ASSERT_TRUE(finish_dialogue_with_speakers(play));
    } catch (const Error& e) {
        // Until Beta is shipped the level change ends in its missing file.
        ASSERT_FALSE(beta_shipped) << e.what();
    }
    // These checks run whether the level change succeeded or threw. The flag, the level name and
    // the spawn point must therefore already be in the Save before loading the next level can
    // fail.
    EXPECT_TRUE(play.world.save.escape_end);
    EXPECT_EQ(play.world.save.level, "beta.zon");
    EXPECT_EQ(play.world.save.spawn, "entry");
}

// The spaceport is wider than the widest view: the camera is held toward the
// east wall, so the launch floor and the outer lock in that wall are on
// screen together.
TEST(AlphaStory, TheOuterLockIsInSightFromTheLaunchFloor) {
    LevelPlay play(alpha_phase_save(AlphaPhase::returned));
    // The view depends on where the craft is, so the test first makes sure that this phase really
    // loads at the launch floor.
    ASSERT_EQ(play.world.save.spawn, "spaceport");
    const Rectangle shown = shown_on_screen(play.world);
    EXPECT_TRUE(point_in_rect(shown, play.player().pos));
    const Entity* lock = play.named("outer lock");
    ASSERT_NE(lock, nullptr);
    const Wall& wall = kind_as<Wall>(*lock);
    // The lock is a straight wall from a to b. A rectangle holding both ends holds everything
    // between them, so two points are enough.
    EXPECT_TRUE(point_in_rect(shown, wall.a) && point_in_rect(shown, wall.b))
        << "the screen ends at x " << shown.x + shown.width;
}

TEST(AlphaStory, TheReturnHallCanBeCleared) {
    LevelPlay play(alpha_phase_save(AlphaPhase::returned));
    // Back through Rubid's bay into the hall's east door.
    fly_in(play, {7800, -560}, {-560, 60});
    for (int i = 0; i < 30 && !play.world.script; ++i) play.step();
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    ASSERT_TRUE(fight_enforcers_hall(play, play.world.save.alpha_return_first_fight_end, 30 * 90));
    EXPECT_TRUE(play.world.save.alpha_return_first_fight_start);
    EXPECT_GT(play.player().health, 0);
    play.steps(2);
    EXPECT_EQ(play.world.save.spawn, "hall");
}

// One grab and one release decide this test. The stages only move forward, from approach to
// carrying to waiting, and the loop ends when any script starts, which is the arrival at the core
// if all goes well.
TEST(AlphaStory, SilicaCanBeCarriedDownTheChuteToTheCore) {
    LevelPlay play(alpha_phase_save(AlphaPhase::return_won));
    // In through the lab door, high, heading for Silica beside her bench.
    fly_in(play, {720, -420}, {-450, -300});
    for (int i = 0; i < 30 && !play.world.script; ++i) play.step();
    ASSERT_EQ(running_script(play.world), DialogueScript::alpha_return_silica_start);
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    EXPECT_EQ(play.world.save.spawn, "silica");

    // The smallest input that wins: grab her on the way past, let go once
    // her course drops into the hatch, then hang on in the lab and let the
    // chute carry her; the Enforcers that wake in it hit her on the way.
    enum { approach, carrying, waiting } stage = approach;
    // The highest count seen on any frame is kept because the enemies are gone again by the time
    // the closing script starts; counting only at the end would give 0.
    int most_enemies = 0;
    for (int i = 0; i < 30 * 60 && !play.world.script; ++i) {
        most_enemies = std::max(most_enemies, count_enemies(play.world));
        resolve_player_anchor(play.world);
        // Looked up again on every frame, since she can be lost along the way; null here means
        // just that.
        Entity* silica = play.named("Silica");
        ASSERT_NE(silica, nullptr) << "lost at frame " << i;
        const Vector2 at = *entity_position(*silica);
        const Player& craft = play.player();
        // Grabs only when the craft flies west faster than 150 and is within 170 units of her. At
        // the entry speed of -450 the first condition already holds, so it is the distance that
        // sets the moment.
        if (stage == approach && craft.vel.x < -150.0f && distance(at, craft.pos) < 170.0f) {
            play.point_at(at);
            play.press_left();
            stage = carrying;
        } else if (stage == carrying) {
            // A forecast on a copy: her motion is run up to 60 frames ahead while the real Silica
            // stays where she is. The course is good once it enters x -800 to -500, y 0 to 300,
            // which lies below the lab's floor.
            Entity course = *silica;
            bool bound = false;
            for (int k = 0; k < 60 && !bound; ++k) {
                update_entity_motion(course, play.world);
                bound = point_in_rect({-800, 0, 300, 300}, *entity_position(course));
            }
            if (bound) {
                // The release gets a frame of its own before the next press, so that letting go of
                // her and taking hold above the lab are two separate inputs. That iteration
                // therefore advances two frames, this one and the step at the end of the loop.
                play.release_left();
                play.step();
                play.point_at({-600, -650});
                play.press_left();
                stage = waiting;
            }
        }
        play.step();
        ASSERT_FALSE(play.world.outcome.has_value());
    }
    // The loop also ends on a timeout or on some other script. Requiring the last stage, and then
    // the exact script, rules both out.
    ASSERT_EQ(stage, waiting);
    EXPECT_GE(most_enemies, 3) << "the chute's Enforcers woke when she dropped in";
    ASSERT_EQ(running_script(play.world), DialogueScript::alpha_return_silica_end);
    EXPECT_EQ(count_enemies(play.world), 0) << "the chute goes quiet while she talks";
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    EXPECT_TRUE(play.world.save.alpha_return_silica_end);
    const Entity* silica = play.named("Silica");
    ASSERT_NE(silica, nullptr);
    EXPECT_TRUE(kind_as<Npc>(*silica).grounded);
    EXPECT_FALSE(kind_as<Npc>(*silica).orbitable);
    EXPECT_NEAR(entity_position(*silica)->x, 1350.0f, 2.0f);
    play.steps(2);
    EXPECT_EQ(play.named("core door"), nullptr);
    EXPECT_EQ(play.world.save.spawn, "core");
    silica = play.named("Silica");
    // She is found again by name after the extra frames, and must still stand at x 1350: the
    // change that opens the core door and makes her invincible may not move her.
    ASSERT_NE(silica, nullptr);
    EXPECT_TRUE(silica->invincible) << "the fight in the core cannot end the story through her";
    EXPECT_NEAR(entity_position(*silica)->x, 1350.0f, 2.0f);
}

// Checks the whole way of losing her: the hit, her script, the defeat only once that script has
// ended, and a reload that leaves neither outcome nor script behind.
TEST(AlphaStory, LosingSilicaIsADefeatAndTheRetryStartsTheEscortOver) {
    LevelPlay play(alpha_phase_save(AlphaPhase::escort));
    // With one point of health left, the single hurt_entity below is enough to bring her down.
    kind_as<Npc>(*play.named("Silica")).health = 1;
    hurt_entity(*play.named("Silica"));
    play.steps(2);
    ASSERT_EQ(running_script(play.world), DialogueScript::silica_die);
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    ASSERT_EQ(play.world.outcome, Outcome::defeat);

    replace_level(play.world);
    // One frame is stepped before looking, so a loss carried over from the last attempt would have
    // the chance to show itself.
    play.step();
    EXPECT_FALSE(play.world.outcome.has_value());
    EXPECT_FALSE(play.world.script.has_value());
    const Entity* silica = play.named("Silica");
    ASSERT_NE(silica, nullptr);
    EXPECT_TRUE(kind_as<Npc>(*silica).orbitable);
    EXPECT_LT(distance(*entity_position(*silica), play.player().pos), 600.0f);
}

TEST(AlphaStory, OverseerAlphaCanBeBeatenAndTheStoryEndsAtTheBench) {
    LevelPlay play(alpha_phase_save(AlphaPhase::at_core));
    // From the door, into the core.
    fly_in(play, {1650, 1000}, {500, -100});
    // The second argument is where the pilot heads when it has nothing better to do. Setting
    // fling_ready replaces its usual rule of letting go when the drift ends in a red wall.
    EnforcerPilot pilot(play, {2300, 880});
    pilot.fling_ready = overseer_alpha_fling_ready;
    // The condition is asked again as the fight goes on and reads the Save through a reference to
    // play. Scripts that start on the way are played by fly_until itself, which is how alpha_start
    // gets raised. The limit is 5400 frames.
    ASSERT_TRUE(fly_until(play, pilot, [&] { return play.world.save.alpha_end; }, 30 * 180));
    EXPECT_TRUE(play.world.save.alpha_start);
    EXPECT_EQ(play.named("Overseer Alpha"), nullptr);

    // The ending plays through the reload at the bench to the credits.
    ASSERT_EQ(running_script(play.world), DialogueScript::alpha_end);
    // The ending is stepped by hand here, with Enter on every even frame, because the level is
    // reloaded in the middle of the script and the world has to be inspected just after that.
    for (int i = 0; i < 20000 && !play.world.finished; ++i) {
        if (play.world.script && running_script(play.world) != DialogueScript::alpha_end) break;
        if (i % 2 == 0) play.press_enter();
        play.step();
        ASSERT_FALSE(play.world.outcome.has_value());
        // The spawn point was "core" during the fight, so "silica" marks the reload as done. The
        // limit on the script's index keeps the check to its early steps, and it is repeated on
        // every frame in that window.
        if (play.world.save.spawn == "silica" && play.world.script && play.world.script->index < 10) {
            // Right after the reload: everyone it speaks for stands in view.
            const Rectangle view = shown_on_screen(play.world);
            for (const char* who : {"Nickel", "Ferro", "Rubid", "Silica"}) {
                const Entity* npc = play.named(who);
                ASSERT_NE(npc, nullptr) << who;
                EXPECT_TRUE(point_in_rect(view, *entity_position(*npc))) << who;
                EXPECT_FALSE(kind_as<Npc>(*npc).orbitable) << who;
            }
        }
    }
    // The loop can also stop because another script started or the frames ran out; only this flag
    // shows that the story reached its end.
    EXPECT_TRUE(play.world.finished);
    EXPECT_EQ(play.world.save.level, "alpha.zon");
    EXPECT_EQ(play.world.save.spawn, "silica");
    EXPECT_EQ(count_enemies(play.world), 0);
}

TEST(AlphaStory, RetryingTheCoreBringsOverseerAlphaBackWithoutItsWords) {
    LevelPlay play(alpha_phase_save(AlphaPhase::boss));
    EXPECT_EQ(play.named("Overseer Alpha"), nullptr);
    fly_in(play, {1650, 1000}, {400, 0});
    play.steps(8);
    EXPECT_FALSE(play.world.script.has_value());
    ASSERT_NE(play.named("Overseer Alpha"), nullptr);
    play.steps(2);
    EXPECT_EQ(armed_story_hooks(play.world).count("core: overseer down"), 1u);
    // Leaving and coming back in does not bring a second one.
    fly_in(play, {1650, 1000}, {400, 0});
    play.steps(8);
    int overseers = 0;
    for (const Entity& e : play.world.entities) overseers += !e.dead && kind_tag(e) == EntityKind::Tag::alpha;
    EXPECT_EQ(overseers, 1);
}

// A craft at rest can only hop straight up, so every place a player is set
// down (spawn points, talk landings, the fights' halts) keeps an anchor
// overhead with room for a slow climb round it, from whose top the craft
// drops away at speed.
TEST(AlphaStory, EveryRestingPlaceCanBeLeft) {
    struct Case {
        AlphaPhase phase;
        const char* spawn;
        std::optional<Vector2> landed;  // a talk landing instead of the spawn point
    };
    // A row without a landing tests the spawn point itself. In the others the spawn point is just
    // a place to load, and y is the floor's height: the craft is put 30 above it, so a floor at
    // -300 gives -330.
    const Case cases[] = {
        {AlphaPhase::mid_sims, "silica", std::nullopt},
        {AlphaPhase::leaving, "factory", std::nullopt},
        {AlphaPhase::leaving, "hall", std::nullopt},
        {AlphaPhase::returned, "spaceport", std::nullopt},
        {AlphaPhase::at_core, "core", std::nullopt},
        {AlphaPhase::leaving, "silica", Vector2{1420, 0}},   // by Nickel
        {AlphaPhase::leaving, "silica", Vector2{3240, 0}},   // by Ferro
        {AlphaPhase::leaving, "silica", Vector2{8110, -300}},  // by Rubid
        {AlphaPhase::leaving, "silica", Vector2{6060, -300}},  // halted in the hall
        {AlphaPhase::returned, "silica", Vector2{7540, -300}},  // halted on the way back
    };
    for (const Case& c : cases) {
        Save save = alpha_phase_save(c.phase);
        save.spawn = c.spawn;
        LevelPlay play(save);
        if (c.landed) {
            fly_in(play, {c.landed->x, c.landed->y - 30.0f}, {0, 0});
            // Being placed with no speed is not yet being at rest. A small positive rest_time
            // makes the craft count as set down, as it would be after a talk.
            play.player().rest_time = 1.0f / 30.0f;
        }
        const Vector2 start = play.player().pos;
        SCOPED_TRACE(testing::Message() << c.spawn << " at " << start.x << ", " << start.y);
        ASSERT_TRUE(resting(play.player()));
        const std::uint8_t health = play.player().health;

        play.keys.jump = true;
        play.steps(2);
        const Entity* overhead = nullptr;
        for (const Entity& e : play.world.entities) {
            // Only fixed anchors count, since one with a parent may move away during the climb.
            // Among those higher than the craft, which means a smaller y, the nearest is taken.
            if (e.dead || kind_tag(e) != EntityKind::Tag::anchor || e.parent_id) continue;
            const Vector2 p = *entity_position(e);
            if (p.y < start.y && (!overhead || distance(p, start) < distance(*entity_position(*overhead), start)))
                overhead = &e;
        }
        ASSERT_NE(overhead, nullptr);
        // Copied by value, because the climb below steps the world many times while this point is
        // still needed.
        const Vector2 pivot = *entity_position(*overhead);
        play.point_at(pivot);
        play.press_left();
        bool topped = false;
        for (int i = 0; i < 30 * 12 && !topped; ++i) {
            play.step();
            const Player& craft = play.player();
            // At the top the craft is above the anchor and moving almost level: its vertical speed
            // is under a fifth of the whole. At speed 400 that means less than 80. The comparison
            // is strict, so a craft hanging motionless does not pass.
            topped = craft.pos.y < pivot.y && std::fabs(craft.vel.y) < 0.2f * vec_length(craft.vel);
        }
        ASSERT_TRUE(topped) << "the climb never reaches the top of its circle";
        play.release_left();
        // Released at the top, the craft flies free for 45 frames. It must then be unhurt, over
        // 200 units away and faster than 300, so a hop that falls back to the same spot fails.
        play.steps(45);
        const Player& craft = play.player();
        EXPECT_FALSE(resting(craft));
        EXPECT_EQ(craft.health, health);
        EXPECT_GT(distance(craft.pos, start), 200.0f);
        EXPECT_GT(vec_length(craft.vel), 300.0f);
    }
}

// The way out and the way back can be flown: swinging from anchor to anchor
// through the corridor, the factory and the bay without a hit.
TEST(AlphaStory, TheStationCanBeCrossedBothWays) {
    {
        SCOPED_TRACE("from the bench to the hall");
        LevelPlay play(alpha_phase_save(AlphaPhase::leaving));
        // With both flags raised, these two talks are no longer on offer along the way. Rubid's
        // needs no such care because the route ends at x 5700, well short of him.
        play.world.save.nickel = play.world.save.ferro = true;  // flying past, not talking
        EXPECT_TRUE(fly_route(play,
                              {{300, -500}, {800, -300}, {1500, -500}, {2200, -500}, {2900, -500}, {3600, -700},
                               {4400, -950}, {5200, -700}, {5700, -400}},
                              30 * 120));
        EXPECT_EQ(play.player().health, 3);
        // The Save loaded here still has "checkpoint: hall" armed, so this spawn point shows that
        // the flight really crossed it.
        EXPECT_EQ(play.world.save.spawn, "hall");
    }
    {
        SCOPED_TRACE("from the hall back to the lab");
        LevelPlay play(alpha_phase_save(AlphaPhase::return_won));
        // The outward waypoints in reverse, without the last one inside the hall's door. Ending at
        // x 300 brings the craft into the lab, where the scene checked below starts; fly_route
        // plays it through.
        EXPECT_TRUE(fly_route(play,
                              {{5200, -700}, {4400, -950}, {3600, -700}, {2900, -500}, {2200, -500}, {1500, -500},
                               {800, -300}, {300, -500}},
                              30 * 120));
        EXPECT_EQ(play.player().health, 3);
        EXPECT_TRUE(play.world.save.alpha_return_silica_start) << "Silica's lab starts her scene";
    }
}
