/*
 * Checks where menu buttons lie, when one counts as chosen, and what the constant menus offer. The
 * layout functions turn a play area into button tops and rectangles, button_chosen decides for one
 * rectangle, and menu_choice turns the same kind of input into an option index. Mouse and keys are
 * hand-made values, so no window is needed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.hpp"
#include "shell/menu.hpp"
#include "shell/menu_screens.hpp"

namespace {

const Rectangle full_area{0, 0, 1500, 1000};

// The mouse sits outside the area and is not pressed, so only keys can choose. The query holds its
// own copy of the set and stays valid after this returns.
ButtonInput keys_down(std::set<std::int32_t> keys) {
    return {{-1, -1}, false, [keys](std::int32_t key) { return keys.count(key) > 0; }};
}

ButtonInput click_at(Vector2 at) { return {at, true, [](std::int32_t) { return false; }}; }

TEST(MenuLayout, ButtonsShareTheSpaceBelowTheTitleInEqualSlots) {
    // The top 200 pixels stay free, so three buttons share 800 and each slot is 266.667 high. A
    // button 50 high is centred in its slot: 200 + 133.333 - 25 = 308.333.
    EXPECT_NEAR(menu_step(full_area, 3), 266.667f, 1e-3f);
    const std::vector<float> tops = menu_button_tops(full_area, 3);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[0], 308.333f, 1e-3f);
    EXPECT_NEAR(tops[1], 575.0f, 1e-3f);
    EXPECT_NEAR(tops[2], 841.667f, 1e-3f);

    // The layout follows a shifted, scaled play area.
    const std::vector<float> one = menu_button_tops({100, 50, 750, 500}, 1);
    ASSERT_EQ(one.size(), 1u);
    // The 200 above the slots and the 25 of half a button do not scale with the area. The single
    // slot is 500 - 200 = 300 high, so its middle is 150 down.
    EXPECT_FLOAT_EQ(one[0], 50 + 200 + 150 - 25);
    EXPECT_TRUE(menu_button_tops(full_area, 0).empty());
}

TEST(MenuLayout, ButtonReachesOnePixelFurtherRightOfTheCentre) {
    const Rectangle r = menu_button_rect({750, 0, 1500, 1000}, 575);
    // The centre is 750 + 1500 / 2 = 1500. Of the width of 525, 262 lie left of it and 263 right.
    EXPECT_FLOAT_EQ(r.x, 1500 - 262);
    EXPECT_FLOAT_EQ(r.y, 575);
    EXPECT_FLOAT_EQ(r.width, 525);
    EXPECT_FLOAT_EQ(r.height, 50);
}

TEST(Button, ChosenByAClickOnItsEdgesOrByItsKey) {
    const Rectangle r{100, 200, 525, 50};
    struct Case {
        const char* what;
        ButtonInput input;
        bool chosen;
    };
    // The edges count as inside: x = 100 + 525 = 625 and y = 200 + 50 = 250 still choose, y = 251
    // does not. The last case passes no key query at all.
    const Case cases[] = {
        {"click inside", click_at({300, 220}), true},
        {"click on the top-left corner", click_at({100, 200}), true},
        {"click on the bottom-right corner", click_at({625, 250}), true},
        {"click one pixel left", click_at({99, 220}), false},
        {"click one pixel below", click_at({300, 251}), false},
        {"its key", keys_down({'1'}), true},
        {"another key", keys_down({'2'}), false},
        {"mouse inside but not pressed", {{300, 220}, false, nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(button_chosen(r, '1', c.input), c.chosen);
    }
    EXPECT_FALSE(button_chosen(r, std::nullopt, keys_down({'1'})));
}

TEST(Menu, LaterChosenOptionWinsAndDisabledOptionsAreInert) {
    const Menu& title = title_menu_items();
    const std::vector<float> tops = menu_button_tops(full_area, 3);
    // Clicking "(2) load" while pressing '1' in the same frame chooses "(2) load".
    ButtonInput both{{750, tops[1] + 25}, true, [](std::int32_t key) { return key == '1'; }};
    EXPECT_EQ(menu_choice(title, full_area, both), 1u);
    EXPECT_EQ(menu_choice(title, full_area, keys_down({'3'})), 2u);
    EXPECT_EQ(menu_choice(title, full_area, keys_down({'4'})), std::nullopt);

    Menu with_disabled = title;
    with_disabled.options[2].enabled = false;
    EXPECT_EQ(menu_choice(with_disabled, full_area, keys_down({'3'})), std::nullopt);
    EXPECT_EQ(menu_choice(with_disabled, full_area, click_at({750, tops[2] + 25})), std::nullopt);
    // Key '3' belongs to the later option, but a disabled option does not take the choice away
    // from '1'.
    EXPECT_EQ(menu_choice(with_disabled, full_area, keys_down({'1', '3'})), 0u);
}

// Every option of a constant menu: label, key, enabled, white fill.
void expect_options(const Menu& menu, const std::vector<std::pair<std::string, std::int32_t>>& want) {
    EXPECT_EQ(menu.title_color, WHITE);
    // Guards the indexing below. A failure returns from this helper only; the calling test goes
    // on.
    ASSERT_EQ(menu.options.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].first);
        EXPECT_EQ(menu.options[i].label, want[i].first);
        EXPECT_EQ(menu.options[i].key, want[i].second);
        EXPECT_TRUE(menu.options[i].enabled);
        EXPECT_EQ(menu.options[i].color, WHITE);
    }
}

TEST(MenuScreens, KeysAndLabels) {
    const Menu& title = title_menu_items();
    EXPECT_EQ(title.title, "Tethrane");
    expect_options(title, {{"(1) new", 49}, {"(2) load", 50}, {"(3) bonus levels", 51}});

    const Menu& bonus = bonus_menu_items();
    EXPECT_EQ(bonus.title, "bonus levels");
    expect_options(bonus, {{"(Escape) back", 256},
                           {"(1) control room (no abilities)", 49},
                           {"(2) orb flood (all abilities)", 50}});
    // The options' order is the order of the choices they lead to.
    EXPECT_EQ(menu_choice(title, full_area, keys_down({'2'})), static_cast<std::size_t>(TitleChoice::load_choice));
    // The back option takes index 0, so key '2' gives index 2 here but index 1 in the title menu.
    EXPECT_EQ(menu_choice(bonus, full_area, keys_down({'2'})), static_cast<std::size_t>(BonusChoice::orb_flood));
}

TEST(Credits, WrapWidthAndReturnButton) {
    EXPECT_EQ(credits_text.size(), 183u);
    EXPECT_FLOAT_EQ(credits_wrap_width(full_area), 864);
    EXPECT_FLOAT_EQ(credits_wrap_width({0, 0, 900, 600}), 792);
    const Rectangle button = credits_return_button_rect({10, 20, 1500, 1000});
    EXPECT_FLOAT_EQ(button.x, 10 + 750 - 262);
    EXPECT_FLOAT_EQ(button.y, 20 + 1000 - 150);
}

}  // namespace
