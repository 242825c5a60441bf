// The front of TON: syntax and lowering of one text into a tree of values.
#pragma once

#include <string_view>

#include "levelfile/diagnostics.hpp"
#include "levelfile/notation_tree.hpp"

// Parses and lowers `text`. The returned tree points into `text`, which must
// outlive it. On a syntax problem (only the first is entered) or on lowering
// problems (all of them, in text order) the diagnostics hold them and
// Error("InvalidNotation") is thrown.
ValueTree parse_notation(std::string_view text, ParseDiagnostics& diagnostics);

// Deepest nesting of values a text may have; real levels stay far below it,
// and the limit keeps hostile files from exhausting the stack.
inline constexpr int max_nesting_depth = 256;
