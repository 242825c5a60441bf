// Throughput of the level reader over a generated level of about 1 MB with
// entities of many kinds, nested groups, conditions and actions, and, where
// RapidJSON is installed, a DOM parse of the same content written as JSON in
// the same run, for the ratio that the level reader is held to.
//
// BM_ReadLevel is what a level load costs (the direct pass); BM_ReadLevelFull
// is the full reader alone, which every invalid level and every rare spelling
// goes through; BM_ParseNotation its syntax and lowering without typed reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "levelfile/level_file.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef TETHRANE_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#endif

namespace {

// The level's values, written either as our notation or as JSON: a record is
// an object, a union its one-key object, an enum value a string.
class Writer {
public:
    explicit Writer(bool json) : json_(json) {}

    std::string record(std::initializer_list<std::pair<const char*, std::string>> fields) const {
        std::string out = json_ ? "{ " : ".{ ";
        bool first = true;
        for (const auto& [name, value] : fields) {
            if (!first) out += ", ";
            first = false;
            out += json_ ? "\"" : ".";
            out += name;
            out += json_ ? "\": " : " = ";
            out += value;
        }
        return out + " }";
    }
    std::string list(std::initializer_list<std::string> values) const {
        std::string out = json_ ? "[ " : ".{ ";
        bool first = true;
        for (const auto& v : values) {
            if (!first) out += ", ";
            first = false;
            out += v;
        }
        return out + (json_ ? " ]" : " }");
    }
    std::string string(const std::string& s) const {
        std::string out = "\"";
        out += s;
        out += '"';
        return out;
    }
    std::string enum_value(const char* name) const {
        std::string out = json_ ? "\"" : ".";
        out += name;
        if (json_) out += '"';
        return out;
    }
    bool json() const { return json_; }

private:
    bool json_;
};

std::string generated_level(std::size_t target_bytes, bool json) {
    const Writer w(json);
    const std::string p = w.record({{"x", "10.5"}, {"y", "-20"}});
    const std::string q = w.record({{"x", "-5"}, {"y", "0.25"}});
    const std::string rect = w.record({{"x", "1"}, {"y", "2"}, {"width", "300"}, {"height", "400"}});
    auto kind = [&](const char* tag, const std::string& record) { return w.record({{tag, record}}); };
    const std::string kinds[] = {
        kind("wall", w.record({{"a", p}, {"b", q}, {"deadly", "true"}})),
        kind("coin", w.record({{"pos", p}, {"radius", "30"}})),
        kind("anchor", w.record({{"pos", p}, {"path", w.list({p, q, p})}})),
        kind("group",
             w.record({{"pos", p},
                       {"contents", w.list({w.record({{"kind", kind("hazard", w.record({{"pos", p}}))}}),
                                            w.record({{"name", w.string("inner")},
                                                      {"kind", kind("gate", w.record({{"a", p}, {"b", q}, {"one_way", "true"}}))}})})}})),
        kind("trigger", w.record({{"conditions", w.list({w.record({{"player_in_rect", rect}})})},
                                  {"effects", w.list({w.record({{"set_spawn", w.string("checkpoint")}})})}})),
        kind("laser", w.record({{"pos", p}, {"angle", "0.125"}, {"state", w.record({{"shoot", "1.5"}})}})),
        kind("talk_zone", w.record({{"rect", rect},
                                    {"name", w.string("nickel")},
                                    {"landings", w.list({"150", "350"})},
                                    {"script", w.enum_value("nickel")},
                                    {"conditions", json ? "[]" : ".{}"}})),
        kind("spawn", w.record({{"name", w.string("start")}, {"pos", p}, {"grounded", "true"}})),
    };
    std::string text = json ? "{\n    \"entities\": [\n" : ".{\n    .entities = .{\n";
    for (std::size_t i = 0; text.size() < target_bytes; ++i) {
        text += "        ";
        text += w.record({{"name", w.string("entity " + std::to_string(i))}, {"kind", kinds[i % std::size(kinds)]}});
        text += ",\n";
    }
    if (json) text.erase(text.size() - 2, 1);  // JSON allows no trailing comma
    text += json ? "    ]\n}\n" : "    },\n}\n";
    return text;
}

const std::string& level_text() {
    static const std::string text = generated_level(1'000'000, false);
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

// The full reader: syntax, lowering, then typed reading over the value tree.
void BM_ReadLevelFull(benchmark::State& state) {
    const std::string& text = level_text();
    for (auto _ : state) {
        ParseDiagnostics diagnostics;
        Level level = read_notation(text, diagnostics, read_level);
        benchmark::DoNotOptimize(level.entities.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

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

#ifdef TETHRANE_HAVE_RAPIDJSON
const std::string& json_text() {
    static const std::string text = generated_level(1'000'000, true);
    return text;
}

// RapidJSON's DOM parse of the same level written as JSON (its default
// flags, as most users call it); the level's bytes are counted, so the two
// throughputs compare per level read.
void BM_RapidJsonDom(benchmark::State& state) {
    const std::string& text = json_text();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        if (document.HasParseError()) state.SkipWithError("the JSON level does not parse");
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * level_text().size()));
    state.counters["json_bytes"] = static_cast<double>(text.size());
}
#endif

// Runs our reader and RapidJSON interleaved, in rounds of ten reads each,
// and compares them; printed after the benchmark table.
void print_ratio() {
#ifdef TETHRANE_HAVE_RAPIDJSON
    using clock = std::chrono::steady_clock;
    auto seconds = [](auto&& run) {
        const auto start = clock::now();
        for (int i = 0; i < 10; ++i) run();
        return std::chrono::duration<double>(clock::now() - start).count() / 10;
    };
    const std::string& text = level_text();
    const std::string& json = json_text();
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < 15; ++round) {
        ours.push_back(seconds([&] {
            ParseDiagnostics diagnostics;
            Level level = parse_level_source(text, diagnostics);
            benchmark::DoNotOptimize(level.entities.data());
        }));
        theirs.push_back(seconds([&] {
            rapidjson::Document document;
            document.Parse(json.c_str(), json.size());
            benchmark::DoNotOptimize(&document);
        }));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    const double mb = static_cast<double>(text.size()) / 1e6;
    const double our_median = ours[ours.size() / 2];
    const double their_median = theirs[theirs.size() / 2];
    // The best round is what each reader costs when nothing else runs; the
    // median shows how far a busy machine moved that.
    std::printf("level read %.0f MB/s, RapidJSON DOM %.0f MB/s (same content, %zu and %zu bytes, medians): "
                "ours / RapidJSON = %.2f (best rounds: %.2f)\n",
                mb / our_median, mb / their_median, text.size(), json.size(), their_median / our_median,
                theirs.front() / ours.front());
#else
    std::printf("RapidJSON not installed (rapidjson-dev): no ratio\n");
#endif
}

}  // namespace

BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLevelFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNotation)->Unit(benchmark::kMillisecond);
#ifdef TETHRANE_HAVE_RAPIDJSON
BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond);
#endif

// `--write-level FILE` writes the generated level (`--write-json FILE` its
// JSON form); `--read-level DIR NAME`
// reads the level NAME from DIR/levels once, as a level load does, and exits:
// run it under /usr/bin/time -v or heaptrack for the memory a load takes.
int main(int argc, char** argv) {
    if (argc == 3 && (std::string_view(argv[1]) == "--write-level" || std::string_view(argv[1]) == "--write-json")) {
        std::FILE* out = std::fopen(argv[2], "wb");
        if (out == nullptr) return 1;
        const std::string text = generated_level(1'000'000, std::string_view(argv[1]) == "--write-json");
        const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        return std::fclose(out) == 0 && ok ? 0 : 1;
    }
    if (argc == 4 && std::string_view(argv[1]) == "--read-level") {
        const Level level = read_level_file(argv[2], argv[3]);
        std::printf("%zu entities\n", level.entities.size());
        return 0;
    }
#ifdef __GLIBC__
    // glibc hands large blocks back to the system after each free until a
    // large enough block has been freed once; which benchmarks ran before
    // then decided whether a reader paid page faults on every read (RapidJSON
    // ran half again as fast after the full reader's benchmarks). A heap that
    // keeps its memory between reads, as the game's does after its first
    // load, measures every reader the same whatever the filter.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_ratio();
    return 0;
}
