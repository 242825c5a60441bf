// Throughput of the level reader over a generated level of about 1 MiB with
// entities of many kinds, nested groups, conditions and actions.
#include <benchmark/benchmark.h>

#include <string>

#include "levelfile/level_file.hpp"

namespace {

std::string generated_level(std::size_t target_bytes) {
    const std::string p = ".{ .x = 10.5, .y = -20 }";
    const std::string q = ".{ .x = -5, .y = 0.25 }";
    const std::string rect = ".{ .x = 1, .y = 2, .width = 300, .height = 400 }";
    const std::string ab = ".a = " + p + ", .b = " + q;
    const std::string pos = ".pos = " + p;
    const std::string kinds[] = {
        ".{ .wall = .{ " + ab + ", .deadly = true } }",
        ".{ .coin = .{ " + pos + ", .radius = 30 } }",
        ".{ .anchor = .{ " + pos + ", .path = .{ " + p + ", " + q + ", " + p + " } } }",
        ".{ .group = .{ " + pos + ", .contents = .{ .{ .kind = .{ .hazard = .{ " + pos + " } } }, "
            ".{ .name = \"inner\", .kind = .{ .gate = .{ " + ab + ", .one_way = true } } } } } }",
        ".{ .trigger = .{ .conditions = .{ .{ .player_in_rect = " + rect + " } }, "
            ".effects = .{ .{ .set_spawn = \"checkpoint\" } } } }",
        ".{ .laser = .{ " + pos + ", .angle = 0.125, .state = .{ .shoot = 1.5 } } }",
        ".{ .talk_zone = .{ .rect = " + rect + ", .name = \"nickel\", .landings = .{ 150, 350 }, "
            ".script = .nickel, .conditions = .{} } }",
        ".{ .spawn = .{ .name = \"start\", " + pos + ", .grounded = true } }",
    };
    std::string text = ".{\n    .entities = .{\n";
    for (std::size_t i = 0; text.size() < target_bytes; ++i) {
        text += "        .{ .name = \"entity " + std::to_string(i) + "\", .kind = " + kinds[i % std::size(kinds)] +
                " },\n";
    }
    text += "    },\n}\n";
    return text;
}

const std::string& level_text() {
    static const std::string text = generated_level(1'000'000);
    return text;
}

void BM_ReadLevel(benchmark::State& state) {
    const std::string& text = level_text();
    for (auto _ : state) {
        ParseDiagnostics diagnostics;
        Level level = parse_level_source(text, diagnostics);
        benchmark::DoNotOptimize(level.entities.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);

// Syntax and lowering alone, without typed reading.
void BM_ParseNotation(benchmark::State& state) {
    const std::string& text = level_text();
    for (auto _ : state) {
        ParseDiagnostics diagnostics;
        ValueTree tree = parse_notation(text, diagnostics);
        benchmark::DoNotOptimize(tree.nodes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseNotation)->Unit(benchmark::kMillisecond);

}  // namespace
