#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "game_world_fixture.hpp"
#include "core/error.hpp"
#include "shell/game_main.hpp"
#include "shell/screen.hpp"

namespace {

TEST(GameMain, ErrorsBecomeTheirNameOnStandardErrorAndStatusOne) {
    struct Case {
        const char* what;
        std::function<void()> body;
        int status;
        const char* log;
    };
    const Case cases[] = {
        {"normal end", [] {}, 0, ""},
        {"an error", [] { throw Error("FileNotFound"); }, 1, "error: FileNotFound\n"},
        {"memory exhaustion", [] { throw std::bad_alloc(); }, 1, "error: OutOfMemory\n"},
        {"a library failure", [] { throw std::runtime_error("boom"); }, 1, "error: boom\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const int status = run_reporting_errors(c.body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
        EXPECT_EQ(status, c.status);
    }
}

// A World that asks to leave picks the next screen from its flags, the end
// of the story first.
TEST(GameMain, LeavingTheGameGoesToCreditsThenBonus) {
    struct Case {
        const char* what;
        bool finished;
        bool back_to_bonus;
        ScreenTag next;
    };
    const Case cases[] = {
        {"story finished", true, false, ScreenTag::credits},
        {"both flags: the story's end wins", true, true, ScreenTag::credits},
        {"victory outside a simulation", false, true, ScreenTag::bonus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game({{"story", level_text({START})}});
        game.world.finished = c.finished;
        game.world.back_to_bonus = c.back_to_bonus;
        Screen screen = GameScreen{std::move(game.world)};
        screen_frame(screen);
        EXPECT_EQ(screen_tag(screen), c.next);
    }
}

}  // namespace

namespace {

// Reading the payload of a tag the screen does not hold stops the program
// with both tags named.
TEST(ScreenDeathTest, PayloadOfAnotherTagStops) {
    Screen screen = TitleScreen{};
    EXPECT_DEATH(screen_payload<ScreenTag::game>(screen),
                 "access of union field 'game' while field 'title' is active");
    screen = CreditsScreen{};
    EXPECT_DEATH(screen_payload<ScreenTag::load>(screen),
                 "access of union field 'load' while field 'credits' is active");

    // A screen left without a value by a failed replacement has no tag to name.
    struct FailingSaves {
        operator std::vector<Save>() const { throw Error("OutOfMemory"); }
    };
    EXPECT_THROW(screen.emplace<LoadScreen>(FailingSaves{}), Error);
    ASSERT_TRUE(screen.valueless_by_exception());
    EXPECT_DEATH(screen_payload<ScreenTag::game>(screen), "invalid enum value");
}

}  // namespace
