// Fuzz target over the whole level reader: syntax, lowering and typed reading
// of any text must end in a Level or in a report, never in a crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "levelfile/level_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > max_level_file_bytes) size = max_level_file_bytes;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseDiagnostics diagnostics;
    try {
        std::optional<Level> level = parse_level_source(text, diagnostics);
        // A copy must own everything it holds: it outlives the original here, so
        // a shallow copy shows up as a use after free. (Levels holding nan are
        // never equal to themselves, so equality is no check here.)
        const Level copy = *level;
        level.reset();
        const Level again = copy;
        (void)again;
    } catch (const Error& e) {
        // A refused text always says why.
        if (e.name() != "InvalidNotation" || diagnostics.problems.empty()) std::abort();
        (void)format_parse_failure(diagnostics, "parsing level", false);
    }
    return 0;
}
