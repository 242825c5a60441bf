/*
 * Checks the list that pairs each picture file with the table member it fills. One pass over the
 * list tests each slot by itself and against the slots before it, while gathering file names and a
 * character count for the totals. The exact file order and a few pairings at the group edges are
 * compared last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "embedded_assets.hpp"
#include "draw/textures.hpp"

namespace {

// Every slot of the table is filled exactly once, from a picture that is built in.
TEST(TextureTable, LoadOrderFillsEverySlotOnceFromEmbeddedPictures) {
    const auto order = texture_load_order();
    // Stops the test on a wrong size, since the checks at the end index up to order[30].
    ASSERT_EQ(order.size(), 31u);

    std::set<std::string> names;
    std::size_t characters = 0;
    const auto embedded = embedded_asset_names();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TextureSlot& slot = order[i];
        SCOPED_TRACE(std::string(slot.file_name));
        // Exactly one of the two member pointers is set, so a slot fills either a plain texture or
        // a character sprite.
        ASSERT_NE(slot.texture == nullptr, slot.character == nullptr);
        if (slot.character) ++characters;
        for (std::size_t j = 0; j < i; ++j) {
            // The null test matters: slots 4 and 5 are both characters, so their texture pointers
            // are both null and would compare equal.
            EXPECT_FALSE(slot.texture && slot.texture == order[j].texture);
            EXPECT_FALSE(slot.character && slot.character == order[j].character);
        }
        names.emplace(slot.file_name);
        EXPECT_TRUE(std::find(embedded.begin(), embedded.end(), slot.file_name) != embedded.end());
    }
    // The set drops repeats, so a file name used twice would leave fewer than 31.
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(characters, 16u);

    // The craft and the first enemies, the sixteen characters, then the rest.
    const std::vector<std::string> expected{
        "player.png",         "laser.png",         "bomber.png",      "spinner.png",
        "silica.png",         "nickel.png",        "ferro.png",       "rubid.png",
        "speaker.png",        "grace.png",         "cobalt.png",      "neon.png",
        "gen.png",            "lith.png",          "mercury.png",     "zinc.png",
        "thori.png",          "titan.png",         "velocity_battery.png", "transmit_hub.png",
        "asteroid.png",       "launch_pad.png",    "chaser_body.png", "chaser_arm.png",
        "beta.png",           "gamma.png",         "electro_orb.png", "repair_station.png",
        "alpha.png",          "anchor.png",        "grace_tool.png"};
    std::vector<std::string> loaded;
    for (const TextureSlot& slot : order) loaded.emplace_back(slot.file_name);
    EXPECT_EQ(loaded, expected);
    // Each picture lands in the slot named after it.
    EXPECT_EQ(order[0].texture, &TextureTable::player);
    // Characters take indexes 4 to 19, sixteen in all, so these two lines and the next pin both
    // ends of that run.
    EXPECT_EQ(order[4].character, &CharacterSprites::silica);
    EXPECT_EQ(order[19].character, &CharacterSprites::transmit_hub);
    EXPECT_EQ(order[20].texture, &TextureTable::asteroid);
    EXPECT_EQ(order[30].texture, &TextureTable::grace_tool);
}

}  // namespace
