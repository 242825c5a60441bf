/*
 * Runs the pause, simulation, victory and defeat menus as pairs of functions: one builds the
 * options from the World, the other applies the chosen index to it. The order of the options in
 * the first must therefore match the indices the second handles. pause_overlay picks the screen
 * from world.pause, so setting that field moves between screens and resetting it closes the
 * overlay. MenuIO sits between building and applying, which lets drawing and input be replaced
 * without touching the rules.
 */
#include "shell/pause_menus.hpp"

#include <cstdio>
#include <string>

#include "draw/history_screen.hpp"
#include "draw/play_area.hpp"
#include "core/error.hpp"
#include "platform/keys.hpp"
#include "world/world.hpp"

// The order carries meaning: a row's position plus one is its menu index, and the rows that may be
// left out must stay last. Rows two to nine are each enabled by the flag that marks the row before
// them completed, so they open one after another. A null enabled_by leaves a row open from the
// start.
const std::array<Simulation, 11> simulations{{
    {"(1) box", '1', nullptr, &Save::tutorial_1, "tutorial/1-box.zon"},
    {"(2) control distance", '2', &Save::tutorial_1, &Save::tutorial_2_passed,
     "tutorial/2-control-distance.zon"},
    {"(3) control direction", '3', &Save::tutorial_2_passed, &Save::tutorial_3_passed,
     "tutorial/3-control-direction.zon"},
    {"(4) move straight", '4', &Save::tutorial_3_passed, &Save::tutorial_4_passed,
     "tutorial/4-move-straight.zon"},
    {"(5) build speed", '5', &Save::tutorial_4_passed, &Save::tutorial_5_passed,
     "tutorial/5-build-speed.zon"},
    {"(6) relative motion", '6', &Save::tutorial_5_passed, &Save::tutorial_6,
     "tutorial/6-relative-motion.zon"},
    {"(7) dodge", '7', &Save::tutorial_6, &Save::tutorial_7_passed, "tutorial/7-dodge.zon"},
    {"(8) attack", '8', &Save::tutorial_7_passed, &Save::tutorial_8_passed, "tutorial/8-attack.zon"},
    {"(9) orbit blockers, velocity normalizers", '9', &Save::tutorial_8_passed, &Save::tutorial_9,
     "tutorial/9-orbit-blocker.zon"},
    {"(0) control distance", '0', nullptr, &Save::sim_10, "tutorial/10-control-distance.zon"},
    {"(-) spiral", '-', nullptr, &Save::sim_11, "tutorial/11-spiral.zon"},
}};

namespace {

constexpr std::size_t ALWAYS_LISTED_SIMULATIONS = 9;
constexpr float SPEED_FACTOR = 1.2f;

// These are the indices of the options in the order pause_menu_items pushes them; a new option
// needs its place in both.
enum PauseOption : std::size_t { back, simulations_or_end, history, slower, faster, quit };

std::string speed_label(std::string_view prefix, float speed) {
    char buffer[100];
    // A string_view need not end in a null character, so its length is passed as the precision. A
    // speed of 1.2 ends the label in "1.20)".
    std::snprintf(buffer, sizeof buffer, "%.*s%.2f)", static_cast<int>(prefix.size()), prefix.data(),
                  static_cast<double>(speed));
    return buffer;
}

// Enough presses would take the speed to 0 or to infinity, from where no
// press brings it back and the game stands still for good; such a press
// leaves the speed as it is. The load screen holds saves to the same rule.
void change_speed(World& world, float changed) {
    if (is_playable_speed(changed)) world.save.speed = changed;
    world.save_dirty = true;
}

std::size_t listed_simulations(const Save& save) {
    return save.gen_after_sleep ? simulations.size() : ALWAYS_LISTED_SIMULATIONS;
}

}  // namespace

Menu pause_menu_items(const World& world) {
    const bool in_simulation = world.simulation.has_value();
    Menu menu{"paused", {}, WHITE};
    menu.options.push_back(escape_back_option());
    // While the World has a script this option is disabled, since both of its meanings replace the
    // level. apply_pause_menu_choice does not test for a script again, so the rule rests on this
    // flag.
    menu.options.push_back({in_simulation ? "(1) end simulation" : "(1) simulations", '1',
                            !world.script.has_value(), WHITE});
    menu.options.push_back({"(2) dialogue history", '2', true, WHITE});
    menu.options.push_back(
        {speed_label("(3) decrease game speed (current: ", world.save.speed), '3', true, WHITE});
    menu.options.push_back(
        {speed_label("(4) increase game speed (current: ", world.save.speed), '4', true, WHITE});
    menu.options.push_back({"(Backspace) quit game", platform::KEY_BACKSPACE, true, WHITE});
    return menu;
}

bool apply_pause_menu_choice(World& world, std::size_t option) {
    switch (option) {
        case back:
            world.pause.reset();
            return false;
        case simulations_or_end:
            if (world.simulation) {
                // Passing nullopt instead of a level name is how the menus here leave a
                // simulation.
                replace_level_named(world, std::nullopt);
                world.pause.reset();
            } else {
                world.pause = PauseScreen::simulations;
            }
            return false;
        case history:
            world.pause = PauseScreen::history;
            return false;
        case slower:
            // Slower divides by the factor that faster multiplies by, so one press of each cancels
            // out but for rounding: 1.00 goes to 0.83 and back to 1.00.
            change_speed(world, world.save.speed / SPEED_FACTOR);
            return false;
        case faster:
            change_speed(world, world.save.speed * SPEED_FACTOR);
            return false;
        case quit:
            return true;
    }
    panic("pause menu option out of range");
}

Menu simulations_menu_items(const World& world) {
    const Save& save = world.save;
    Menu menu{"simulations", {}, WHITE};
    menu.options.push_back(escape_back_option());
    for (std::size_t i = 0; i < listed_simulations(save); ++i) {
        const Simulation& sim = simulations[i];
        // The null test must come first, because reading the save through a null member pointer is
        // undefined. The next line needs no such test, as every row has a completed_by.
        const bool enabled = sim.enabled_by == nullptr || save.*sim.enabled_by;
        const Color color = save.*sim.completed_by ? GREEN : WHITE;
        menu.options.push_back({std::string(sim.label), sim.key, enabled, color});
    }
    return menu;
}

void apply_simulations_choice(World& world, std::size_t option) {
    if (option == 0) {
        world.pause = PauseScreen::menu;
        return;
    }
    // Index 0 is back, so the rows run from 1 up to and including the listed count. With nine
    // listed, option 9 opens simulations[8] and option 10 panics, even though the table holds
    // further rows.
    if (option > listed_simulations(world.save)) panic("simulation option out of range");
    world.pause.reset();
    replace_level_named(world, std::string(simulations[option - 1].level));
}

const Menu& victory_menu_items() {
    // One shared table is enough because nothing in this menu depends on the World, unlike the
    // defeat menu.
    static const Menu menu{"victory!", {{"(1) exit", '1', true, WHITE}}, GREEN};
    return menu;
}

void apply_victory_choice(World& world, std::size_t option) {
    if (option != 0) panic("victory option out of range");
    if (world.simulation) {
        replace_level_named(world, std::nullopt);
    } else {
        // Outside a simulation the level is not replaced here; the flag only records that the
        // player wants to go back to the bonus levels.
        world.back_to_bonus = true;
    }
}

Menu defeat_menu_items(const World& world) {
    Menu menu{"defeat!", {{"(1) retry", '1', true, WHITE}}, RED};
    // Exit is added last so that retry keeps index 0 with or without it.
    if (world.simulation) menu.options.push_back({"(2) exit", '2', true, WHITE});
    return menu;
}

void apply_defeat_choice(World& world, std::size_t option) {
    switch (option) {
        case 0:
            replace_level(world);
            return;
        case 1:
            // Index 1 is on offer only inside a simulation, so there is one to leave.
            replace_level_named(world, std::nullopt);
            return;
    }
    panic("defeat option out of range");
}

bool pause_overlay(World& world, const MenuIO& io) {
    // The switch below reads the optional, which is undefined when it is empty, so callers must
    // check world.pause first.
    if (!world.pause) panic("pause overlay without a pause screen");
    switch (*world.pause) {
        case PauseScreen::menu: {
            const std::optional<std::size_t> chosen = io.show_menu(pause_menu_items(world));
            // A frame without a choice ends at the left operand, before the empty optional is
            // read. Only the quit option makes the right one true.
            return chosen && apply_pause_menu_choice(world, *chosen);
        }
        case PauseScreen::simulations: {
            const std::optional<std::size_t> chosen = io.show_menu(simulations_menu_items(world));
            if (chosen) apply_simulations_choice(world, *chosen);
            return false;
        }
        case PauseScreen::history:
            // Back leads to the pause menu and not to the game, so world.pause is set here and not
            // reset.
            if (io.show_history(world)) world.pause = PauseScreen::menu;
            return false;
    }
    panic("switch on corrupt value");
}

void victory_menu(World& world, const MenuIO& io) {
    const std::optional<std::size_t> chosen = io.show_menu(victory_menu_items());
    if (chosen) apply_victory_choice(world, *chosen);
}

void defeat_menu(World& world, const MenuIO& io) {
    const std::optional<std::size_t> chosen = io.show_menu(defeat_menu_items(world));
    if (chosen) apply_defeat_choice(world, *chosen);
}

bool dialogue_history_screen(const World& world) {
    draw_menu_title("dialogue history", WHITE);
    // The answer is kept until the entries are drawn, so the frame in which back is chosen is
    // still drawn whole.
    const bool back_chosen = draw_menu_option(escape_back_option(), rect_bottom(play_area()) - 100.0f);
    draw_dialogue_history_entries(world.dialogue_history);
    return back_chosen;
}

MenuIO window_menu_io() {
    return {[](const Menu& menu) { return draw_menu(menu); }, dialogue_history_screen};
}
