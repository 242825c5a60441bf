/*
 * Checks the starting Save that bonus_level_save builds for each of two bonus levels. Each test
 * compares the plain fields directly and passes the names of the flags it expects to
 * expect_only_flags.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levelfile/save_flag.hpp"
#include "shell/menu_screens.hpp"

namespace {

// Every boolean field of the Save, checked against the ones that must be set.
void expect_only_flags(const Save& save, const std::set<std::string>& set) {
    // Goes through the whole flag table, so a flag that is on without being listed fails just like
    // a listed one that is off.
    for (const SaveFlagName& flag : save_flag_names) {
        SCOPED_TRACE(std::string(flag.name));
        EXPECT_EQ(bool_save_field(save, flag.flag), set.count(std::string(flag.name)) > 0);
    }
}

TEST(BonusLevels, ControlRoomHasNoAbilities) {
    const Save save = bonus_level_save(BonusChoice::control_room);
    EXPECT_EQ(save.playthrough_start, 0);
    EXPECT_EQ(save.level, "control-room.zon");
    EXPECT_EQ(save.spawn, "");
    EXPECT_EQ(save.speed, 1.0f);
    // The Save default is 3, so this level has to lower it explicitly.
    EXPECT_EQ(save.max_health, 1);
    EXPECT_TRUE(save.dialogue_history.empty());
    expect_only_flags(save, {"show_anchors", "show_trajectory_preview"});
}

TEST(BonusLevels, OrbFloodHasAllAbilities) {
    const Save save = bonus_level_save(BonusChoice::orb_flood);
    EXPECT_EQ(save.playthrough_start, 0);
    EXPECT_EQ(save.level, "orb-flood.zon");
    EXPECT_EQ(save.spawn, "");
    EXPECT_EQ(save.speed, 1.0f);
    EXPECT_EQ(save.max_health, 3);
    EXPECT_TRUE(save.dialogue_history.empty());
    expect_only_flags(save, {"show_anchors", "show_trajectory_preview", "show_health",
                             "enable_distance_control", "enable_velocity_storage"});
}

}  // namespace
