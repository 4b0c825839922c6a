#include "app/startup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef __WINDOWS__
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "child_process.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "fake_platform/fake_single_instance.h"
#include "piped_child.h"
#include "store/backup_service.h"
#include "store/chosen_file_check.h"
#include "store/pending_restore.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

struct Box {
    wxString text;
    wxString caption;
    long style;
};

// Column 0 of the first row, on a connection of its own ("" when there is no row).
std::string Query(const wxString& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.utf8_string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

void ExecOn(const wxString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.utf8_string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

wxString ReadFile(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

void WriteFile(const wxString& path, const char* bytes) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes, strlen(bytes));
}

// The instance lock as another live instance of this user holds it, with its running lock (an
// older version holds none).
class HoldLockForAnotherProcess {
public:
    explicit HoldLockForAnotherProcess(const wxString& name, bool withRunningLock = true) {
        if (withRunningLock) {
            EXPECT_EQ(running_.Acquire(wxFileName(DataDirectory(), "running.lock").GetFullPath().utf8_string()),
                      platform::LockResult::kLocked);
        }
#ifdef __WINDOWS__
        // A named mutex: a second Create in this process finds it taken as well.
        EXPECT_TRUE(checker_.Create(name));
#else
        // A lock file naming our parent (alive, same user), as the toolkit's checker writes it.
        const wxString path = wxFileName(DataDirectory(), name).GetFullPath();
        WriteFile(path, std::to_string(getppid()).c_str());
        chmod(path.fn_str(), S_IRUSR | S_IWUSR);
#endif
    }

private:
    platform::ExclusiveFileLock running_;
#ifdef __WINDOWS__
    wxSingleInstanceChecker checker_;
#endif
};

class AppStartup : public ::testing::Test {
protected:
    ~AppStartup() override { fake_platform::ResetSingleInstance(); }
    AppStartup() {
        fake_platform::ResetSingleInstance();
        hooks.messageBox = [this](const wxString& text, const wxString& caption, long style) {
            boxes.push_back({text, caption, style});
        };
        hooks.askRunningInstance = [this](platform::InstanceRequest request) {
            requests.push_back(request);
            ++showRequests;
            return platform::RequestAnswer::kTaken;
        };
        hooks.askAgainAfter = std::chrono::milliseconds(0);
#ifdef __WINDOWS__
        // The mutex is per session: keep tests that run side by side from meeting.
        hooks.instanceName = wxString::Format("Zendrik-test-%lu", wxGetProcessId());
#endif
    }

    bool Start(bool hidden = false) { return PrepareServices(hidden, hooks, services, &handedOver); }
    void MakeDataDirectory() { ASSERT_TRUE(wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)); }

    ScopedAppDirectory appDir;
    StartupHooks hooks;
    AppServices services;
    bool handedOver = true;  // the start must clear it
    std::vector<Box> boxes;
    int showRequests = 0;
    std::vector<platform::InstanceRequest> requests;
};

TEST(AppArguments, OnlyTheExactSwitchAfterTheProgramNameStartsHidden) {
    struct Case {
        std::vector<const char*> argv;
        bool hidden;
    };
    const Case cases[] = {
        {{"zendrik"}, false},
        {{"zendrik", "--autostart"}, true},
        {{"zendrik", "file.txt", "-x", "--autostart"}, true},
        {{"zendrik", "--AUTOSTART"}, false},
        {{"zendrik", "--autostart=1"}, false},
        {{"zendrik", "--autostar"}, false},
        {{"zendrik", " --autostart"}, false},
        {{"--autostart"}, false},  // the program's own name is not an argument
    };
    for (const Case& c : cases) {
        wxArrayString argv;
        for (const char* a : c.argv) argv.push_back(a);
        EXPECT_EQ(StartHiddenRequested(argv), c.hidden) << wxJoin(argv, ' ');
    }
}

TEST_F(AppStartup, AFirstStartInAnEmptyFolderCreatesTheDatabaseAndTodaysBackup) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(services.settings && services.apps && services.categories && services.notes && services.automations &&
                services.database);
    EXPECT_TRUE(wxDirExists(DataDirectory()));
    EXPECT_EQ(Query(DatabasePath(), "PRAGMA user_version"), "9");
    EXPECT_EQ(Query(DatabasePath(), "SELECT name FROM categories WHERE id = 1"), "未分类");

    wxArrayString backups;
    wxDir::GetAllFiles(BackupDirectory(), &backups, "*.db", wxDIR_FILES);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(wxFileName(backups[0]).GetFullName(), "auto-" + wxDateTime::Now().Format("%Y%m%d") + ".db");
#ifndef __WINDOWS__
    EXPECT_TRUE(wxFileExists(wxFileName(DataDirectory(), "instance.lock").GetFullPath()));
#endif
}

TEST_F(AppStartup, ADataFolderThatCannotBeCreatedEndsTheStartWithABox) {
    WriteFile(DataDirectory(), "not a folder");
    EXPECT_FALSE(Start());
    EXPECT_FALSE(handedOver) << "a failed start is not a hand-over";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("无法创建数据目录：\n") + DataDirectory());
    EXPECT_EQ(boxes[0].caption, U("错误"));
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_FALSE(services.instanceChecker);
}

// A hidden start asks only whether the running one runs on: it shows nothing.
TEST_F(AppStartup, ASecondInstanceAsksTheFirstToShowItselfUnlessStartedHidden) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "normal");
        MakeDataDirectory();
        HoldLockForAnotherProcess first(hooks.instanceName);
        requests.clear();
        AppServices second;
        handedOver = false;
        EXPECT_FALSE(PrepareServices(hidden, hooks, second, &handedOver));
        EXPECT_TRUE(handedOver);
        EXPECT_EQ(requests, std::vector<platform::InstanceRequest>{hidden ? platform::InstanceRequest::kStayRunning
                                                                          : platform::InstanceRequest::kShowWindow});
        EXPECT_FALSE(second.database);
        EXPECT_FALSE(wxFileExists(DatabasePath()));
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(AppStartup, TheLockIsReleasedWithTheServices) {
    ASSERT_TRUE(Start());
    ReleaseServices(services);
    EXPECT_FALSE(services.database);
    AppServices next;
    EXPECT_TRUE(PrepareServices(false, hooks, next));
    EXPECT_EQ(showRequests, 0);
}

TEST_F(AppStartup, ADatabaseOfANewerVersionEndsTheStartWithABoxAndALogEntry) {
    MakeDataDirectory();
    ExecOn(DatabasePath(), "PRAGMA user_version = 10;");
    EXPECT_FALSE(Start());
    const wxString reason = U("数据库版本高于当前程序支持的版本，请升级程序。");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("无法打开数据库：\n") + reason);
    EXPECT_EQ(boxes[0].caption, U("错误"));
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_FALSE(services.apps);
    EXPECT_FALSE(services.settings);
    EXPECT_TRUE(ReadFile(ErrorLogPath()).Contains("  " + U("无法打开数据库：") + reason + "\n"));
    EXPECT_EQ(Query(DatabasePath(), "PRAGMA user_version"), "10");  // left as it was
}

TEST_F(AppStartup, AStagedRestoreThatFailsIsReportedKeptAndTheStartGoesOn) {
    ASSERT_TRUE(Start());
    services.settings->Set("marker", "former");
    ReleaseServices(services);
    // A folder where the replaced database would be kept: the staged file is not put in place.
    const wxString kept = DatabasePath() + ".before-restore";
    ASSERT_TRUE(wxFileName::Mkdir(kept));
    WriteFile(kept + "/inside", "x");
    ASSERT_TRUE(wxCopyFile(DatabasePath(), PendingRestorePath()));
    ExecOn(PendingRestorePath(), "UPDATE settings SET value = 'staged' WHERE key = 'marker';");
    const wxULongLong stagedSize = wxFileName::GetSize(PendingRestorePath());
    AppServices next;
    ASSERT_TRUE(PrepareServices(false, hooks, next));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("无法应用待恢复的数据库备份：") + PendingRestorePath());
    EXPECT_EQ(boxes[0].caption, U("恢复备份失败"));
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_WARNING);
    EXPECT_TRUE(ReadFile(ErrorLogPath()).Contains(boxes[0].text));
    EXPECT_EQ(next.settings->Get("marker", ""), "former");
    EXPECT_EQ(wxFileName::GetSize(PendingRestorePath()), stagedSize);  // kept for the next start
}

TEST_F(AppStartup, AStagedRestoreReplacesTheDatabaseBeforeItIsOpened) {
    ASSERT_TRUE(Start());
    ReleaseServices(services);
    const wxString staged = appDir.Dir().File("staged.db");
    ASSERT_TRUE(wxCopyFile(DatabasePath(), staged));
    ExecOn(staged, "INSERT INTO settings(key, value) VALUES('marker', 'restored');");
    ASSERT_TRUE(wxRenameFile(staged, PendingRestorePath()));

    AppServices next;
    ASSERT_TRUE(PrepareServices(false, hooks, next));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(next.settings->Get("marker", ""), "restored");
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
    // The check of the staged copy leaves no log of its own beside it.
    EXPECT_FALSE(wxFileExists(PendingRestorePath() + "-wal"));
    EXPECT_FALSE(wxFileExists(PendingRestorePath() + "-shm"));
}

// The restore is applied while the start-up lock is held, and the lock is let go once the
// database is open; a lock that can't be taken ends the start with a box.
TEST_F(AppStartup, OneStartAtATimeAppliesARestoreUnderTheStartupLock) {
    ASSERT_TRUE(Start());
    ReleaseServices(services);
    ASSERT_TRUE(wxCopyFile(DatabasePath(), PendingRestorePath()));
    const std::string lock = wxFileName(DataDirectory(), "startup.lock").GetFullPath().utf8_string();
    std::vector<bool> heldAtSteps;
    SetRestoreStepHookForTesting([&](const char*) {
        heldAtSteps.push_back(fake_platform::LockHeld(lock));
        return false;
    });
    AppServices next;
    const bool started = PrepareServices(false, hooks, next);
    SetRestoreStepHookForTesting({});
    ASSERT_TRUE(started);
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
    ASSERT_FALSE(heldAtSteps.empty());
    EXPECT_EQ(std::count(heldAtSteps.begin(), heldAtSteps.end(), true), static_cast<long>(heldAtSteps.size()));
    EXPECT_FALSE(fake_platform::LockHeld(lock));
    EXPECT_TRUE(boxes.empty());
    ReleaseServices(next);

    fake_platform::SingleInstance().failLocks = true;
    AppServices refused;
    EXPECT_FALSE(PrepareServices(false, hooks, refused, &handedOver));
    fake_platform::SingleInstance().failLocks = false;
    EXPECT_FALSE(handedOver);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("无法锁定数据目录：\n") + U(lock));
    EXPECT_EQ(boxes[0].caption, U("错误"));
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_FALSE(refused.database);
}

// A second start whose request is not taken asks again for as long as the other holds its lock:
// one still starting takes it later, and once one that was ending has gone the start goes on in
// its place, hidden or not. An instance out of reach (elevated) is told to a normal start.
TEST_F(AppStartup, ASecondStartAsksAgainUntilItsRequestIsTakenOrTheOtherHasEnded) {
    using platform::RequestAnswer;
    constexpr int kNever = 1000;
    const struct {
        const char* what;
        bool hidden;
        int takenAt;    // the ask that is taken (from 1); kNever: none
        int endsAfter;  // the ask after which the other instance ends; kNever: it stays
        bool outOfReach;
        bool starts;
        int asks;
        bool box;
    } cases[] = {
        {"taken at once", false, 1, kNever, false, false, 1, false},
        {"still starting: taken at the fifth ask", false, 5, kNever, false, false, 5, false},
        {"ending: the other ends", false, kNever, 3, false, true, 3, false},
        {"hidden, the other runs on", true, 1, kNever, false, false, 1, false},
        {"hidden, still starting", true, 4, kNever, false, false, 4, false},
        {"hidden, ending: the other ends", true, kNever, 2, false, true, 2, false},
        {"out of reach", false, kNever, kNever, true, false, 1, true},
        {"hidden, out of reach", true, kNever, kNever, true, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAppDirectory folder;
        MakeDataDirectory();
        auto other = std::make_unique<HoldLockForAnotherProcess>(hooks.instanceName);
        int asks = 0;
        boxes.clear();
        hooks.askRunningInstance = [&](platform::InstanceRequest request) {
            EXPECT_EQ(request,
                      c.hidden ? platform::InstanceRequest::kStayRunning : platform::InstanceRequest::kShowWindow);
            ++asks;
            if (asks == c.endsAfter) other.reset();
            if (c.outOfReach) return RequestAnswer::kOutOfReach;
            return asks == c.takenAt ? RequestAnswer::kTaken : RequestAnswer::kNotTaken;
        };
        AppServices start;
        EXPECT_EQ(PrepareServices(c.hidden, hooks, start, &handedOver), c.starts);
        EXPECT_EQ(handedOver, !c.starts);
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(static_cast<bool>(start.database), c.starts);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, U("程序已以管理员身份运行，无法从这里显示它的窗口。"));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        ReleaseServices(start);
    }
}

// Ends a start that would look on for ever, so that the test fails with a message instead of by
// its time limit: after a bound far above what any row takes, the other instance's locks go and the
// start runs (which every row counts as a fault as well). It watches through the start's clock,
// which every look reads.
class StartWatchdog {
public:
    explicit StartWatchdog(StartupHooks& hooks)
        : hooks_(hooks), clock_(hooks.clock), began_(std::chrono::steady_clock::now()) {
        hooks.clock = [this, clock = hooks.clock] {
            if (!fired_ && std::chrono::steady_clock::now() - began_ > std::chrono::seconds(30)) {
                fired_ = true;
                ADD_FAILURE() << "the start still looks for the other instance after 30 s: it never gives up";
                fake_platform::SingleInstance().heldLocks.clear();
                fake_platform::SingleInstance().instanceHold = platform::InstanceHold::kNone;
            }
            return clock();
        };
    }
    ~StartWatchdog() { hooks_.clock = clock_; }
    StartWatchdog(const StartWatchdog&) = delete;
    StartWatchdog& operator=(const StartWatchdog&) = delete;

private:
    StartupHooks& hooks_;
    std::function<std::chrono::steady_clock::time_point()> clock_;
    std::chrono::steady_clock::time_point began_;
    bool fired_ = false;
};

// An instance that gives no sign of life (stopped, hung, a holder of its lock that is no instance,
// or one stuck in its start or waiting in a box of its start) is given up on once the bound has
// passed without any: a normal start says so in a box with its process number, a hidden one in the
// error log, and neither runs. An answer resets the bound, and so does the note of a start on its
// way that moves (it is slow, not stuck): that one is waited for however long it takes. Here the
// bound is 0: the first look without a sign of life ends the start.
TEST_F(AppStartup, AStartGivesUpOnAnInstanceThatDoesNotAnswerUnlessItIsStillStarting) {
    using platform::RequestAnswer;
    constexpr RequestAnswer kNo = RequestAnswer::kNoAnswer;
    enum class Note { kNone, kMoves, kStaysStarting, kStaysInDialog };
    const wxString told = U("程序已在运行，但没有回应（进程号 4321）。请等它恢复或结束它，然后重新启动。");
    const wxString stuck = U("程序正在启动，但没有回应（进程号 777）。请等它恢复或结束它，然后重新启动。");
    const wxString inDialog =
        U("程序正在启动，但在等待它的一个对话框（进程号 777）。请先回答那个对话框，然后重新启动。");
    const wxString title = U("泽德 - Zendrik");
    const struct {
        const char* what;
        bool hidden;
        int64_t holder;                      // the process number the system tells
        std::vector<RequestAnswer> answers;  // to the asks in turn; the last one repeats
        int startingAsks;                    // asks while the other holds the start-up lock; -1: for ever
        Note note;                           // what its start keeps in the start-up lock meanwhile
        int asks;
        bool handedOver;
        wxString text;  // of the box and the log; empty: none
        wxString caption;
        long icon;
    } cases[] = {
        {"stopped", false, 4321, {kNo}, 0, Note::kNone, 1, false, told, U("错误"), wxICON_ERROR},
        {"stopped, hidden start", true, 4321, {kNo}, 0, Note::kNone, 1, false, told, "", 0},
        {"no process number",
         false,
         0,
         {kNo},
         0,
         Note::kNone,
         1,
         false,
         U("程序已在运行，但没有回应。请等它恢复或结束它，然后重新启动。"),
         U("错误"),
         wxICON_ERROR},
        {"answers no twice, then stops",
         false,
         4321,
         {RequestAnswer::kNotTaken, RequestAnswer::kNotTaken, kNo},
         0,
         Note::kNone,
         3,
         false,
         told,
         U("错误"),
         wxICON_ERROR},
        {"slow in its start, then up",
         false,
         4321,
         {kNo, kNo, kNo, RequestAnswer::kTaken},
         3,
         Note::kMoves,
         4,
         true,
         "",
         "",
         0},
        {"hidden, slow in its start, then up",
         true,
         4321,
         {kNo, kNo, RequestAnswer::kTaken},
         2,
         Note::kMoves,
         3,
         true,
         "",
         "",
         0},
        {"stuck in its start", false, 4321, {kNo}, -1, Note::kStaysStarting, 2, false, stuck, U("错误"), wxICON_ERROR},
        {"in a box of its start",
         false,
         4321,
         {kNo},
         -1,
         Note::kStaysInDialog,
         2,
         false,
         inDialog,
         title,
         wxICON_INFORMATION},
        {"hidden, in a box of its start", true, 4321, {kNo}, -1, Note::kStaysInDialog, 2, false, inDialog, "", 0},
        {"an older start that keeps no note",
         false,
         4321,
         {kNo},
         -1,
         Note::kNone,
         1,
         false,
         told,
         U("错误"),
         wxICON_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAppDirectory folder;
        MakeDataDirectory();
        fake_platform::ResetSingleInstance();
        fake_platform::SingleInstance().holderProcess = c.holder;
        auto other = std::make_unique<HoldLockForAnotherProcess>(hooks.instanceName);
        auto starting = std::make_unique<platform::ExclusiveFileLock>();
        int notes = 0;
        const auto writeNote = [&] {
            const char* state = c.note == Note::kStaysInDialog ? "dialog" : "starting";
            const int count = c.note == Note::kMoves ? ++notes : 5;
            starting->WriteNote(std::string(state) + " 777 " + std::to_string(count));
        };
        if (c.startingAsks != 0) {
            ASSERT_EQ(starting->Acquire(wxFileName(DataDirectory(), "startup.lock").GetFullPath().utf8_string()),
                      platform::LockResult::kLocked);
            fake_platform::SingleInstance().instanceHold = platform::InstanceHold::kLive;
            if (c.note != Note::kNone) writeNote();
        }
        hooks.noAnswerLimit = std::chrono::milliseconds(0);
        int asks = 0;
        hooks.askRunningInstance = [&](platform::InstanceRequest) {
            const RequestAnswer answer = c.answers[std::min<size_t>(asks, c.answers.size() - 1)];
            if (++asks == c.startingAsks) starting->Release();
            if (starting->Held() && c.note != Note::kNone) writeNote();
            return answer;
        };
        StartWatchdog watchdog(hooks);
        boxes.clear();
        AppServices start;
        EXPECT_FALSE(PrepareServices(c.hidden, hooks, start, &handedOver));
        EXPECT_EQ(handedOver, c.handedOver);
        EXPECT_EQ(asks, c.asks);
        EXPECT_FALSE(start.database) << "a second instance ran";
        if (c.text.empty() || c.hidden) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].caption, c.caption);
            EXPECT_EQ(boxes[0].style, wxOK | c.icon);
        }
        if (!c.text.empty()) {
            EXPECT_TRUE(ReadFile(ErrorLogPath()).Contains(c.text));
        }
        ReleaseServices(start);
    }
}

// Beside an instance that is stopped, other starts that wait as this one does hold the start-up
// lock for a moment at each of their looks; the start's clock goes on through those looks (only the
// instance's own sign of life resets it), so it gives up after the bound. The clock here moves one
// second at each ask, and every other look finds the lock held by such a start.
TEST_F(AppStartup, AnotherWaitingStartsLooksDoNotPutOffTheBound) {
    MakeDataDirectory();
    fake_platform::SingleInstance().holderProcess = 4321;
    fake_platform::SingleInstance().instanceHold = platform::InstanceHold::kLive;
    HoldLockForAnotherProcess other(hooks.instanceName);
    const std::string lock = wxFileName(DataDirectory(), "startup.lock").GetFullPath().utf8_string();
    platform::ExclusiveFileLock looking;  // the other waiting start's look
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    hooks.clock = [&] { return now; };
    hooks.noAnswerLimit = std::chrono::seconds(10);
    int asks = 0;
    hooks.askRunningInstance = [&](platform::InstanceRequest) {
        now += std::chrono::seconds(1);
        if (++asks % 2 == 1) EXPECT_EQ(looking.Acquire(lock), platform::LockResult::kLocked);
        else looking.Release();
        return platform::RequestAnswer::kNoAnswer;
    };
    StartWatchdog watchdog(hooks);
    EXPECT_FALSE(Start(true));
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(asks, 10) << "the bound of 10 s was put off";
    EXPECT_TRUE(ReadFile(ErrorLogPath())
                    .Contains(U("程序已在运行，但没有回应（进程号 4321）。请等它恢复或结束它，然后重新启动。")));
}

// The start that is on its way up keeps its note in the start-up lock: moving while it works, in
// the dialog state while a box of its start waits for the user, and cleared once it is through.
TEST_F(AppStartup, AStartOnItsWayUpKeepsANoteThatTellsWorkFromABox) {
    const std::string lock = wxFileName(DataDirectory(), "startup.lock").GetFullPath().utf8_string();
    const std::string process = std::to_string(wxGetProcessId());
    hooks.progressEvery = std::chrono::milliseconds(1);
    ASSERT_TRUE(Start());
    ReleaseServices(services);
    EXPECT_EQ(platform::ReadLockNote(lock), "");

    // While the start is busy with one step (here a staged restore's first), the note still moves.
    ASSERT_TRUE(wxCopyFile(DatabasePath(), PendingRestorePath()));
    std::string working, movedTo;
    SetRestoreStepHookForTesting([&](const char*) {
        if (!working.empty()) return false;
        working = platform::ReadLockNote(lock);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((movedTo = platform::ReadLockNote(lock)) == working && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return false;
    });
    const bool restored = Start();
    SetRestoreStepHookForTesting({});
    ASSERT_TRUE(restored);
    ReleaseServices(services);
    EXPECT_EQ(working.substr(0, 9 + process.size()), "starting " + process);
    EXPECT_NE(movedTo, working) << "the note stood still for 30 s while the start worked";
    EXPECT_EQ(movedTo.substr(0, 9 + process.size()), "starting " + process);

    // A box of the start (a staged copy that is no database) waits in the dialog state.
    WriteFile(PendingRestorePath(), "not a database");
    std::vector<std::string> seen;
    hooks.messageBox = [&](const wxString&, const wxString&, long) { seen.push_back(platform::ReadLockNote(lock)); };
    ASSERT_TRUE(Start());
    ASSERT_EQ(seen.size(), 1u) << "no box";
    EXPECT_EQ(seen[0].substr(0, 7 + process.size()), "dialog " + process);
    EXPECT_EQ(platform::ReadLockNote(lock), "");
}

// A lock file that can't be looked into (this user can't open it, its lock can't be asked for) may
// be a live instance's: it is asked and not taken away; where nothing answers for a while the
// start ends with a box. Only where the folder keeps no locks at all is it taken over.
TEST_F(AppStartup, ALockFileThatCantBeLookedIntoIsHeldToBeLive) {
    using platform::RequestAnswer;
    const struct {
        const char* what;
        platform::InstanceHold hold;
        bool locksUnsupported;
        bool answered;
        bool starts;
        bool handedOver;
        const char* box;
    } cases[] = {
        {"unknown, answered", platform::InstanceHold::kUnknown, false, true, false, true, nullptr},
        {"unknown, never answered", platform::InstanceHold::kUnknown, false, false, false, false,
         "无法检查程序是否已在运行：\n"},
        {"unknown, no locks in the folder", platform::InstanceHold::kUnknown, true, false, true, false,
         "数据目录所在的文件系统不支持文件锁，无法确认程序是否已在运行，程序照常启动：\n"},
        {"nobody holds it", platform::InstanceHold::kNone, false, false, true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAppDirectory folder;
        MakeDataDirectory();
        fake_platform::ResetSingleInstance();
        // The toolkit's check says another runs; what is behind it, FindInstanceHold says.
        HoldLockForAnotherProcess older(hooks.instanceName, false);
        fake_platform::SingleInstance().instanceHold = c.hold;
        fake_platform::SingleInstance().locksUnsupported = c.locksUnsupported;
        hooks.unseenHolderWait = std::chrono::milliseconds(0);
        int asks = 0;
        hooks.askRunningInstance = [&](platform::InstanceRequest) {
            ++asks;
            return c.answered ? RequestAnswer::kTaken : RequestAnswer::kNotTaken;
        };
        boxes.clear();
        AppServices start;
        EXPECT_EQ(PrepareServices(false, hooks, start, &handedOver), c.starts);
        EXPECT_EQ(handedOver, c.handedOver);
        EXPECT_EQ(asks > 0, c.hold == platform::InstanceHold::kUnknown && !c.locksUnsupported);
        const wxString lockFile = wxFileName(DataDirectory(), hooks.instanceName).GetFullPath();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, U(c.box) + (c.locksUnsupported ? DataDirectory() : lockFile));
        }
#ifndef __WINDOWS__
        // Kept while it may be live; taken over (made anew by this start) otherwise.
        EXPECT_EQ(ReadText(lockFile) == std::to_string(getppid()), !c.starts) << ReadText(lockFile);
#endif
        ReleaseServices(start);
    }
}

// A full disk and a folder that refuses the write are told apart; the start ends before it looks
// for another instance.
TEST_F(AppStartup, ADataFolderThatCantBeWrittenEndsTheStartWithTheReason) {
    const struct {
        platform::FolderWrite write;
        const char* text;
    } cases[] = {
        {platform::FolderWrite::kDiskFull, "数据目录所在的磁盘已满：\n"},
        {platform::FolderWrite::kRefused, "无法写入数据目录：\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fake_platform::SingleInstance().folderWrite = c.write;
        boxes.clear();
        AppServices start;
        EXPECT_FALSE(PrepareServices(false, hooks, start, &handedOver));
        EXPECT_FALSE(handedOver);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, U(c.text) + DataDirectory());
        EXPECT_EQ(boxes[0].caption, U("错误"));
        EXPECT_FALSE(start.instanceChecker);
        EXPECT_FALSE(start.database);
    }
}

// On a file system that keeps no locks nothing can tell a second instance: the start says so once
// and goes on as the one instance where the database opens; where it doesn't, one box says why.
TEST_F(AppStartup, AFileSystemWithoutLocksIsToldOnceAndTheStartRunsOnlyWhereItCan) {
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the database opens" : "the database does not open");
        ScopedAppDirectory folder;
        MakeDataDirectory();
        if (!opens) ExecOn(DatabasePath(), "PRAGMA user_version = 10;");
        fake_platform::SingleInstance().locksUnsupported = true;
        boxes.clear();
        AppServices start;
        EXPECT_EQ(PrepareServices(false, hooks, start, &handedOver), opens);
        EXPECT_FALSE(handedOver);
        const wxString text =
            opens
                ? U("数据目录所在的文件系统不支持文件锁，无法确认程序是否已在运行，程序照常启动：\n") + DataDirectory()
                : U("数据目录所在的文件系统不支持文件锁，程序无法在这里运行：\n") + DataDirectory() + "\n" +
                      U("数据库版本高于当前程序支持的版本，请升级程序。");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].style, wxOK | (opens ? wxICON_WARNING : wxICON_ERROR));
        EXPECT_TRUE(ReadFile(ErrorLogPath()).Contains(opens ? text : text.BeforeLast('\n')));
        EXPECT_EQ(static_cast<bool>(start.settings), opens);
        ReleaseServices(start);
    }
}

TEST_F(AppStartup, AFailingDailyBackupIsOnlyLogged) {
    MakeDataDirectory();
    WriteFile(BackupDirectory(), "in the way");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(services.settings);
    EXPECT_TRUE(ReadFile(ErrorLogPath()).Contains(BackupDirectory()));
}

// The files of a data folder by name, and the folder made of them again.
using Files = std::map<std::string, std::string>;

Files FilesOf(const wxString& folder) {
    Files files;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
        files[name.utf8_string()] = ReadText(wxFileName(folder, name).GetFullPath());
    return files;
}

void PutFiles(const Files& files, const wxString& folder) {
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const auto& [name, bytes] : files) WriteText(wxFileName(folder, U(name)).GetFullPath(), bytes);
}

// The "who" setting of a database file, read with its log; "<none>" when there is no such file.
std::string Who(const wxString& path) {
    return wxFileExists(path) ? Query(path, "SELECT value FROM settings WHERE key = 'who'") : "<none>";
}

// A data folder with a restore staged: the database says "former", the staged copy "restored".
Files DataFolderWithAStagedRestore() {
    ScopedAppDirectory app;
    StartupHooks hooks;
    std::vector<wxString> boxes;
    hooks.messageBox = [&](const wxString& text, const wxString&, long) { boxes.push_back(text); };
    AppServices services;
    EXPECT_TRUE(PrepareServices(false, hooks, services));
    if (!services.database) return {};
    std::string error;
    EXPECT_TRUE(services.database->Exec("INSERT INTO settings(key, value) VALUES('who', 'restored');", error));
    wxString message;
    EXPECT_TRUE(ExportFullConfig(*services.database, app.Dir().File("chosen.db"), message)) << message;
    EXPECT_TRUE(ScheduleRestore(app.Dir().File("chosen.db"), message)) << message;
    EXPECT_TRUE(services.database->Exec("UPDATE settings SET value = 'former' WHERE key = 'who';", error));
    ReleaseServices(services);
    EXPECT_TRUE(boxes.empty());
    return FilesOf(DataDirectory());
}

// What a start_services start printed from its "go" up to its outcome, joined by ", ".
std::string Outcome(PipedChild& start) {
    std::string result, line;
    while (start.ReadLine(line)) {
        result += (result.empty() ? "" : ", ") + line;
        if (line == "running" || line == "handed over" || line == "failed") break;
    }
    return result;
}

// A start_services start let go at once, and its outcome; a running one stays in `start`.
std::string StartAndGo(std::unique_ptr<PipedChild>& start, const std::vector<std::string>& argv) {
    start = StartReady(argv);
    if (!start || !start->WriteLine("go")) return "not started; is start_services built?";
    return Outcome(*start);
}

// Two real starts (the start-up of the program, each in a process of its own) let go at the same
// moment, many times over, each time on a data folder with a restore staged. With one instance
// name, one runs and the other hands over to it; with two names and running locks (as two Windows
// sessions would have) both run, one after the other. Either way the restore is applied once, with
// the former data kept.
TEST(AppStartTogether, TwoStartsAtOnceRunOneInstanceAndApplyTheRestoreOnce) {
    const Files files = DataFolderWithAStagedRestore();
    ASSERT_GT(files.count("launcher.db.pending-restore"), 0u);
#ifdef __WINDOWS__
    constexpr int kPairs = 20;  // a process start under wine takes a good part of a second
#else
    constexpr int kPairs = 100;
#endif
    const std::string helper = TestProgramPath("start_services").utf8_string();
    for (const bool sameName : {true, false}) {
        SCOPED_TRACE(sameName ? "one instance name" : "two instance names");
        std::map<std::string, int> outcomes;  // both results, sorted and joined
        for (int pair = 0; pair < kPairs; ++pair) {
            SCOPED_TRACE("pair " + std::to_string(pair));
            TempDir program;
            ASSERT_NO_FATAL_FAILURE(PutFiles(files, program.File("data")));
            const std::string name = "instance-test-" + std::to_string(wxGetProcessId()) + "-" + std::to_string(pair);
            std::vector<std::unique_ptr<PipedChild>> starts;
            for (const std::string suffix : {"a", "b"}) {
                std::vector<std::string> argv = {helper, program.PathUtf8(), sameName ? name : name + suffix};
#ifndef __WINDOWS__
                if (!sameName) argv.push_back("running-" + suffix + ".lock");
#endif
                starts.push_back(StartReady(argv));
                ASSERT_TRUE(starts.back()) << "is start_services built?";
            }
            for (auto& start : starts) ASSERT_TRUE(start->WriteLine("go"));
            std::vector<std::string> results;
            for (auto& start : starts) results.push_back(Outcome(*start));
            for (auto& start : starts) EXPECT_EQ(start->Wait(), 0);
            std::sort(results.begin(), results.end());
            const std::vector<std::string> expected = sameName
                                                          ? std::vector<std::string>{"running", "show, handed over"}
                                                          : std::vector<std::string>{"running", "running"};
            EXPECT_EQ(results, expected);
            ++outcomes[results[0] + " | " + results[1]];
            const wxString data = program.File("data");
            EXPECT_EQ(Who(wxFileName(data, "launcher.db").GetFullPath()), "restored");
            EXPECT_EQ(Who(wxFileName(data, "launcher.db.before-restore").GetFullPath()), "former");
            EXPECT_FALSE(wxFileName::Exists(wxFileName(data, "launcher.db.pending-restore").GetFullPath()));
            EXPECT_FALSE(wxFileName::Exists(wxFileName(data, "launcher.db.restoring").GetFullPath()));
        }
        std::printf("%s, %d pairs:", sameName ? "one instance name" : "two instance names", kPairs);
        for (const auto& [outcome, count] : outcomes) std::printf(" [%s] %d", outcome.c_str(), count);
        std::printf("\n");
    }
}

#ifndef __WINDOWS__
// A data folder that can't be written, with the lock file of a start that was killed: the start
// says so in a box instead of ending silently as if it had handed over. The folder is read-only
// for the start (run as another user where the test runs as root, whom no mode stops).
TEST(AppStartReadOnly, ADataFolderThatCantBeWrittenIsToldInABox) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);  // its number now names no process
    const bool root = geteuid() == 0;
    const uid_t user = root ? 65534 : geteuid();  // nobody
    const gid_t group = root ? 65534 : getegid();
    const std::string helper = TestProgramPath("start_services").utf8_string();
    for (const bool withStartupLock : {false, true}) {
        SCOPED_TRACE(withStartupLock ? "the start-up lock file there" : "no start-up lock file");
        TempDir program;
        const wxString data = program.File("data");
        ASSERT_TRUE(wxFileName::Mkdir(data));
        std::vector<wxString> owned = {wxFileName(data, "instance.lock").GetFullPath()};
        WriteText(owned[0], std::to_string(gone) + std::string(1, '\0'));
        if (withStartupLock) {
            owned.push_back(wxFileName(data, "startup.lock").GetFullPath());
            WriteText(owned[1], "");
        }
        for (const wxString& file : owned) {
            ASSERT_EQ(chmod(file.fn_str(), S_IRUSR | S_IWUSR), 0);
            ASSERT_EQ(chown(file.fn_str(), user, group), 0);
        }
        ASSERT_EQ(chmod(program.Path().fn_str(), 0755), 0);
        ASSERT_EQ(chmod(data.fn_str(), root ? 0755 : 0555), 0);
        std::vector<std::string> argv = {helper, program.PathUtf8(), "instance.lock"};
        if (root) argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        const auto start = StartReady(argv);
        ASSERT_TRUE(start) << "is start_services built?";
        ASSERT_TRUE(start->WriteLine("go"));
        std::string line, output;
        while (start->ReadLine(line)) output += line + "\n";
        EXPECT_EQ(start->Wait(), 0);
        EXPECT_EQ(output, "box 错误: 无法写入数据目录：\\n" + data.utf8_string() + "\nfailed\n");
        chmod(data.fn_str(), 0755);  // so that the folder can be removed
    }
}
#endif

#ifndef __WINDOWS__
// Whether another process holds a record lock on the file, as the toolkit's checker takes it.
bool LockedByAnother(const wxString& path) {
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

// The instance lock file as a start finds it, left by a start that ended uncleanly or held by a
// live instance: every file that no live instance holds is taken over, whatever its mode, owner
// or content (the start then holds the toolkit's check on a file of its own); a live instance of
// this version or an older one (which held the toolkit's lock but no running lock) is handed over
// to. Each start is a process of its own on the real platform. Another user's file, which the
// start can't open, is met by a start run as another user (where the test runs as root).
TEST(AppStartLockFile, AFileNoLiveInstanceHoldsIsTakenOverAndALiveOneHandedOverTo) {
    enum class Other { kNone, kOlderVersion, kThisVersion, kOtherUsersLock };
    const bool root = geteuid() == 0;
    const std::string liveNumber = std::to_string(getpid());  // alive, and no instance
    const struct {
        const char* what;
        Other other;
        std::string bytes;  // written over the lock file, unless the other made it
        mode_t mode;        // given to the lock file; 0: left as it is
        bool otherUser;     // the start runs as "nobody" and the file is root's (where the test runs as root)
        bool removed;       // the other's lock file removed while it runs
        const char* outcome;
    } cases[] = {
        {"left empty", Other::kNone, "", 0600, false, false, "running"},
        {"another program's number", Other::kNone, liveNumber, 0600, false, false, "running"},
        {"another program's number, readable by all", Other::kNone, liveNumber, 0644, false, false, "running"},
        {"mode 0755, as exFAT shows every file", Other::kNone, liveNumber, 0755, false, false, "running"},
        {"another user's", Other::kNone, liveNumber, 0600, true, false, "running"},
        {"another user's, locked by a live process", Other::kOtherUsersLock, liveNumber, 0600, true, false,
         "show, handed over"},
        {"held by an older version", Other::kOlderVersion, "", 0, false, false, "show, handed over"},
        {"held by an older version, mode 0755", Other::kOlderVersion, "", 0755, false, false, "show, handed over"},
        {"held by this version, its file removed", Other::kThisVersion, "", 0, false, true, "show, handed over"},
    };
    const std::string helper = TestProgramPath("start_services").utf8_string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && !root) {
            std::printf("skipped \"%s\": needs root to start as another user\n", c.what);
            continue;
        }
        TempDir program;
        const wxString data = program.File("data");
        const wxString lockFile = wxFileName(data, "instance.lock").GetFullPath();
        std::unique_ptr<PipedChild> other;
        int held = -1;  // the live process's lock on another user's file: this test's own
        if (c.other == Other::kNone || c.other == Other::kOtherUsersLock) {
            ASSERT_TRUE(wxFileName::Mkdir(data));
            WriteText(lockFile, c.bytes);
        } else {
            const std::string runningLock = c.other == Other::kOlderVersion ? "" : "running.lock";
            ASSERT_EQ(StartAndGo(other, {helper, program.PathUtf8(), "instance.lock", runningLock}), "running");
        }
        if (c.mode != 0) {
            ASSERT_EQ(chmod(lockFile.fn_str(), c.mode), 0);
        }
        if (c.otherUser) {
            // The folders are the start's; the lock file stays root's, which "nobody" can't open.
            ASSERT_EQ(chmod(program.Path().fn_str(), 0755), 0);
            ASSERT_EQ(chown(data.fn_str(), 65534, 65534), 0);
        }
        if (c.other == Other::kOtherUsersLock) {
            held = open(lockFile.fn_str(), O_RDWR | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ASSERT_EQ(fcntl(held, F_SETLK, &lock), 0);
        }
        if (c.removed) {
            ASSERT_TRUE(wxRemoveFile(lockFile));
        }
        std::vector<std::string> argv = {helper, program.PathUtf8(), "instance.lock"};
        if (c.otherUser)
            argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        std::unique_ptr<PipedChild> start;
        EXPECT_EQ(StartAndGo(start, argv), c.outcome);
        if (std::string(c.outcome) == "running") {
            // Taken over: the toolkit's check of this start holds a file of its own.
            EXPECT_TRUE(LockedByAnother(lockFile)) << "the toolkit's check is not held";
            EXPECT_NE(ReadText(lockFile), c.bytes);
        }
        if (held >= 0) close(held);
    }
}

// A link in the place of a file of the start (one left by some other program, pointing out of the
// data folder) is never followed: nothing is made where it points. A lock file that is a link
// can't be used and is told; the lock file of the toolkit's check is taken over, and a link where
// an older version made the write check's scratch file is left alone.
TEST(AppStartLockFile, ALinkInThePlaceOfAStartFileIsNeverFollowed) {
    const struct {
        const char* name;
        bool starts;
    } cases[] = {
        {"startup.lock", false},
        {"running.lock", false},
        {"instance.lock", true},
        {"write-check.tmp", true},
    };
    const std::string helper = TestProgramPath("start_services").utf8_string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir program;
        const wxString data = program.File("data");
        ASSERT_TRUE(wxFileName::Mkdir(data));
        const wxString target = program.File("outside");
        const wxString link = wxFileName(data, c.name).GetFullPath();
        ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0);
        std::unique_ptr<PipedChild> start;
        const std::string told = "box 错误: 无法锁定数据目录：\\n" + link.utf8_string() + ", failed";
        EXPECT_EQ(StartAndGo(start, {helper, program.PathUtf8(), "instance.lock"}), c.starts ? "running" : told);
        EXPECT_FALSE(wxFileName::Exists(target, wxFILE_EXISTS_ANY));
    }
}

// What a command line prints, and whether it succeeded.
bool RunTool(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return false;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) text += buffer;
    if (output != nullptr) *output = wxString::FromUTF8(text).Strip(wxString::both).utf8_string();
    return pclose(pipe) == 0;
}

// An exFAT file system in an image file, mounted through FUSE (as root, with exfatprogs and
// exfat-fuse), for as long as the object lives.
class ExFatFolder {
public:
    ExFatFolder() {
        const std::string image = scratch_.FileUtf8("stick.img");
        mount_ = scratch_.FileUtf8("stick");
        if (geteuid() != 0 || !wxFileName::Mkdir(U(mount_))) return;
        if (!RunTool("truncate -s 64M " + image) || !RunTool("mkfs.exfat " + image) ||
            !RunTool("losetup -f --show " + image, &device_))
            return;
        mounted_ = RunTool("mount.exfat-fuse " + device_ + " " + mount_);
    }
    ~ExFatFolder() {
        if (mounted_) RunTool("umount " + mount_);
        if (!device_.empty()) RunTool("losetup -d " + device_);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return mount_; }

private:
    TempDir scratch_;
    std::string mount_;
    std::string device_;
    bool mounted_ = false;
};

// A program folder on exFAT, as on a USB stick, where every file shows mode 0777 and no mode can
// be set: a second start hands over to the running instance, and a start after one that ended
// without cleaning up (the stick pulled, the process killed) takes its lock file over.
TEST(AppStartExFat, ASecondStartHandsOverAndAStartAfterACrashRuns) {
    const ExFatFolder stick;
    if (!stick.Mounted()) GTEST_SKIP() << "no exFAT folder here: needs root, loop devices, exfatprogs and exfat-fuse";
    const std::string helper = TestProgramPath("start_services").utf8_string();
    const std::vector<std::string> argv = {helper, stick.Path(), "instance.lock"};
    std::unique_ptr<PipedChild> first, second, third;
    ASSERT_EQ(StartAndGo(first, argv), "running");
    EXPECT_EQ(StartAndGo(second, argv), "show, handed over");
    ASSERT_TRUE(first->WriteLine("crash"));
    EXPECT_EQ(first->Wait(), 0);
    const wxString lockFile = U(stick.Path() + "/data/instance.lock");
    ASSERT_TRUE(wxFileExists(lockFile));
    const std::string crashed = ReadText(lockFile);
    EXPECT_EQ(StartAndGo(third, argv), "running");
    // The crashed start's file is taken over: the toolkit's check of the third holds it.
    EXPECT_TRUE(LockedByAnother(lockFile)) << "the toolkit's check is not held";
    EXPECT_NE(ReadText(lockFile), crashed);
}
#endif

#ifndef __WINDOWS__
// A data folder on a disk that is full (a small memory file system filled up, as root): the box
// says so, where the start would otherwise report that it can't tell whether the program runs.
TEST(AppStartDiskFull, AFullDiskIsToldAsSuch) {
    TempDir program;
    const std::string disk = program.FileUtf8("data");
    if (geteuid() != 0 || !wxFileName::Mkdir(U(disk)) || !RunTool("mount -t tmpfs -o size=256k tmpfs " + disk))
        GTEST_SKIP() << "needs root to mount a small file system";
    RunTool("dd if=/dev/zero of=" + disk + "/filler bs=4k");  // ends with the disk full
    std::unique_ptr<PipedChild> start;
    const std::string outcome =
        StartAndGo(start, {TestProgramPath("start_services").utf8_string(), program.PathUtf8(), "instance.lock"});
    start.reset();
    RunTool("umount " + disk);
    EXPECT_EQ(outcome, "box 错误: 数据目录所在的磁盘已满：\\n" + disk + ", failed");
}
#endif

#ifdef __WINDOWS__
// An instance running elevated holds a mutex that a normal start of the same user may not open:
// that start hands over to it rather than ending in a box.
TEST(AppStartElevated, AMutexThisStartMayNotOpenIsAnotherInstance) {
    const std::string name = "instance-test-elevated-" + std::to_string(GetCurrentProcessId());
    // An empty access list: nobody may open it, as a normal start finds an elevated one's.
    ACL acl;
    ASSERT_TRUE(InitializeAcl(&acl, sizeof(acl), ACL_REVISION));
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};
    const HANDLE mutex = CreateMutexW(&attributes, FALSE, U(name).wc_str());
    ASSERT_NE(mutex, nullptr);
    TempDir program;
    std::unique_ptr<PipedChild> start;
    EXPECT_EQ(StartAndGo(start, {TestProgramPath("start_services").utf8_string(), program.PathUtf8(), name}),
              "show, handed over");
    CloseHandle(mutex);
}
#endif

}  // namespace
