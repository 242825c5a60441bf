// Reading single entities from TON text in tests, and building the exact
// report a faulty text must give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "levelfile/entity.hpp"
#include "levelfile/reader.hpp"

namespace records_test {

// An entity text, split so that a report's column can be found inside `body`.
struct Text {
    std::string before;
    std::string body;
    std::string after;
    std::string whole() const { return before + body + after; }
};

inline Text entity(std::string body) { return {"", std::move(body), ""}; }
inline Text kind(std::string body) { return {".{ .kind = ", std::move(body), " }"}; }
inline Text action(std::string body) {
    return {".{ .kind = .{ .trigger = .{ .effects = .{ ", std::move(body), " } } } }"};
}
inline Text condition(std::string body) {
    return {".{ .kind = .{ .trigger = .{ .effects = .{}, .conditions = .{ ", std::move(body), " } } } }"};
}

inline Entity read_entity_text(const std::string& text) {
    ParseDiagnostics diagnostics;
    try {
        return read_notation(text, diagnostics, read_entity);
    } catch (const Error&) {
        ADD_FAILURE() << "text does not read: " << text << "\n" << format_parse_failure(diagnostics, "t", false);
        return Entity{};
    }
}

// The report of a text that must fail, or "(read)" when it reads.
inline std::string report_of(const std::string& text) {
    ParseDiagnostics diagnostics;
    try {
        read_notation(text, diagnostics, read_entity);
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
