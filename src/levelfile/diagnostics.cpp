/*
 * Records where each line starts, then finds an offset's line by binary search.
 */
#include "levelfile/diagnostics.hpp"

#include <algorithm>

SourcePlaces::SourcePlaces(std::string_view text) {
    line_starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') line_starts_.push_back(i + 1);
    }
}

SourcePlaces::Place SourcePlaces::place(std::size_t offset) const {
    auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
    const auto line = static_cast<std::size_t>(it - line_starts_.begin());  // >= 1
    const std::size_t start = line_starts_[line - 1];
    return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(offset - start + 1)};
}
