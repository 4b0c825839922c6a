// Cron's next-minute search and the rule-file reader. Local time is Central European time with
// its summer-time rules (set before anything reads the clock), so the searches pay for a zone
// with changes. Each figure is reported as the median of repeated runs.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/datetime.h>

#include "automation/cron.h"
#include "automation/rule_file.h"

namespace {

// Times searches for the next run of a cron expression and the reading of 1,000 rules from text.
// main sets the zone first and registers the cases at run time, because the start times from At
// are local times and must be computed after tzset. Each cron case reaches BM_CronNext as an
// expression and a start. For the import, ThousandRules lets ExportRulesJson write the rules, so
// the text is in the exporter's own form.
void BM_CronNext(benchmark::State& state, const char* expression, wxDateTime from) {
    std::string error;
    const auto cron = CronExpression::Parse(expression, error);
    if (!cron) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // Starts from the same time in each pass, not from the last result, so the passes do equal
        // work.
        auto next = cron->Next(from);
        benchmark::DoNotOptimize(next);
    }
}

std::string ThousandRules() {
    std::vector<AutomationRule> rules;
    for (int i = 0; i < 1000; ++i) {
        AutomationRule r;
        const std::string n = std::to_string(i);
        r.name = "\xE6\xAF\x8F\xE6\x97\xA5\xE5\xA4\x87\xE4\xBB\xBD " + n;  // Chinese name
        r.group_name = i % 3 ? "work" : "";
        r.enabled = i % 2 == 0;
        r.cooldown_seconds = i % 600;
        r.retry_count = i % 4;
        r.retry_interval_seconds = 5 + i % 30;
        r.condition_weekdays = i % 5 == 0;
        if (i % 7 == 0) {
            r.condition_start_time = "08:00";
            r.condition_end_time = "18:30";
        }
        // Even numbers become schedule or idle rules, odd ones hotkey or startup rules. Rule 5 has
        // 5 % 4 = 1 and so gets the hotkey "3,70", from 65 + 5.
        switch (i % 4) {
            case 0:
                r.trigger_type = "schedule";
                r.trigger_config = {{"mode", "cron"}, {"cron", "*/15 9-17 * * 1-5"}, {"missed_policy", "skip"}};
                break;
            case 1:
                r.trigger_type = "hotkey";
                r.trigger_config = {{"hotkey", "3," + std::to_string(65 + i % 26)}};
                break;
            case 2:
                r.trigger_type = "idle";
                r.trigger_config = {{"event", "idle"}, {"idle_minutes", std::to_string(5 + i % 50)}};
                break;
            default: r.trigger_type = "startup"; break;
        }
        // Both kinds of action carry quotes and backslashes or line breaks, so the reader has
        // escapes to undo in every rule.
        if (i % 2) {
            r.action_type = "run_program";
            r.action_config = {{"path", "C:\\Program Files\\Tool " + n + "\\tool.exe"},
                               {"arguments", "--input \"D:\\data\\" + n + ".txt\" --quiet"},
                               {"window_state", "normal"}};
        } else {
            r.action_type = "show_notification";
            r.action_config = {{"title", "Reminder " + n}, {"message", "line one\nline two\t\"quoted\" " + n}};
        }
        rules.push_back(std::move(r));
    }
    return ExportRulesJson(rules);
}

void BM_ImportThousandRules(benchmark::State& state) {
    const std::string text = ThousandRules();
    for (auto _ : state) {
        auto rules = ImportRulesJson(text);
        // Checks the count as well as success, so that a reader that dropped rules gives no
        // figure.
        if (!rules || rules.Value().size() != 1000) {
            state.SkipWithError("import failed");
            break;
        }
        benchmark::DoNotOptimize(rules);
    }
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
}

wxDateTime At(int year, wxDateTime::Month month, int day, int hour, int minute) {
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year,
                      static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
}

}  // namespace

int main(int argc, char** argv) {
    // The 1 replaces a TZ already in the environment, so the figures do not depend on the
    // machine's zone; tzset makes the C library take it up.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const auto cron = [](const char* name, const char* expression, wxDateTime from) {
        benchmark::RegisterBenchmark(name, BM_CronNext, expression, from)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    };
    cron("CronNext/every_15_min", "*/15 * * * *", At(2026, wxDateTime::Mar, 2, 10, 7));
    // 6 March 2026 is a Friday and 09:00 has passed, so the next match is on Monday the 9th.
    cron("CronNext/weekdays_0900_from_friday", "0 9 * * 1-5", At(2026, wxDateTime::Mar, 6, 10, 0));
    cron("CronNext/leap_day_from_2028-03-01", "0 0 29 2 *", At(2028, wxDateTime::Mar, 1, 0, 0));
    // No February has a 30th, so no match can end this search early; the leap-day search above has
    // one in 2032.
    cron("CronNext/30_february_eight_years", "0 0 30 2 *", At(2026, wxDateTime::Mar, 2, 10, 0));
    benchmark::RegisterBenchmark("ImportRulesJson/1000_rules", BM_ImportThousandRules)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
