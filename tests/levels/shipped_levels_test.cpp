// Every level file the game ships reads without a problem and starts a World.
#include <gtest/gtest.h>

#include "level_play.hpp"

TEST(ShippedLevels, EveryFileStartsAWorld) {
    for (const std::string& name : shipped_level_names()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW({ LevelPlay play(story_save(name, "")); });
    }
}
