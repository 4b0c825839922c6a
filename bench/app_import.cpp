// Storing many entries at once, on a real database file (WAL, the program's own settings): a
// 500-entry import from the application menu into a database of 200 apps, as 导入 runs it (one
// transaction for the whole import), beside the same 500 entries each stored in a commit of its own,
// the way the import stored them before. Per-call medians are in the "median_ms" counter; the
// ratio is printed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/database.h"
#include "ui/main/app_imports.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 500;
double g_importMs = 0;
double g_eachCommittedMs = 0;

// A data folder of its own with a database of 200 apps, removed at the end.
class BenchDatabase {
public:
    BenchDatabase() {
        path_ = fs::temp_directory_path() / ("zendrik-bench-import-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_ / "data");
        SetAppDirectoryForTesting(U(path_.string()));
        std::string error;
        if (!db.Open((path_ / "data" / "launcher.db").string(), error) ||
            !db.Exec("BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                     "INSERT INTO apps(name, target, sort_order) SELECT 'Listed ' || i, '/opt/listed/' || i, i FROM n;"
                     "COMMIT;",
                     error)) {
            std::fprintf(stderr, "bench setup failed: %s\n", error.c_str());
            std::exit(1);
        }
    }
    ~BenchDatabase() {
        db.Close();
        SetAppDirectoryForTesting(wxString());
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Takes the entries of the last round out again, untimed.
    void RemoveImported() {
        std::string error;
        db.Exec("DELETE FROM apps WHERE target LIKE '/usr/share/applications/%';", error);
    }

    ::Database db;

private:
    fs::path path_;
};

std::vector<StartMenuShortcut> MenuEntries() {
    std::vector<StartMenuShortcut> entries;
    for (int i = 0; i < kEntries; ++i) {
        StartMenuShortcut entry;
        entry.name = wxString::Format("Application %03d", i);
        entry.lnkPath = wxString::Format("/usr/share/applications/app%03d.desktop", i);
        entry.target = wxString::Format("/usr/share/applications/bin/app%03d", i);
        entry.arguments = "--new-window";
        entry.workingDir = "/usr/share/applications";
        entries.push_back(entry);
    }
    return entries;
}

template <typename Fn>
double TimeEach(benchmark::State& state, BenchDatabase& bench, Fn fn) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        bench.RemoveImported();
        state.ResumeTiming();
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    return ms[ms.size() / 2];
}

void BM_MenuImport500(benchmark::State& state) {
    BenchDatabase bench;
    AppRepository apps(bench.db);
    const std::vector<StartMenuShortcut> entries = MenuEntries();
    g_importMs = TimeEach(state, bench, [&] {
        const ShortcutImportResult result = ImportShortcuts(apps, entries, 1);
        if (result.added != kEntries) std::fprintf(stderr, "only %d added\n", result.added);
    });
}
BENCHMARK(BM_MenuImport500)->Unit(benchmark::kMillisecond)->Iterations(15);

// The yardstick: the same checks and entries, each entry committed on its own.
void BM_MenuImport500EachCommitted(benchmark::State& state) {
    BenchDatabase bench;
    AppRepository apps(bench.db);
    const std::vector<StartMenuShortcut> entries = MenuEntries();
    g_eachCommittedMs = TimeEach(state, bench, [&] {
        for (const StartMenuShortcut& shortcut : entries) {
            const AppEntry entry = EntryFromShortcut(shortcut, 1);
            if (!apps.TargetExists(entry.target, 0).Value()) benchmark::DoNotOptimize(apps.Add(entry));
        }
    });
}
BENCHMARK(BM_MenuImport500EachCommitted)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_importMs > 0 && g_eachCommittedMs > 0)
        std::printf("Import of %d menu entries: %.1f ms in one transaction, %.1f ms with a commit each (%.1fx)\n",
                    kEntries, g_importMs, g_eachCommittedMs, g_eachCommittedMs / g_importMs);
    benchmark::Shutdown();
    return 0;
}
