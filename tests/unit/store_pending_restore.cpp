// Applying a staged restore and putting the former database back, cut off at every step (once,
// and again in the start after), and killed for real at random moments: the start after always
// ends on the restored data with the former data kept beside it, or on the former data, and
// never without it.
#include <sqlite3.h>

#include <map>
#include <random>
#include <string>

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <io.h>
#include <psapi.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>
#endif

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "store/backup_service.h"
#include "store/chosen_file_check.h"
#include "store/database.h"
#include "store/pending_restore.h"
#include "store_fixture.h"
#include "unreadable_marker.h"

namespace {

enum class Staged { kGood, kFailsToOpen };

using Files = std::map<std::string, std::string>;  // name in the data folder -> bytes

wxString Kept() { return DatabasePath() + ".before-restore"; }
wxString InFolder(const wxString& folder, const char* name) { return wxFileName(folder, name).GetFullPath(); }

// The data folder as the first start after staging finds it: the former database with its last
// commit only in its log, an older kept database and the checked copy of a chosen file (one that
// passes every check of the apply but not the open, when asked).
Files MakeFiles(Staged staged) {
    ScopedAppDirectory app;
    EXPECT_TRUE(wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    {
        Database db;
        std::string error;
        EXPECT_TRUE(db.Open(DatabasePath().utf8_string(), error)) << error;
        EXPECT_TRUE(db.Exec("INSERT INTO settings(key, value) VALUES('who', 'restored');", error)) << error;
        wxString message;
        EXPECT_TRUE(ExportFullConfig(db, app.Dir().File("chosen.db"), message)) << message;
        EXPECT_TRUE(ScheduleRestore(app.Dir().File("chosen.db"), message)) << message;
        if (staged == Staged::kFailsToOpen) RawExec(PendingRestorePath().utf8_string(), "PRAGMA user_version = 10;");
        EXPECT_TRUE(db.Exec("UPDATE settings SET value = 'former' WHERE key = 'who';", error)) << error;
        sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    RawExec(Kept().utf8_string(), "CREATE TABLE settings(key, value); INSERT INTO settings VALUES('who', 'older');");
    Files files;
    wxDir dir(DataDirectory());
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
        files[name.utf8_string()] = ReadText(wxFileName(DataDirectory(), name).GetFullPath());
    EXPECT_GT(files.count("launcher.db-wal"), 0u);
    return files;
}

void PutFiles(const Files& files, const wxString& data = DataDirectory()) {
    ASSERT_TRUE(wxFileName::Mkdir(data, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const auto& [name, bytes] : files) WriteText(wxFileName(data, U(name)).GetFullPath(), bytes);
}

// The "who" setting of a database file read with its log (and left as it is); "<none>" when there
// is no such file.
std::string Who(const wxString& path) {
    if (!wxFileExists(path)) return "<none>";
    sqlite3* db = nullptr;
    std::string who = "<unreadable>";
    if (sqlite3_open_v2(path.utf8_string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const auto rows = QueryRows(db, "SELECT value FROM settings WHERE key = 'who';");
        if (rows.size() == 1 && rows[0].size() == 1) who = rows[0][0];
    }
    sqlite3_close(db);
    return who;
}

// After a start that ran to its end: the staged file was applied with the former database kept,
// or (when it could not open) the former database is back; nothing staged or half-done is left.
void ExpectSettled(Staged staged, const wxString& data = DataDirectory()) {
    EXPECT_FALSE(wxFileName::Exists(InFolder(data, "launcher.db.restoring")));
    EXPECT_FALSE(wxFileName::Exists(InFolder(data, "launcher.db.pending-restore")));
    const wxString database = InFolder(data, "launcher.db"), kept = InFolder(data, "launcher.db.before-restore");
    if (staged == Staged::kGood) {
        EXPECT_EQ(Who(database), "restored");
        EXPECT_EQ(Who(kept), "former");
    } else {
        EXPECT_EQ(Who(database), "former");
        EXPECT_FALSE(wxFileName::Exists(kept));
    }
}

// A start as the program makes it, up to the opened database, that the step hook may end early.
class CutOffStart {
public:
    CutOffStart() {
        SetRestoreStepHookForTesting([this](const char*) {
            if (steps++ != stopAt) return false;
            stopped = true;
            return true;
        });
    }
    ~CutOffStart() { SetRestoreStepHookForTesting({}); }

    // Ends before step number stopAt (counted from 0; -1: never). False when it was ended early.
    bool Run(int stopBefore) {
        stopAt = stopBefore;
        steps = 0;
        stopped = false;
        wxString error;
        bool applied = false;
        ApplyPendingRestore(error, &applied);
        if (stopped) return false;
        Database db;
        std::string openError;
        if (db.Open(DatabasePath().utf8_string(), openError)) {
            if (applied) AcceptAppliedRestore();
        } else {
            EXPECT_TRUE(applied) << openError;
            EXPECT_TRUE(RevertAppliedRestore(error) || stopped) << error;
            if (!stopped) {
                EXPECT_TRUE(db.Open(DatabasePath().utf8_string(), openError)) << openError;
            }
        }
        return !stopped;
    }
    int Steps() const { return steps; }

private:
    int stopAt = -1;
    int steps = 0;
    bool stopped = false;
};

TEST(PendingRestore, AStartCutOffAtAnyStepIsFinishedOrRolledBackByTheNext) {
    for (const Staged staged : {Staged::kGood, Staged::kFailsToOpen}) {
        SCOPED_TRACE(staged == Staged::kGood ? "a good staged file" : "a staged file that fails to open");
        const Files files = MakeFiles(staged);
        CutOffStart start;
        int total = 0;
        {
            ScopedAppDirectory app;
            PutFiles(files);
            ASSERT_TRUE(start.Run(-1));
            total = start.Steps();
            ExpectSettled(staged);
        }
        EXPECT_GE(total, staged == Staged::kGood ? 6 : 12);
        int tried = 0;
        for (int first = 0; first < total; ++first) {
            // The start after is cut off too, at each of its first steps (those that finish or roll
            // back what the first began; after them it is a start like the first), then one runs
            // to its end.
            for (int second = 0; second <= 5; ++second) {
                SCOPED_TRACE("cut before step " + std::to_string(first) + ", then " + std::to_string(second));
                ScopedAppDirectory app;
                PutFiles(files);
                ASSERT_FALSE(start.Run(first));
                const bool secondRanToItsEnd = start.Run(second);
                if (!secondRanToItsEnd) {
                    ASSERT_TRUE(start.Run(-1));
                }
                ExpectSettled(staged);
                ++tried;
                if (secondRanToItsEnd) break;
            }
        }
        std::printf("%d steps, %d cut-off sequences\n", total, tried);
    }
}

// Without a marker no restore is in progress: the kept database stays where it is, and the staged
// copy is applied without taking its place.
TEST(PendingRestore, AFormerDatabaseLeftOnlyAsTheKeptOneStaysKeptWhileTheRestoreApplies) {
    const Files files = MakeFiles(Staged::kGood);
    ScopedAppDirectory app;
    PutFiles(files);
    // As an earlier version left it when it was cut off between its renames.
    ASSERT_TRUE(wxRenameFile(DatabasePath(), Kept()));
    ASSERT_TRUE(wxRenameFile(DatabasePath() + "-wal", Kept() + "-wal"));
    CutOffStart start;
    ASSERT_TRUE(start.Run(-1));
    ExpectSettled(Staged::kGood);
}

// The restored file in place and not opened yet, the former database kept: only the marker as the
// swap left it finishes the restore, or brings the kept database back when the restored file is
// gone. Any other marker names nothing: it goes, and a missing database starts empty.
TEST(PendingRestore, OnlyAMarkerOfARestoreInProgressFinishesItOrBringsTheKeptDatabaseBack) {
    const Files files = MakeFiles(Staged::kGood);
    enum class Put { kAsLeft, kOneByteTooLong, kAccepted, kGarbage, kFolder, kPipe };
    const struct {
        const char* what;
        Put marker;
        bool databaseDeleted;
        bool applied;
        std::string error;
        std::string database, kept;  // who they say afterwards
    } cases[] = {
        {"as the swap left it", Put::kAsLeft, false, true, "", "restored", "former"},
        {"one byte longer than the longest marker", Put::kOneByteTooLong, false, false, "", "restored", "former"},
        {"accepted", Put::kAccepted, false, false, "", "restored", "former"},
        {"garbage", Put::kGarbage, false, false, "", "restored", "former"},
        {"a folder", Put::kFolder, false, false, "", "restored", "former"},
#ifndef _WIN32
        {"a named pipe, which no one writes", Put::kPipe, false, false, "", "restored", "former"},
#endif
        {"as the swap left it, the database deleted", Put::kAsLeft, true, false,
         "找不到恢复的数据库，已换回恢复前的数据库。", "former", "<none>"},
        {"too long, the database deleted", Put::kOneByteTooLong, true, false, "", "<none>", "former"},
        {"accepted, the database deleted", Put::kAccepted, true, false, "", "<none>", "former"},
        {"garbage, the database deleted", Put::kGarbage, true, false, "", "<none>", "former"},
        {"a folder, the database deleted", Put::kFolder, true, false, "", "<none>", "former"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAppDirectory app;
        PutFiles(files);
        wxString error;
        bool applied = false;
        ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
        ASSERT_TRUE(applied);
        const wxString marker = DatabasePath() + ".restoring";
        const std::string asLeft = ReadText(marker);
        ASSERT_EQ(asLeft.substr(0, 10), "restoring ");
        // The longest marker is 52 bytes; this one begins with the marker as it was left.
        if (c.marker == Put::kOneByteTooLong) WriteText(marker, asLeft + std::string(53 - asLeft.size(), '\n'));
        if (c.marker == Put::kAccepted) WriteText(marker, "accepted\n");
        if (c.marker == Put::kGarbage) WriteText(marker, "restoring 12 x\n");
        if (c.marker == Put::kFolder) {
            ASSERT_TRUE(wxRemoveFile(marker));
            ASSERT_TRUE(wxMkdir(marker));
            WriteText(marker + "/inside", "x");
        }
#ifndef _WIN32
        if (c.marker == Put::kPipe) {
            ASSERT_TRUE(wxRemoveFile(marker));
            ASSERT_EQ(mkfifo(marker.utf8_string().c_str(), 0600), 0);
        }
#endif
        if (c.databaseDeleted) {
            ASSERT_TRUE(wxRemoveFile(DatabasePath()));
        }

        applied = !c.applied;
        EXPECT_EQ(ApplyPendingRestore(error, &applied), c.error.empty());
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(error.utf8_string(), c.error);
        EXPECT_EQ(Who(DatabasePath()), c.database);
        EXPECT_EQ(Who(Kept()), c.kept);
        EXPECT_EQ(wxFileName::Exists(marker), c.applied || c.marker == Put::kFolder);
    }
}

// A marker that is there but can't be read may be about a restore half-way: the start changes no
// file and says so (and keeps the database closed); once it can be read, the next start goes on
// from it. Here the restored file is in place, not opened yet.
TEST(PendingRestore, AMarkerThatCannotBeReadKeepsEveryFileAsItIs) {
    const Files files = MakeFiles(Staged::kGood);
    using Why = UnreadableMarker::Why;
#ifdef _WIN32
    const Why whys[] = {Why::kHeldOpen};
#else
    const Why whys[] = {Why::kDiskError, Why::kNoPermission};
#endif
    for (const Why why : whys) {
        SCOPED_TRACE(why == Why::kDiskError ? "a disk error" : why == Why::kNoPermission ? "no permission" : "held");
        ScopedAppDirectory app;
        PutFiles(files);
        wxString error;
        bool applied = false;
        ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
        ASSERT_TRUE(applied);
        const wxString marker = DatabasePath() + ".restoring";
        const std::string asLeft = ReadText(marker);
        const std::string restored = ReadText(DatabasePath()), kept = ReadText(Kept());
        {
            const UnreadableMarker unreadable(marker, why);
            bool mustNotOpen = false;
            applied = true;
            EXPECT_FALSE(ApplyPendingRestore(error, &applied, &mustNotOpen));
            EXPECT_FALSE(applied);
            EXPECT_TRUE(mustNotOpen);
            EXPECT_EQ(
                error,
                U("无法读取恢复进度的标记文件，数据库文件都没有改动。请确认程序能读取这个文件，然后重新启动：\n") +
                    marker);
        }
        EXPECT_EQ(ReadText(marker), asLeft);
        EXPECT_EQ(ReadText(DatabasePath()), restored);
        EXPECT_EQ(ReadText(Kept()), kept);

        bool mustNotOpen = true;
        EXPECT_TRUE(ApplyPendingRestore(error, &applied, &mustNotOpen)) << error;
        EXPECT_TRUE(applied);
        EXPECT_FALSE(mustNotOpen);
        // The restored file failing to open now still brings the former data back.
        ASSERT_TRUE(RevertAppliedRestore(error)) << error;
        EXPECT_EQ(Who(DatabasePath()), "former");
    }
}

// ApplyPendingRestore on the files as they are, where it may take little more memory than it
// has now: true when it succeeded within that. Linux: in a copy of this process whose address
// space is bounded to a quarter of a gigabyte more. Windows (where wine bounds no process's
// memory): here, looking at the highest the working set got.
bool AppliesWithinAQuarterGigabyteMore() {
    constexpr size_t kMore = size_t{256} << 20;
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS before{}, after{};
    before.cb = after.cb = sizeof before;
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    wxString error;
    const bool applied = ApplyPendingRestore(error);
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    const bool rose = after.PeakWorkingSetSize > before.PeakWorkingSetSize &&
                      after.PeakWorkingSetSize >= before.WorkingSetSize + kMore;
    return applied && !rose;
#else
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kMore;
        const rlimit bound{limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &bound) != 0) _exit(2);
        // Whatever happens, this copy of the test process ends here.
        try {
            wxString error;
            _exit(ApplyPendingRestore(error) ? 0 : 1);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

// No more of a marker is read than the longest one: a marker of a gigabyte (a sparse file) is
// garbage at its first bytes.
TEST(PendingRestore, AHugeMarkerIsReadNoFurtherThanTheLongestOne) {
    const Files files = MakeFiles(Staged::kGood);
    ScopedAppDirectory app;
    PutFiles(files);
    wxString error;
    bool applied = false;
    ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
    const wxString marker = DatabasePath() + ".restoring";
    {
        wxFile file(marker, wxFile::read_write);
#ifdef _WIN32
        DWORD returned = 0;  // sparse where the file system can
        DeviceIoControl(reinterpret_cast<HANDLE>(_get_osfhandle(file.fd())), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0,
                        &returned, nullptr);
#endif
        ASSERT_TRUE(file.IsOpened());
        ASSERT_NE(file.Seek((wxFileOffset{1} << 30) - 1), wxInvalidOffset);
        ASSERT_EQ(file.Write("", 1), 1u);
    }
    EXPECT_TRUE(AppliesWithinAQuarterGigabyteMore());
    EXPECT_FALSE(wxFileName::Exists(marker));
    EXPECT_EQ(Who(DatabasePath()), "restored");
}

// A folder under the name of the marker or of its temporary file keeps every restore from
// applying: the staged copy goes and the start says once what to remove; the database stays.
TEST(PendingRestore, AFolderInTheMarkersWayDropsTheStagedCopyWithOneMessage) {
    const Files files = MakeFiles(Staged::kGood);
    for (const char* name : {"launcher.db.restoring", "launcher.db.restoring.tmp"}) {
        SCOPED_TRACE(name);
        ScopedAppDirectory app;
        PutFiles(files);
        const wxString folder = InFolder(DataDirectory(), name);
        ASSERT_TRUE(wxMkdir(folder));
        WriteText(folder + "/inside", "x");
        wxString error;
        bool applied = true;
        EXPECT_FALSE(ApplyPendingRestore(error, &applied));
        EXPECT_FALSE(applied);
        EXPECT_EQ(error, U("恢复没有生效：请删除数据目录中的这个文件夹，然后重新恢复或导入：\n") + folder);
        EXPECT_FALSE(wxFileExists(PendingRestorePath()));
        EXPECT_EQ(Who(DatabasePath()), "former");
        EXPECT_EQ(Who(Kept()), "older");

        EXPECT_TRUE(ApplyPendingRestore(error, &applied)) << error;
        EXPECT_FALSE(applied);
        EXPECT_TRUE(wxDirExists(folder));
    }
}

TEST(PendingRestore, AStagedCopyDamagedAfterItsCheckIsDroppedAndTheDatabaseStays) {
    Files files = MakeFiles(Staged::kGood);
    std::string& staged = files["launcher.db.pending-restore"];
    ASSERT_GT(staged.size(), 3 * 4096u);
    staged.replace(staged.size() - 4096, 4096, std::string(4096, '\0'));  // its last page zeroed
    ScopedAppDirectory app;
    PutFiles(files);
    wxString error;
    bool applied = true;
    EXPECT_FALSE(ApplyPendingRestore(error, &applied));
    EXPECT_FALSE(applied);
    EXPECT_TRUE(error.StartsWith(U("待恢复的数据库备份已损坏，恢复没有生效：\n"))) << error;
    EXPECT_GT(error.length(), U("待恢复的数据库备份已损坏，恢复没有生效：\n").length());
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
    EXPECT_EQ(Who(DatabasePath()), "former");
    EXPECT_EQ(Who(Kept()), "older");
}

TEST(PendingRestore, NothingKeptToPutBackIsAFailureThatLeavesTheDatabase) {
    Files files = MakeFiles(Staged::kFailsToOpen);
    files.erase("launcher.db");
    files.erase("launcher.db-wal");
    files.erase("launcher.db-shm");
    files.erase("launcher.db.before-restore");
    ScopedAppDirectory app;
    PutFiles(files);
    wxString error;
    bool applied = false;
    ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
    ASSERT_TRUE(applied);
    EXPECT_FALSE(RevertAppliedRestore(error));
    EXPECT_EQ(error, U("无法换回恢复前的数据库：") + Kept());
    EXPECT_TRUE(wxFileExists(DatabasePath()));  // the applied file stays where it is
}

#ifndef _WIN32

// The random seed comes from ZENDRIK_TEST_SEED when set, so a failing run can be replayed.
uint32_t TestSeed() {
    if (const char* text = std::getenv("ZENDRIK_TEST_SEED"); text && *text)
        return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

// Runs the start in a child process and kills it once it has printed `linesBeforeKill` lines (or
// "done") and `jitter` more has passed, so the kill falls anywhere inside the next step. Gives the
// last line it printed, or "" when it was not killed by the signal.
std::string StartAndKill(const wxString& programFolder, size_t linesBeforeKill, std::chrono::microseconds jitter,
                         size_t* linesPrinted = nullptr) {
    // Closed on exec, so that the children of rounds that run side by side don't hold each other's.
    int output[2], input[2];
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0) return "";
    const std::string helper = std::string(ZENDRIK_TEST_BIN_DIR) + "/restore_start";
    const std::string folder = programFolder.utf8_string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(input[0], STDIN_FILENO);
        for (const int fd : {output[0], output[1], input[0], input[1]}) close(fd);
        execl(helper.c_str(), helper.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    close(input[0]);
    std::string text, last;
    size_t lines = 0;
    bool killed = false;
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            last = text.substr(0, end);
            ++lines;
        }
        if (!killed && (lines >= linesBeforeKill || last == "done")) {
            std::this_thread::sleep_for(jitter);
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(output[0]);
    close(input[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (linesPrinted) *linesPrinted = lines;
    const bool bySigkill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(bySigkill) << "the start ended on its own (status " << status << "); is restore_start built?";
    return bySigkill ? last : "";
}

TEST(PendingRestore, NoKillAtAnyMomentLosesTheFormerData) {
    const uint32_t seed = TestSeed();
    std::printf("seed %u (replay with ZENDRIK_TEST_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::map<Staged, Files> files = {{Staged::kGood, MakeFiles(Staged::kGood)},
                                           {Staged::kFailsToOpen, MakeFiles(Staged::kFailsToOpen)}};
    // How many lines a start that is not cut off prints, for each kind of staged file.
    std::map<Staged, size_t> lines;
    for (const auto& [staged, made] : files) {
        TempDir folder;
        PutFiles(made, folder.File("data"));
        ASSERT_EQ(StartAndKill(folder.Path(), SIZE_MAX, {}, &lines[staged]), "done");
        ExpectSettled(staged, folder.File("data"));
    }

    // Each round in a folder of its own: a start killed at a random line and moment, then a start
    // that runs to its end. Rounds run side by side; their moments come from the seed beforehand.
    struct Round {
        Staged staged;
        size_t linesBeforeKill;
        std::chrono::microseconds jitter;
        std::string lastLine;
    };
    constexpr int kRounds = 300;
    std::vector<Round> rounds;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitterUs(0, 400);
    for (int i = 0; i < kRounds; ++i) {
        const Staged staged = i % 3 == 2 ? Staged::kFailsToOpen : Staged::kGood;
        std::uniform_int_distribution<size_t> linesBeforeKill(1, lines[staged]);
        const size_t kill = linesBeforeKill(random);
        rounds.push_back({staged, kill, std::chrono::microseconds(jitterUs(random)), ""});
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < rounds.size();) {
            SCOPED_TRACE("round " + std::to_string(i));
            Round& round = rounds[i];
            TempDir folder;
            PutFiles(files.at(round.staged), folder.File("data"));
            round.lastLine = StartAndKill(folder.Path(), round.linesBeforeKill, round.jitter);
            EXPECT_EQ(StartAndKill(folder.Path(), SIZE_MAX, {}), "done");
            ExpectSettled(round.staged, folder.File("data"));
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 6; ++i) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();

    std::map<std::string, int> lastLines;  // where the kills landed: the last line printed before
    for (const Round& round : rounds) ++lastLines[round.lastLine];
    std::printf("%d kills; last line before the kill:", kRounds);
    for (const auto& [line, count] : lastLines) std::printf(" [%s] %d", line.c_str(), count);
    std::printf("\n");
}

#endif

}  // namespace
