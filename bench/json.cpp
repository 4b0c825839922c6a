// JSON reading and writing on a rule-file-shaped document of about 1 MB (an array of objects with
// string members), next to nlohmann::json on the same text as the yardstick. Prints MB/s.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/json.h"

namespace {

// Measures both JSON libraries in both directions on one shared document. Document builds its text
// on the first call and hands out the same string afterwards, and each benchmark fetches it before
// its loop, so building it is not timed. The parse rates count the bytes read, while the write
// rates count the bytes each library itself put out, since the two may format the same value
// differently.
const std::string& Document() {
    static const std::string text = [] {
        JsonValue rules = JsonMakeArray();
        for (int i = 0;; ++i) {
            // Measuring the size means writing out the whole array, so it is done only at every
            // hundredth rule. The text therefore ends at the first multiple of 100 rules that
            // reaches 1,000,000 bytes and may run past it by almost a hundred rules.
            if (i % 100 == 0 && rules.Dump(2).size() >= 1000000) break;
            const std::string n = std::to_string(i);
            JsonValue rule;
            rule.Set("name", "\xE6\xAF\x8F\xE6\x97\xA5\xE5\xA4\x87\xE4\xBB\xBD " + n);  // Chinese name
            rule.Set("trigger_type", i % 2 ? "hotkey" : "schedule");
            rule.Set("action_type", "run_program");
            rule.Set("enabled", "1");
            rule.Set("cooldown_seconds", std::to_string(i % 60));
            rule.Set("path", "C:\\Program Files\\Tool " + n + "\\tool.exe");
            rule.Set("arguments", "--input \"D:\\data\\" + n + ".txt\" --quiet");
            rule.Set("note", "line one\nline two\t\"quoted\" " + n);
            rules.Push(std::move(rule));
        }
        return rules.Dump(2);
    }();
    return text;
}

void BM_ParseJson(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        std::string error;
        auto value = ParseJson(text, error);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_WriteJsonIndent2(benchmark::State& state) {
    std::string error;
    // Parsed once ahead of the loop, so that only the writing is timed.
    const JsonValue value = *ParseJson(Document(), error);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = value.Dump(2);
        // The value does not change between passes, so the size of the last output stands for each
        // of them in the rate.
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_NlohmannDump2(benchmark::State& state) {
    const nlohmann::json value = nlohmann::json::parse(Document());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = value.dump(2);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJsonIndent2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDump2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
