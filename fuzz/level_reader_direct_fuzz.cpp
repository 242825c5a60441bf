// Differential fuzz target: the direct pass over a level text and the full
// reader must agree. Whatever the direct pass reads, the full reader reads
// too, into the same Level; where the direct pass gives a text up, the full
// reader's answer stands and there is nothing to compare.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "levelfile/level_file.hpp"

namespace {

std::optional<Level> read_full(std::string_view text) {
    ParseDiagnostics diagnostics;
    try {
        return read_notation(text, diagnostics, read_level);
    } catch (const Error& e) {
        if (e.name() != "InvalidNotation" || diagnostics.problems.empty()) std::abort();
        return std::nullopt;
    }
}

// Levels holding nan never compare equal, not even to themselves. Where
// that hides the answer, both readers read the text again with every "nan"
// spelled "inf" (same length, so nothing else moves), which compares.
bool agree(std::string_view text, const Level& direct, const Level& full) {
    if (direct == full) return true;
    if (full == full) return false;
    std::string spelled(text);
    for (std::size_t at = spelled.find("nan"); at != std::string::npos; at = spelled.find("nan", at + 3)) {
        spelled.replace(at, 3, "inf");
    }
    const std::optional<Level> direct_again = read_level_direct(spelled);
    const std::optional<Level> full_again = read_full(spelled);
    if (!direct_again) return true;  // nothing to compare
    return full_again && *direct_again == *full_again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > max_level_file_bytes) size = max_level_file_bytes;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Level> direct = read_level_direct(text);
    if (!direct) return 0;
    const std::optional<Level> full = read_full(text);
    // A text the direct pass takes must be valid, and read the same.
    if (!full || !agree(text, *direct, *full)) std::abort();
    return 0;
}
