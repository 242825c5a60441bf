#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/error.hpp"
#include "shell/game_main.hpp"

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

}  // namespace
