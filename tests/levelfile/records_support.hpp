// Reading single entities from TON text in tests (each as the one entity of a
// whole level text), and building the exact report a faulty text must give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "levelfile/entity.hpp"
#include "levelfile/level_file.hpp"
#include "levelfile/reader.hpp"

namespace records_test {

// An entity text, split so that a report's column can be found inside `body`.
inline constexpr const char* level_before = ".{ .entities = .{ ";
inline constexpr const char* level_after = " } }";

// A level text of one entity, split so that a report's column can be found
// inside `body`.
struct Text {
    std::string before;
    std::string body;
    std::string after;
    std::string whole() const { return before + body + after; }
};

inline Text entity(std::string body) { return {level_before, std::move(body), level_after}; }
inline Text kind(std::string body) {
    return {std::string(level_before) + ".{ .kind = ", std::move(body), std::string(" }") + level_after};
}
inline Text action(std::string body) {
    return {std::string(level_before) + ".{ .kind = .{ .trigger = .{ .effects = .{ ", std::move(body),
            std::string(" } } } }") + level_after};
}
inline Text condition(std::string body) {
    return {std::string(level_before) + ".{ .kind = .{ .trigger = .{ .effects = .{}, .conditions = .{ ",
            std::move(body), std::string(" } } } }") + level_after};
}

// Reads an entity text as the one entity of a level.
inline Entity read_entity_text(const std::string& entity_text) {
    ParseDiagnostics diagnostics;
    const std::string text = level_before + entity_text + level_after;
    try {
        Level level = parse_level_source(text, diagnostics);
        if (level.entities.size() == 1) return std::move(level.entities[0]);
        ADD_FAILURE() << "not one entity: " << text;
    } catch (const Error&) {
        ADD_FAILURE() << "text does not read: " << text << "\n" << format_parse_failure(diagnostics, "t", false);
    }
    return Entity{};
}

// The report of a level text that must fail, or "(read)" when it reads.
inline std::string report_of(const std::string& text) {
    ParseDiagnostics diagnostics;
    try {
        parse_level_source(text, diagnostics);
    } catch (const Error& e) {
        if (e.name() != "InvalidNotation") return "error " + std::string(e.name());
        return format_parse_failure(diagnostics, "t", false);
    }
    return "(read)";
}

// The report of one problem on line 1 at the first `at` inside the body (the
// body's start when `at` is empty), with its note at the same place.
inline std::string expected_report(const Text& text, std::string_view at, std::string_view message,
                                   std::string_view note = {}) {
    const std::size_t in_body = at.empty() ? 0 : text.body.find(at);
    if (in_body == std::string::npos) return "(bad test: '" + std::string(at) + "' not in body)";
    const std::string place = "t:1:" + std::to_string(text.before.size() + in_body + 1) + ": ";
    std::string report = "error: " + place + "error: " + std::string(message) + "\n";
    if (!note.empty()) report += place + "note: " + std::string(note) + "\n";
    return report;
}

}  // namespace records_test
