#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "embedded_assets.hpp"
#include "shell/textures.hpp"

namespace {

// Every slot of the table is filled exactly once, from a picture that is built in.
TEST(TextureTable, LoadOrderFillsEverySlotOnceFromEmbeddedPictures) {
    const auto order = texture_load_order();
    ASSERT_EQ(order.size(), 31u);

    std::set<std::string> names;
    std::size_t characters = 0;
    const auto embedded = embedded_asset_names();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TextureSlot& slot = order[i];
        SCOPED_TRACE(std::string(slot.file_name));
        ASSERT_NE(slot.texture == nullptr, slot.character == nullptr);
        if (slot.character) ++characters;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(slot.texture && slot.texture == order[j].texture);
            EXPECT_FALSE(slot.character && slot.character == order[j].character);
        }
        names.emplace(slot.file_name);
        EXPECT_TRUE(std::find(embedded.begin(), embedded.end(), slot.file_name) != embedded.end());
    }
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(characters, 16u);

    // The craft comes first, the characters right after the first enemies.
    EXPECT_EQ(order[0].file_name, "player.png");
    EXPECT_EQ(order[4].file_name, "silica.png");
    EXPECT_EQ(order[19].file_name, "transmit_hub.png");
    EXPECT_EQ(order[30].file_name, "grace_tool.png");
}

}  // namespace
