// The data store on a real file (WAL, warm cache): listing 10,000 apps, saving a note version on a
// database of 1,000 notes with 20 versions each, recording a rule run with history trimming, and
// a backup of a 50 MB database next to a plain copy of the same file. Per-call medians are in
// the "median_ms" counter; the backup's ratio to the copy is printed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/backup_service.h"
#include "store/database.h"
#include "store/note_repository.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        path_ = fs::temp_directory_path() / ("zendrik-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_ / "data");
        SetAppDirectoryForTesting(U(path_.string()));
    }
    ~BenchFolder() {
        SetAppDirectoryForTesting(wxString());
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Database() const { return (path_ / "data" / "launcher.db").string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "bench setup failed: %s\n", what.c_str());
        std::exit(1);
    }
}

void Open(::Database& db, const BenchFolder& folder) {
    std::string error;
    Check(db.Open(folder.Database(), error), error);
}

void Exec(::Database& db, const std::string& sql) {
    std::string error;
    Check(db.Exec(sql, error), error);
}

// Times each call of fn and reports the median in milliseconds; after() runs untimed.
template <typename Fn, typename After = void (*)()>
void TimeEach(benchmark::State& state, Fn fn, After after = [] {}) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        after();
        state.ResumeTiming();
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
}

const char* const kSeries = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) ";

std::string Series(int count) {
    char text[128];
    std::snprintf(text, sizeof text, kSeries, count);
    return text;
}

void BM_AppList10000(benchmark::State& state) {
    BenchFolder folder;
    ::Database db;
    Open(db, folder);
    Exec(db, "BEGIN;" + Series(19) + "INSERT INTO categories(name, sort_order) SELECT 'Category ' || i, i FROM n;" +
                 Series(10000) +
                 "INSERT INTO apps(name, target, arguments, category_id, sort_order, use_count, last_used_at) "
                 "SELECT printf('Application %05d', i), printf('C:\\Program Files\\Vendor %d\\app%05d.exe', i % 97, i), "
                 "'--profile default', 1 + i % 20, i / 20, i % 13, datetime('now', 'localtime') FROM n; COMMIT;");
    AppRepository apps(db);
    Check(apps.List().Value().size() == 10000, "10,000 apps");
    TimeEach(state, [&] { benchmark::DoNotOptimize(apps.List()); });
}
BENCHMARK(BM_AppList10000)->Unit(benchmark::kMillisecond);

void BM_NoteUpdateAddsVersion(benchmark::State& state) {
    BenchFolder folder;
    ::Database db;
    Open(db, folder);
    Exec(db, "BEGIN;" + Series(1000) +
                 "INSERT INTO notes(id, title, content, version) SELECT i, 'Note ' || i, "
                 "printf('%.*c', 800, 'x'), 20 FROM n;" + Series(20) +
                 "INSERT INTO note_history(note_id, version, title, content) SELECT notes.id, n.i, notes.title, "
                 "notes.content FROM notes, n; COMMIT;");
    NoteRepository notes(db);
    const std::string content(800, 'y');
    int64_t round = 0;
    TimeEach(state, [&] {
        ++round;
        Result<Note> saved = notes.Update(1 + round % 1000, "Note", content + std::to_string(round), "", false);
        Check(saved.Ok(), saved.ErrorText());
    });
}
BENCHMARK(BM_NoteUpdateAddsVersion)->Unit(benchmark::kMillisecond);

void BM_RecordRunWithTrimming(benchmark::State& state) {
    BenchFolder folder;
    ::Database db;
    Open(db, folder);
    // Fifty rules whose histories are full, so that every run also trims one line.
    Exec(db, "BEGIN;" + Series(50) +
                 "INSERT INTO automation_rules(name, trigger_type, action_type, sort_order) "
                 "SELECT 'Rule ' || i, 'schedule', 'run_command', i FROM n;" + Series(100) +
                 "INSERT INTO automation_run_history(rule_id, rule_name, action_type, status) "
                 "SELECT r.id, r.name, r.action_type, 'success' FROM automation_rules r, n; COMMIT;");
    AutomationRepository rules(db);
    int64_t round = 0;
    TimeEach(state, [&] {
        ++round;
        Status recorded = rules.RecordRun(1 + round % 50, "error", "exit code 1");
        Check(recorded.Ok(), recorded.ErrorText());
    });
    Check(rules.ListHistory(1, 1000).Value().size() == 100, "history trimmed to 100");
}
BENCHMARK(BM_RecordRunWithTrimming)->Unit(benchmark::kMillisecond);

// The 50 MB database that both of the next two copy.
struct BigDatabase {
    BenchFolder folder;
    ::Database db;
    BigDatabase() {
        Open(db, folder);
        // About 6,000 notes of 8 KB each, with one history row per note: some 50 MB of pages.
        Exec(db, "BEGIN;" + Series(3100) +
                     "INSERT INTO notes(title, content) SELECT 'Note ' || i, hex(randomblob(4096)) FROM n;"
                     "INSERT INTO note_history(note_id, version, title, content) "
                     "SELECT id, 1, title, content FROM notes; COMMIT;");
        Exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
    }
    static BigDatabase& Get() {
        static BigDatabase big;
        return big;
    }
};

double g_backupMs = 0;
double g_copyMs = 0;
double g_bufferedCopyMs = 0;

void BM_CreateBackup50MB(benchmark::State& state) {
    BigDatabase& big = BigDatabase::Get();
    state.counters["db_MB"] = static_cast<double>(fs::file_size(big.folder.Database())) / 1e6;
    // A new file each time, as the daily and manual backups are; the last one is removed untimed.
    wxString created;
    int second = 0;
    SetBackupClockForTesting(
        [&] { return wxDateTime(1, wxDateTime::Jan, 2025, 12, 0, 0) + wxTimeSpan::Seconds(second++); });
    TimeEach(
        state,
        [&] {
            wxString error;
            Check(CreateBackup(big.db, "bench", error, &created), error.utf8_string());
        },
        [&] { fs::remove(created.utf8_string()); });
    SetBackupClockForTesting({});
    g_backupMs = state.counters["median_ms"];
}
BENCHMARK(BM_CreateBackup50MB)->Unit(benchmark::kMillisecond)->Iterations(15);

// The bare online copy, to show what CreateBackup adds around it.
void BM_BackupTo50MB(benchmark::State& state) {
    BigDatabase& big = BigDatabase::Get();
    const std::string copy = big.folder.File("online-copy.db");
    TimeEach(
        state,
        [&] {
            std::string error;
            Check(big.db.BackupTo(copy, error), error);
        },
        [&] { fs::remove(copy); });
}
BENCHMARK(BM_BackupTo50MB)->Unit(benchmark::kMillisecond)->Iterations(15);

// The yardsticks: the standard library's copy (in-kernel on Linux) and the toolkit's copy
// (a read and a write per 4 KB block, as the online copy does per page).
void BM_PlainCopy50MB(benchmark::State& state) {
    BigDatabase& big = BigDatabase::Get();
    const std::string copy = big.folder.File("plain-copy.db");
    TimeEach(
        state, [&] { fs::copy_file(big.folder.Database(), copy); }, [&] { fs::remove(copy); });
    g_copyMs = state.counters["median_ms"];
}
BENCHMARK(BM_PlainCopy50MB)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_WxCopyFile50MB(benchmark::State& state) {
    BigDatabase& big = BigDatabase::Get();
    const std::string copy = big.folder.File("wx-copy.db");
    TimeEach(
        state, [&] { Check(wxCopyFile(big.folder.Database(), copy), "wxCopyFile"); }, [&] { fs::remove(copy); });
    g_bufferedCopyMs = state.counters["median_ms"];
}
BENCHMARK(BM_WxCopyFile50MB)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_backupMs > 0 && g_copyMs > 0 && g_bufferedCopyMs > 0)
        std::printf("CreateBackup %.1f ms: %.2fx std::filesystem::copy_file (%.1f ms), %.2fx wxCopyFile (%.1f ms)\n",
                    g_backupMs, g_backupMs / g_copyMs, g_copyMs, g_backupMs / g_bufferedCopyMs, g_bufferedCopyMs);
    benchmark::Shutdown();
    return 0;
}
