/*
 * Drives the pause, simulation, outcome and history menus through a World without a window. Some
 * tests build a menu from the World and compare its options; others play frames, where an option
 * index chosen in the fixture changes the pause screen, the level or the outcome. Which level is
 * loaded shows in the coin found by name. The last test needs no World and checks the history
 * layout with a made-up text measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/history_screen.hpp"
#include "game_world_fixture.hpp"
#include "shell/pause_menus.hpp"
#include "world/script_runner.hpp"

namespace {

std::vector<std::string> labels(const Menu& menu) {
    std::vector<std::string> out;
    for (const auto& o : menu.options) out.push_back(o.label);
    return out;
}

// Collected in option order, so one comparison covers the whole menu and its size.
std::vector<bool> enabled(const Menu& menu) {
    std::vector<bool> out;
    for (const auto& o : menu.options) out.push_back(o.enabled);
    return out;
}

// A story level and the first simulation, each with a coin named after it.
std::map<std::string, std::string> story_and_box() {
    // Both levels have a spawn point named "start", the one story_save asks for, and "story" is
    // the level that save names.
    return {{"story", level_text({START, named_coin("story coin")})},
            {"tutorial/1-box.zon", level_text({START, named_coin("box coin")})}};
}

// The steps live until the program ends, so a script started from them may refer to them for as
// long as it runs.
const std::vector<ScriptStep>& waiting_line() {
    static const std::vector<ScriptStep> steps{script_step::Line{DialogueLine{"Zur", std::nullopt, "..."}}};
    return steps;
}

TEST(PauseMenu, OptionsFollowTheWorld) {
    GameFixture game(story_and_box());
    game.world.save.speed = 1.2f;
    Menu menu = pause_menu_items(game.world);
    EXPECT_EQ(menu.title, "paused");
    EXPECT_EQ(labels(menu), (std::vector<std::string>{
                                "(Escape) back", "(1) simulations", "(2) dialogue history",
                                "(3) decrease game speed (current: 1.20)",
                                "(4) increase game speed (current: 1.20)", "(Backspace) quit game"}));
    std::vector<std::int32_t> keys;
    for (const auto& o : menu.options) keys.push_back(o.key);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{256, 49, 50, 51, 52, 259}));
    EXPECT_EQ(enabled(menu), std::vector<bool>(6, true));

    // The simulations wait while someone is talking; the rest still works.
    start_script(game.world, waiting_line());
    // Only index 1, the simulations option, changes while the script is present.
    EXPECT_EQ(enabled(pause_menu_items(game.world)),
              (std::vector<bool>{true, false, true, true, true, true}));
    game.world.script.reset();

    // Setting the field is enough to change the label; no level is loaded here.
    game.world.simulation = "tutorial/1-box.zon";
    EXPECT_EQ(pause_menu_items(game.world).options[1].label, "(1) end simulation");
}

TEST(PauseMenu, SpeedStepsAreReversibleAndMarkTheSave) {
    GameFixture game(story_and_box());
    // Option 3 divides the speed by 1.2 and option 4 multiplies it by 1.2. From 1.0 that gives
    // 0.8333, shown as 0.83, and then about 1.0 again, compared with a tolerance because both
    // steps round.
    apply_pause_menu_choice(game.world, 3);
    EXPECT_EQ(game.world.save.speed, 1.0f / 1.2f);
    EXPECT_TRUE(game.world.save_dirty);
    EXPECT_EQ(pause_menu_items(game.world).options[3].label, "(3) decrease game speed (current: 0.83)");
    apply_pause_menu_choice(game.world, 4);
    EXPECT_FLOAT_EQ(game.world.save.speed, 1.0f);

    // A step to 0 (through the subnormals) or to infinity could never be
    // undone; it is refused and the speed stays.
    for (auto [speed, option] : {std::pair{1.2e-38f, 3u}, std::pair{3.0e38f, 4u}}) {
        // 1.2e-38 / 1.2 is about 1.0e-38, below the smallest normal float of about 1.18e-38.
        // 3.0e38 * 1.2 is 3.6e38, above the largest of about 3.4e38.
        game.world.save.speed = speed;
        apply_pause_menu_choice(game.world, option);
        EXPECT_EQ(game.world.save.speed, speed);
    }
}

TEST(PauseMenu, SimulationsUnlockWithTheStory) {
    GameFixture game(story_and_box());
    Menu menu = simulations_menu_items(game.world);
    EXPECT_EQ(menu.title, "simulations");
    ASSERT_EQ(menu.options.size(), 10u);
    // With a new save only the back option and the first simulation can be chosen.
    EXPECT_EQ(enabled(menu), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(menu.options[9].label, "(9) orbit blockers, velocity normalizers");
    EXPECT_EQ(menu.options[9].key, '9');

    // Together these flags enable option 2 and add options 10 and 11. Options 1 and 11 turn green,
    // while 2 and 10 are enabled without being green.
    game.world.save.tutorial_1 = true;
    game.world.save.gen_after_sleep = true;
    game.world.save.sim_11 = true;
    menu = simulations_menu_items(game.world);
    ASSERT_EQ(menu.options.size(), 12u);
    EXPECT_EQ(enabled(menu), (std::vector<bool>{true, true, true, false, false, false, false, false, false, false, true, true}));
    EXPECT_EQ(labels(menu)[10], "(0) control distance");
    EXPECT_EQ(menu.options[11].key, '-');
    std::vector<bool> green;
    for (const auto& o : menu.options) green.push_back(o.color == GREEN);
    EXPECT_EQ(green, (std::vector<bool>{false, true, false, false, false, false, false, false, false, false, false, true}));
}

TEST(PauseMenu, PauseScreensMoveAsChosen) {
    GameFixture game(story_and_box());
    // This frame only opens the pause; the menu is first shown, and can first take a choice, in
    // the next one.
    game.press_escape();
    game.choose(1);
    EXPECT_EQ(game.world.pause, PauseScreen::simulations);
    game.choose(0);
    EXPECT_EQ(game.world.pause, PauseScreen::menu);
    game.choose(2);
    EXPECT_EQ(game.world.pause, PauseScreen::history);
    game.frame();
    EXPECT_EQ(game.world.pause, PauseScreen::history);
    // The fixture clears this flag when it is read, so it leaves the history once.
    game.history_back = true;
    game.frame();
    EXPECT_EQ(game.world.pause, PauseScreen::menu);

    // Into the first simulation and out again.
    game.choose(1);
    // The same index means something else on each screen: the first 1 opened the list, this one
    // starts its first simulation, and the 1 after the next Escape ends it.
    game.choose(1);
    EXPECT_FALSE(game.world.pause);
    EXPECT_EQ(game.world.simulation, "tutorial/1-box.zon");
    EXPECT_TRUE(game.has_entity("box coin"));
    EXPECT_FALSE(game.has_entity("story coin"));
    game.press_escape();
    game.choose(1);
    EXPECT_FALSE(game.world.pause);
    EXPECT_FALSE(game.world.simulation);
    EXPECT_TRUE(game.has_entity("story coin"));

    game.press_escape();
    // Option 5 quits, which the frame reports by returning true.
    EXPECT_TRUE(game.choose(5));
    // One title for each frame that showed a menu. The three frames in which Escape opened the
    // pause add nothing.
    EXPECT_EQ(game.menus_shown,
              (std::vector<std::string>{"paused", "simulations", "paused", "dialogue history",
                                        "dialogue history", "paused", "simulations", "paused", "paused"}));
}

TEST(OutcomeMenus, VictoryLeavesASimulationOrTheLevel) {
    GameFixture game(story_and_box());
    // Enters the simulation without the menus. The first victory then returns to the story level,
    // and the second, won outside a simulation, sets back_to_bonus.
    replace_level_named(game.world, "tutorial/1-box.zon");
    game.world.outcome = Outcome::victory;
    EXPECT_FALSE(game.choose(0));
    EXPECT_EQ(game.last_menu.title, "victory!");
    EXPECT_EQ(game.last_menu.title_color, GREEN);
    EXPECT_FALSE(game.world.outcome);
    EXPECT_FALSE(game.world.simulation);
    EXPECT_TRUE(game.has_entity("story coin"));

    game.world.outcome = Outcome::victory;
    EXPECT_FALSE(game.choose(0));
    EXPECT_TRUE(game.world.back_to_bonus);
    // The frame that took the choice returned false; the flag it set makes the next frame ask to
    // leave.
    EXPECT_TRUE(game.frame());
}

TEST(OutcomeMenus, DefeatRetriesOrExitsTheSimulation) {
    GameFixture game(story_and_box());
    EXPECT_EQ(labels(defeat_menu_items(game.world)), std::vector<std::string>{"(1) retry"});

    replace_level_named(game.world, "tutorial/1-box.zon");
    const Menu menu = defeat_menu_items(game.world);
    EXPECT_EQ(menu.title, "defeat!");
    EXPECT_EQ(menu.title_color, RED);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"(1) retry", "(2) exit"}));

    // The id is copied as a number because the retry replaces this entity. A higher id afterwards
    // shows that the coin was built anew and not kept.
    const std::uint16_t old_id = find_entity_by_name(game.world, "box coin")->id;
    game.world.outcome = Outcome::defeat;
    // Retry must refill the health, so it starts from zero here.
    game.world.player.health = 0;
    game.choose(0);
    EXPECT_FALSE(game.world.outcome);
    EXPECT_EQ(game.world.player.health, game.world.save.max_health);
    EXPECT_EQ(game.world.simulation, "tutorial/1-box.zon");
    EXPECT_GT(find_entity_by_name(game.world, "box coin")->id, old_id);

    game.world.outcome = Outcome::defeat;
    game.choose(1);
    EXPECT_FALSE(game.world.outcome);
    EXPECT_FALSE(game.world.simulation);
    EXPECT_TRUE(game.has_entity("story coin"));
}

TEST(OutcomeMenus, UnreadableSimulationIsAnError) {
    GameFixture game({{"story", level_text({START})}});
    game.press_escape();
    game.choose(1);
    // The fixture has no text for the simulation's level, so its reader throws. The error must
    // come out of the frame; opening the list one step earlier does not throw.
    EXPECT_THROW(game.choose(1), Error);
}

TEST(DialogueHistory, NewestAtTheBottomUntilOneDoesNotFit) {
    // Ten pixels a byte, 24 a line: a 1500x1000 play area wraps at 1212.
    const auto measure = [](std::string_view s) {
        float widest = 0, width = 0, lines = 1;
        for (char c : s) {
            if (c == '\n') {
                ++lines;
                width = 0;
            } else {
                width += 10;
            }
            // Taken after each character, so the widest line counts and not the last one.
            widest = std::max(widest, width);
        }
        return Vector2{widest, 24 * lines};
    };
    const Rectangle pa{0, 0, 1500, 1000};
    std::string tall;
    // Two words and the space between them are 101 bytes, 1010 pixels, within 1212; a third word
    // would make 1520.
    for (int i = 0; i < 6; ++i) tall += std::string(50, 'x') + " ";  // two words a line: three lines
    const std::deque<HistoryEntry> history{{"Old", "short"}, {"Zur", tall}, {"", "..."}, {"Ada", "hi"}};

    std::vector<HistoryRow> rows = layout_dialogue_history(history, pa, measure);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Ada");
    // Rows are placed upwards from 150 above the bottom edge, each taking its text height plus 12.
    // One line takes 24 + 12 = 36, the three-line entry 72 + 12 = 84.
    EXPECT_EQ(rows[0].y, 1000 - 150 - 36);
    EXPECT_EQ(rows[1].name, "");
    EXPECT_EQ(rows[1].text, "...");
    EXPECT_EQ(rows[1].y, 1000 - 150 - 72);
    // A line break replaces a space, so the length stays the same.
    EXPECT_EQ(rows[2].text.size(), tall.size());  // wrapped in place
    EXPECT_EQ(rows[2].y, 1000 - 150 - 72 - 84);
    EXPECT_EQ(rows[3].name, "Old");

    // 120 pixels for the list: the tall entry no longer fits, and the short
    // one above it, which would, is not shown either.
    rows = layout_dialogue_history(history, {0, 0, 1500, 470}, measure);
    // The two newest rows use 72 of the 120 pixels. The tall one needs 84 of the remaining 48 and
    // ends the list, although "short" would need only 36.
    EXPECT_EQ(rows.size(), 2u);

    // Only an edited save can hold a text this long; it is cut.
    rows = layout_dialogue_history({{"Zur", std::string(5000, 'y')}}, pa, measure);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text.size(), 1023u);
}

}  // namespace
