/*
 * Builds lists of saves and checks the load menu made from them and what a choice in it yields.
 * Option 0 is the way back, so option i + 1 stands for saves[i] in both functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/load_screen.hpp"

namespace {

std::vector<Save> saves_started_at(std::int64_t first, std::size_t count) {
    std::vector<Save> saves(count);
    for (std::size_t i = 0; i < count; ++i) saves[i].playthrough_start = first + static_cast<std::int64_t>(i);
    return saves;
}

TEST(LoadScreen, OffersTheFirstElevenSavesOnTheirKeys) {
    // The thirteen saves start at -2 to 10; the last two get no option, and the back option brings
    // the count to 12.
    const Menu menu = load_menu_items(saves_started_at(-2, 13));
    EXPECT_EQ(menu.title, "load");
    ASSERT_EQ(menu.options.size(), 12u);
    EXPECT_EQ(menu.options[0].label, "(Escape) back");
    EXPECT_EQ(menu.options[0].key, 256);
    const char* labels[] = {"(1) -2", "(2) -1", "(3) 0", "(4) 1", "(5) 2", "(6) 3",
                            "(7) 4",  "(8) 5",  "(9) 6", "(0) 7", "(-) 8"};
    const int keys[] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 45};
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(menu.options[i + 1].label, labels[i]);
        EXPECT_EQ(menu.options[i + 1].key, keys[i]);
        EXPECT_TRUE(menu.options[i + 1].enabled);
    }
    EXPECT_EQ(load_menu_items({}).options.size(), 1u);
    std::vector<Save> extreme = saves_started_at(std::numeric_limits<std::int64_t>::min(), 1);
    // The smallest 64-bit value has no positive counterpart, so its label cannot be made by
    // negating it first.
    EXPECT_EQ(load_menu_items(extreme).options[1].label, "(1) -9223372036854775808");
}

TEST(LoadScreen, ChoosingASaveHandsOutAnIndependentCopy) {
    std::vector<Save> saves = saves_started_at(10, 3);
    saves[1].level = "beta.zon";
    // No choice yet is an empty result, distinct from choosing to go back.
    EXPECT_FALSE(load_menu_result(saves, std::nullopt));
    EXPECT_TRUE(std::holds_alternative<SaveChoiceBack>(*load_menu_result(saves, 0)));
    std::optional<SaveChoice> choice = load_menu_result(saves, 2);
    saves.clear();  // the list is released before the World starts
    ASSERT_TRUE(choice && std::holds_alternative<SaveChoicePlay>(*choice));
    EXPECT_EQ(std::get<SaveChoicePlay>(*choice).save.playthrough_start, 11);
    EXPECT_EQ(std::get<SaveChoicePlay>(*choice).save.level, "beta.zon");
}

}  // namespace
