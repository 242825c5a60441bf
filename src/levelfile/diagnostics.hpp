// Problems found while reading one TON text. Every stage (syntax, lowering,
// typed reading) enters its problems here; the error report prints them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ParseNote {
    std::uint32_t line = 0;    // 1-based
    std::uint32_t column = 0;  // 1-based, counted in bytes
    std::string message;
};

struct ParseProblem {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::string message;
    std::vector<ParseNote> notes;
};

struct ParseDiagnostics {
    std::vector<ParseProblem> problems;
    bool empty() const { return problems.empty(); }
};

// Turns byte offsets of one text into 1-based lines and byte columns. Built
// once per text so that a file with many problems is not rescanned per problem.
class SourcePlaces {
public:
    explicit SourcePlaces(std::string_view text);
    struct Place {
        std::uint32_t line;
        std::uint32_t column;
    };
    Place place(std::size_t offset) const;

private:
    std::vector<std::size_t> line_starts_;
};

// The short name of the notation that ends the "not available in" messages.
inline constexpr std::string_view notation_name = "TON";
