#include <gtest/gtest.h>

#include <set>

#include "platform/keys.hpp"
#include "shell/input_snapshot.hpp"
#include "world/world.hpp"

namespace {

using namespace platform;

KeyQuery among(std::set<int> keys) {
    return [keys](int key) { return keys.count(key) > 0; };
}

TEST(InputSnapshot, HeldFieldsFollowDownAndPressedFieldsFollowPresses) {
    // S and Up held together set both directions; Space and Enter only held
    // (pressed in an earlier frame) set nothing that counts presses.
    const InputState held = sample_input_state(among({KEY_S, KEY_UP, KEY_SPACE, KEY_ENTER,
                                                      KEY_LEFT_SHIFT}),
                                               among({}));
    EXPECT_TRUE(held.down);
    EXPECT_TRUE(held.up);
    EXPECT_TRUE(held.fast_forward);
    EXPECT_FALSE(held.jump);
    EXPECT_FALSE(held.talk);
    EXPECT_FALSE(held.confirm);

    const InputState pressed = sample_input_state(
        among({KEY_SPACE, KEY_ENTER, KEY_Q, KEY_E, KEY_ESCAPE}),
        among({KEY_SPACE, KEY_ENTER, KEY_Q, KEY_E, KEY_ESCAPE}));
    EXPECT_TRUE(pressed.jump);
    EXPECT_TRUE(pressed.talk);
    EXPECT_TRUE(pressed.confirm);  // a second copy of the same Enter press
    EXPECT_TRUE(pressed.store_velocity);
    EXPECT_TRUE(pressed.release_velocity);
    EXPECT_TRUE(pressed.escape);
    EXPECT_FALSE(pressed.down);
    EXPECT_FALSE(pressed.up);
    EXPECT_FALSE(pressed.fast_forward);

    // The other keys of each pair.
    const InputState alt = sample_input_state(among({KEY_DOWN, KEY_W}), among({}));
    EXPECT_TRUE(alt.down);
    EXPECT_TRUE(alt.up);
}

// The step follows the game speed and triples while Left Shift is held.
TEST(TimeStep, SpeedOverThirtyTripledByFastForward) {
    struct Case {
        float speed;
        bool fast_forward;
        float dt;
    };
    const Case cases[] = {
        {1.0f, false, 1.0f / 30.0f},
        {1.0f, true, 0.1f},
        {1.2f, true, 0.12f},
        {1.0f / 1.2f, false, 1.0f / 36.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.fast_forward ? " with Left Shift" : ""));
        World world;
        world.save.speed = c.speed;
        world.input = sample_input_state(among(c.fast_forward ? std::set<int>{KEY_LEFT_SHIFT} : std::set<int>{}),
                                         among({}));
        EXPECT_FLOAT_EQ(compute_time_step(world), c.dt);
    }
}

}  // namespace
