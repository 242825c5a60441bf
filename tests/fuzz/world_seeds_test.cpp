// The World fuzz target over its seeds, in the ordinary test build too: the
// seeds hold inputs that once found a fault (a drone whose rect is too wide
// for a float, which reads as infinity), and each must still run through the
// target without tripping any of its checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

TEST(WorldFuzzSeeds, EachRunsThroughTheTargetWithoutAFault) {
    const char* source = std::getenv("TETHRANE_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TETHRANE_SOURCE_DIR is set by ctest";
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(source) / "fuzz" / "world_seeds")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string input = buffer.str();
        ++seeds;
        // The target aborts on a fault: each seed runs in a child of its own,
        // so that the one at fault is named.
        EXPECT_EXIT(
            {
                LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
                std::exit(0);
            },
            testing::ExitedWithCode(0), "")
            << entry.path().filename();
    }
    EXPECT_GE(seeds, 30);
}

}  // namespace
