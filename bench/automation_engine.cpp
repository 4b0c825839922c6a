// The automation engine: a reload of 1,000 enabled rules of mixed kinds (hotkeys registered
// through a scripted registrar), and one tick over 1,000 active schedule rules of which none is
// due. Each figure is reported as the median of repeated runs.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "automation/engine.h"
#include "core/hotkey_manager.h"
#include "store/automation_repository.h"
#include "store/database.h"

// Stores 1,000 rules in a temporary database, builds an engine over them and times its Reload or
// its Tick. Fixture does the untimed setting up, and its flag chooses between mixed rules and
// schedules alone. The reload benchmark repeats Reload on one engine, so passes after the first
// meet rules already loaded. The tick benchmark reloads once before its loop and then calls Tick
// directly through the probe.
class AutomationEngineProbe {
public:
    static void Tick(AutomationEngine& e) { e.Tick(); }
};

namespace {

struct Fixture {
    explicit Fixture(bool schedulesOnly) {
        path = wxFileName::CreateTempFileName("zendrik-bench").utf8_string();
        std::string error;
        if (!db.Open(path, error)) return;
        for (int i = 0; i < 1000; ++i) {
            AutomationRule rule;
            rule.name = "rule " + std::to_string(i);
            rule.action_type = "show_main";
            // Mixed rules come to 200 of each kind. With schedulesOnly every rule takes case 1,
            // where i % 3 splits them into 334 interval, 333 daily and 333 cron schedules.
            switch (schedulesOnly ? 1 : i % 5) {
                case 0:  // a distinct combination each: 26 letters by 15 modifier sets
                    rule.trigger_type = "hotkey";
                    rule.trigger_config = {
                        {"hotkey", std::to_string(1 + (i / 26) % 15) + "," + std::to_string('A' + i % 26)}};
                    break;
                case 1:
                    rule.trigger_type = "schedule";
                    if (i % 3 == 0) rule.trigger_config = {{"mode", "interval"}, {"interval_minutes", "30"}};
                    if (i % 3 == 1) rule.trigger_config = {{"mode", "daily"}, {"time", "23:59"}};
                    if (i % 3 == 2) rule.trigger_config = {{"mode", "cron"}, {"cron", "0 9 * * 1-5"}};
                    break;
                case 2:
                    rule.trigger_type = "system_event";
                    rule.trigger_config = {{"event", i % 2 ? "lock" : "resume"}};
                    break;
                case 3:
                    rule.trigger_type = "idle";
                    rule.trigger_config = {{"idle_minutes", "10"}};
                    break;
                default:
                    rule.trigger_type = "startup";
                    rule.startup_delay_seconds = 60;  // queued, never run here
                    break;
            }
            repository.Add(rule);
        }
        engine = std::make_unique<AutomationEngine>(repository, hotkeys, nullptr, ActionContext{});
    }
    // Members are destroyed only after this body, so without the reset the engine would outlive
    // the file it works on.
    ~Fixture() {
        engine.reset();
        wxRemoveFile(wxString::FromUTF8(path));
    }

    // The order of the members matters: repository is built from db, so db must be declared before
    // it and is destroyed after it.
    std::string path;
    Database db;
    AutomationRepository repository{db};
    // The registrar accepts every combination and its release does nothing, so no real hotkey is
    // taken from the desktop and the figure leaves out the system's share.
    HotkeyManager hotkeys{HotkeyRegistrar{[](int, int, int) { return true; }, [](int) {}}};
    std::unique_ptr<AutomationEngine> engine;
};

void BM_ReloadThousandMixedRules(benchmark::State& state) {
    Fixture f(false);
    for (auto _ : state) {
        auto warnings = f.engine->Reload();
        if (!warnings.empty()) state.SkipWithError(warnings.front().c_str());
        benchmark::DoNotOptimize(warnings);
    }
}

void BM_TickThousandSchedulesNoneDue(benchmark::State& state) {
    Fixture f(true);
    // A warning here skips the benchmark before its loop starts, so no tick is timed over an
    // incomplete set of rules.
    if (!f.engine->Reload().empty()) state.SkipWithError("reload warned");
    for (auto _ : state) AutomationEngineProbe::Tick(*f.engine);
}

}  // namespace

int main(int argc, char** argv) {
    // Must outlive the benchmarks, as each call of one builds a Fixture that uses the toolkit.
    wxInitializer wx(argc, argv);
    benchmark::RegisterBenchmark("EngineReload/1000_mixed_rules", BM_ReloadThousandMixedRules)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("EngineTick/1000_schedules_none_due", BM_TickThousandSchedulesNoneDue)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
