#include "app/startup.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "core/error_log.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/session_end.h"
#include "store/backup_service.h"
#include "store/pending_restore.h"

wxString MainWindowTitle() { return U("泽德 - Zendrik"); }

bool StartHiddenRequested(const wxArrayString& argv) {
    for (size_t i = 1; i < argv.size(); ++i)
        if (argv[i] == "--autostart") return true;
    return false;
}

namespace {

// The lock file that one start at a time holds; it stays in the data folder.
constexpr char kStartupLockName[] = "startup.lock";

struct Box {
    wxString text;
    wxString caption;
    long style;
};

wxString InFolder(const wxString& folder, const wxString& name) { return wxFileName(folder, name).GetFullPath(); }

// kAnotherStarts: another start holds the start-up lock (an instance on its way up, in a box of its
// start, or a start that looks as this one does).
enum class InstanceOutcome { kFirst, kAnotherRuns, kAnotherStarts, kFailed, kHandedOver };

// What one look at the data folder found. kFirst: this start is the one instance and holds the
// start-up lock, its running lock and the toolkit's checker (those that can be had there).
struct InstanceDecision {
    InstanceOutcome outcome = InstanceOutcome::kFailed;
    wxString failure;               // kFailed: the box's text
    bool holderUnseen = false;      // kAnotherRuns: a lock file that can't be looked into
    bool locksUnsupported = false;  // the data folder's file system keeps no locks
    bool instanceUp = false;        // kAnotherStarts: an instance of this name holds its check (in a box
                                    // of its start, or before it listens), so it is asked
    std::string startNote;          // kAnotherStarts: the note in the start-up lock (see StartupProgress)
};

InstanceDecision Outcome(InstanceOutcome outcome) {
    InstanceDecision decision;
    decision.outcome = outcome;
    return decision;
}

std::unique_ptr<wxSingleInstanceChecker> CreateChecker(const wxString& name, const wxString& folder) {
    wxLogNull quiet;  // failures are told in the caller's box
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(name, folder) || checker->IsAnotherRunning()) return nullptr;
    return checker;
}

// The running lock of this version: kFailed with the box's text when its file can't be used.
InstanceDecision TakeRunningLock(const wxString& folder, const StartupHooks& hooks, AppServices& services) {
    InstanceDecision decision = Outcome(InstanceOutcome::kFirst);
    if (hooks.runningLockName.empty()) return decision;
    const wxString runningLock = InFolder(folder, hooks.runningLockName);
    services.runningLock = std::make_unique<platform::ExclusiveFileLock>();
    switch (services.runningLock->TryAcquire(runningLock.utf8_string())) {
        case platform::LockResult::kLocked: break;
        case platform::LockResult::kHeldElsewhere: return Outcome(InstanceOutcome::kAnotherRuns);
        case platform::LockResult::kUnsupported: decision.locksUnsupported = true; break;
        case platform::LockResult::kFailed:
            decision = Outcome(InstanceOutcome::kFailed);
            decision.failure = U("无法锁定数据目录：\n") + runningLock;
            break;
    }
    return decision;
}

// With the start-up lock held: whether another instance runs, and if not, this start's locks.
InstanceDecision DecideInstance(const wxString& folder, const StartupHooks& hooks, bool startupLockUnsupported,
                                AppServices& services) {
    InstanceDecision decision = TakeRunningLock(folder, hooks, services);
    if (decision.outcome != InstanceOutcome::kFirst) return decision;
    decision.locksUnsupported = decision.locksUnsupported || startupLockUnsupported;
    const wxString& name = hooks.instanceName;
    // The toolkit's check, which an older version holds as well (without the running lock). Its
    // checker says another runs when the lock file names a live process, and refuses a file it
    // doesn't trust (mode, owner, no number: a FAT or exFAT folder shows every file as 0644 or
    // 0755); whether a live instance is behind it, the lock on it tells.
    services.instanceChecker = CreateChecker(name, folder);
    if (services.instanceChecker) return decision;
    switch (platform::FindInstanceHold(folder.utf8_string(), name.utf8_string())) {
        case platform::InstanceHold::kLive:
        case platform::InstanceHold::kLiveNoAccess: return Outcome(InstanceOutcome::kAnotherRuns);
        case platform::InstanceHold::kUnknown:
            // Only where nothing can be locked is a file that can't be looked into no sign of life.
            if (!decision.locksUnsupported) {
                InstanceDecision unseen = Outcome(InstanceOutcome::kAnotherRuns);
                unseen.holderUnseen = true;
                return unseen;
            }
            break;
        case platform::InstanceHold::kNone: break;
    }
    // No live process holds it: the file of an instance that ended uncleanly, whose number may by
    // now name some other program. It is taken over.
    platform::RemoveStaleInstanceCheck(folder.utf8_string(), name.utf8_string());
    services.instanceChecker = CreateChecker(name, folder);
    // Where the toolkit's check can't be made at all, the running lock alone keeps a second
    // instance of this version out; without any locks the start goes on as the one instance.
    if (services.instanceChecker || (services.runningLock && services.runningLock->Held()) || decision.locksUnsupported)
        return decision;
    const wxString lockFile = InFolder(folder, name);
    decision = Outcome(InstanceOutcome::kFailed);
    decision.failure = U("无法检查程序是否已在运行：\n") + (wxFileExists(lockFile) ? lockFile : name);
    return decision;
}

// Takes the start-up lock and looks whether another instance runs (the first look of a start also
// whether the folder can be written). Only a kFirst start keeps the lock; every other outcome lets
// it go here. The lock is not waited for in the system's call: a start that finds it held looks
// again after a pause, and meanwhile asks the instance behind it, if one is there.
InstanceDecision StartAsTheInstance(const wxString& folder, const StartupHooks& hooks, bool firstLook,
                                    platform::ExclusiveFileLock& startupLock, AppServices& services) {
    const wxString lockPath = InFolder(folder, kStartupLockName);
    const platform::LockResult locked = startupLock.TryAcquire(lockPath.utf8_string());
    InstanceDecision decision;
    // Made whether or not the lock was had: a folder that can't be written fails the lock too, and
    // the folder's own box says more.
    switch (firstLook ? platform::CheckFolderWritable(folder.utf8_string()) : platform::FolderWrite::kWritable) {
        case platform::FolderWrite::kWritable:
            if (locked == platform::LockResult::kFailed) {
                decision.failure = U("无法锁定数据目录：\n") + lockPath;
            } else if (locked == platform::LockResult::kHeldElsewhere) {
                decision = Outcome(InstanceOutcome::kAnotherStarts);
                const platform::InstanceHold hold =
                    platform::FindInstanceHold(folder.utf8_string(), hooks.instanceName.utf8_string());
                decision.instanceUp =
                    hold == platform::InstanceHold::kLive || hold == platform::InstanceHold::kLiveNoAccess;
                decision.startNote = platform::ReadLockNote(lockPath.utf8_string());
            } else {
                decision = DecideInstance(folder, hooks, locked == platform::LockResult::kUnsupported, services);
            }
            break;
        case platform::FolderWrite::kDiskFull: decision.failure = U("数据目录所在的磁盘已满：\n") + folder; break;
        case platform::FolderWrite::kRefused: decision.failure = U("无法写入数据目录：\n") + folder; break;
    }
    if (decision.outcome != InstanceOutcome::kFirst) {
        services.instanceChecker.reset();
        services.runningLock.reset();
        startupLock.Release();
    }
    return decision;
}

// The note that the start holding the start-up lock keeps there, "STATE PROCESS COUNT": working
// ("starting") or waiting for the user in a box of its start ("dialog"), its process number, and a
// count that a thread of its own raises every progressEvery while it works. A stopped process
// (every thread of it) raises nothing, and neither does one in its box: from outside, a note that
// moves is a start making progress however slow (a backup from a slow stick, a loaded machine),
// one that stays is a start that is stuck or waits for the user. Starts that only look at the lock
// write nothing, so their looks are no sign of life of anyone. The note is cleared once the start
// is through.
struct StartNote {
    enum class State { kNone, kStarting, kDialog };
    State state = State::kNone;
    int64_t process = 0;
};

StartNote ReadStartNote(const std::string& text) {
    std::istringstream fields(text);
    std::string state;
    StartNote note;
    if (!(fields >> state >> note.process)) return {};
    if (state == "starting") note.state = StartNote::State::kStarting;
    else if (state == "dialog") note.state = StartNote::State::kDialog;
    return note;
}

class StartupProgress {
public:
    StartupProgress(platform::ExclusiveFileLock& lock, std::chrono::milliseconds every) : lock_(lock) {
        Write();
        ticks_ = std::thread([this, every] {
            std::unique_lock<std::mutex> held(guard_);
            while (!wake_.wait_for(held, every, [this] { return stopped_; }))
                if (!inDialog_) Write();
        });
    }
    ~StartupProgress() {
        {
            const std::lock_guard<std::mutex> held(guard_);
            stopped_ = true;
        }
        wake_.notify_all();
        ticks_.join();
        lock_.WriteNote("");
    }
    StartupProgress(const StartupProgress&) = delete;
    StartupProgress& operator=(const StartupProgress&) = delete;

    // A box of the start waits for the user from now (true) or no longer (false).
    void InDialog(bool inDialog) {
        const std::lock_guard<std::mutex> held(guard_);
        inDialog_ = inDialog;
        Write();
    }

private:
    // With guard_ held (or before the thread runs).
    void Write() {
        ++count_;
        lock_.WriteNote(std::string(inDialog_ ? "dialog " : "starting ") + std::to_string(wxGetProcessId()) + " " +
                        std::to_string(count_));
    }

    platform::ExclusiveFileLock& lock_;
    std::mutex guard_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool inDialog_ = false;
    uint64_t count_ = 0;
    std::thread ticks_;
};

// How long the other instance has gone without a sign of life: from the first look that found
// none, the wait for its answer included. Only the instance's own doings count (an answer, its
// start's note moving), never that the start-up lock is held: another start that waits as this
// one does holds it for a moment at each of its looks.
class Silence {
public:
    // Counts an ask (a sign of life starts the silence again); true once the silence has lasted
    // the limit.
    bool LastedLimit(bool signOfLife, std::chrono::steady_clock::time_point asked, const StartupHooks& hooks) {
        if (signOfLife) {
            since_ = {};
            return false;
        }
        if (since_ == std::chrono::steady_clock::time_point{}) since_ = asked;
        return hooks.clock() - since_ >= hooks.noAnswerLimit;
    }
    // Whether the note of the start on its way moved since the last look that found one.
    bool NoteMoved(const std::string& note) {
        if (note.empty() || note == lastNote_) return false;
        lastNote_ = note;
        return true;
    }

private:
    std::chrono::steady_clock::time_point since_{};
    std::string lastNote_;
};

// The other instance gave no sign of life for the limit: a normal start says so in a box, a hidden
// one in the error log, with its process number where the system tells it. One still in its
// start is told apart, in a box of its start or not.
void TellNoAnswer(const wxString& folder, bool startHidden, const StartupHooks& hooks, const StartNote& starting) {
    const int64_t holder = starting.state != StartNote::State::kNone
                               ? starting.process
                               : platform::InstanceHolderProcess(folder.utf8_string(), hooks.instanceName.utf8_string(),
                                                                 MainWindowTitle().utf8_string());
    const wxString who = holder > 0 ? wxString::Format(U("（进程号 %lld）"), static_cast<long long>(holder)) : "";
    const wxString state = starting.state == StartNote::State::kNone ? U("程序已在运行") : U("程序正在启动");
    wxString text = state + U("，但没有回应") + who + U("。请等它恢复或结束它，然后重新启动。");
    wxString caption = U("错误");
    long style = wxOK | wxICON_ERROR;
    if (starting.state == StartNote::State::kDialog) {
        text = state + U("，但在等待它的一个对话框") + who + U("。请先回答那个对话框，然后重新启动。");
        caption = MainWindowTitle();
        style = wxOK | wxICON_INFORMATION;
    }
    LogError(text);
    if (!startHidden) hooks.messageBox(text, caption, style);
}

// Another instance holds the lock: its answer to this start's request. Taken, the start hands
// over; out of reach, a normal start says so. Otherwise the other may be starting (it listens
// soon) or ending (it goes soon): the start looks again, unless the other has given no sign of
// life for the bound, or the lock file can't be looked into and nobody answered it for a while.
InstanceOutcome MeetAnotherInstance(const wxString& folder, bool startHidden, const StartupHooks& hooks,
                                    const InstanceDecision& decision, Silence& silence,
                                    std::chrono::steady_clock::time_point& unseenUntil) {
    const auto asked = hooks.clock();
    // A start that holds the lock without an instance of this name behind it (one that looks as
    // this one does, or an instance of another session on the same folder) is only waited for.
    const bool ask = decision.outcome != InstanceOutcome::kAnotherStarts || decision.instanceUp;
    const platform::RequestAnswer answer =
        ask && hooks.askRunningInstance ? hooks.askRunningInstance(startHidden ? platform::InstanceRequest::kStayRunning
                                                                               : platform::InstanceRequest::kShowWindow)
                                        : platform::RequestAnswer::kNoAnswer;
    if (answer == platform::RequestAnswer::kTaken) return InstanceOutcome::kHandedOver;
    if (answer == platform::RequestAnswer::kOutOfReach) {
        if (!startHidden)
            hooks.messageBox(U("程序已以管理员身份运行，无法从这里显示它的窗口。"), MainWindowTitle(),
                             wxOK | wxICON_INFORMATION);
        return InstanceOutcome::kHandedOver;
    }
    platform::EndIfSignalledWhileStarting();
    const auto now = hooks.clock();
    if (!decision.holderUnseen) {
        unseenUntil = {};
    } else if (unseenUntil == std::chrono::steady_clock::time_point{}) {
        unseenUntil = now + hooks.unseenHolderWait;
    } else if (now >= unseenUntil) {
        const wxString lockFile = InFolder(folder, hooks.instanceName);
        hooks.messageBox(U("无法检查程序是否已在运行：\n") + lockFile, U("错误"), wxOK | wxICON_ERROR);
        return InstanceOutcome::kFailed;
    }
    const bool starting = decision.outcome == InstanceOutcome::kAnotherStarts;
    const bool signOfLife =
        answer == platform::RequestAnswer::kNotTaken || (starting && silence.NoteMoved(decision.startNote));
    if (silence.LastedLimit(signOfLife, asked, hooks)) {
        TellNoAnswer(folder, startHidden, hooks, starting ? ReadStartNote(decision.startNote) : StartNote{});
        return InstanceOutcome::kFailed;
    }
    std::this_thread::sleep_for(hooks.askAgainAfter);
    return InstanceOutcome::kAnotherRuns;
}

// Looks until this start is the one instance, has handed over to the running one, or failed (its
// box shown). kFirst holds the start-up lock; locksUnsupported tells a folder without locks.
InstanceOutcome BecomeTheInstance(const wxString& folder, bool startHidden, const StartupHooks& hooks,
                                  platform::ExclusiveFileLock& startupLock, AppServices& services,
                                  bool& locksUnsupported) {
    std::chrono::steady_clock::time_point unseenUntil{};  // unset while the holder can be seen
    Silence silence;
    for (bool firstLook = true;; firstLook = false) {
        const InstanceDecision decision = StartAsTheInstance(folder, hooks, firstLook, startupLock, services);
        switch (decision.outcome) {
            case InstanceOutcome::kFirst: locksUnsupported = decision.locksUnsupported; return InstanceOutcome::kFirst;
            case InstanceOutcome::kFailed:
                hooks.messageBox(decision.failure, U("错误"), wxOK | wxICON_ERROR);
                return InstanceOutcome::kFailed;
            case InstanceOutcome::kAnotherRuns:
            case InstanceOutcome::kAnotherStarts:
            case InstanceOutcome::kHandedOver: break;
        }
        const InstanceOutcome met = MeetAnotherInstance(folder, startHidden, hooks, decision, silence, unseenUntil);
        if (met != InstanceOutcome::kAnotherRuns) return met;
    }
}

bool MakeDataDirectory(const wxString& folder, const StartupHooks& hooks) {
    if (wxFileName::DirExists(folder)) return true;
    wxLogNull quiet;  // the box below says it; the toolkit's own log would say it twice
    if (wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return true;
    hooks.messageBox(U("无法创建数据目录：\n") + folder, U("错误"), wxOK | wxICON_ERROR);
    return false;
}

// Logs the text and adds its box.
void Tell(std::vector<Box>& boxes, const wxString& text, const wxString& caption, long style) {
    LogError(text);
    boxes.push_back({text, caption, style});
}

// How opening the database after a staged restore went. kHeld: a restore marker that can't be
// read keeps the database closed (its box is already made), as the file in place may not be the
// one that holds the data, or be missing and come back empty.
struct DatabaseOpening {
    enum class State { kOpened, kNotOpened, kHeld };
    State state = State::kNotOpened;
    std::string error;  // why it did not open
};

// Applies a staged restore and opens the database; a restored file that does not open is taken
// back. The boxes are left to the caller, to be shown once the start-up lock is let go.
DatabaseOpening OpenWithStagedRestore(AppServices& services, std::vector<Box>& boxes) {
    wxString restoreError;
    bool restoreApplied = false;
    bool mustNotOpen = false;
    if (!ApplyPendingRestore(restoreError, &restoreApplied, &mustNotOpen)) {
        Tell(boxes, restoreError, U("恢复备份失败"), wxOK | (mustNotOpen ? wxICON_ERROR : wxICON_WARNING));
        if (mustNotOpen) return {DatabaseOpening::State::kHeld, {}};
    }

    services.database = std::make_unique<Database>();
    OpenFailure why = OpenFailure::kNone;
    std::string openError;
    bool opened = services.database->Open(DatabasePath().utf8_string(), openError, &why);
    if (opened && restoreApplied) AcceptAppliedRestore();
    // The restored file does not open: the former database comes back and the start goes on.
    // Not when the failure lies around the file (busy, locked, no permission, a full disk): the
    // restored file stays, and the next start opens it again.
    if (!opened && restoreApplied && why == OpenFailure::kTheFile) {
        wxString revertError;
        const wxString reason = RevertAppliedRestore(revertError)
                                    ? U("无法打开恢复的数据库，恢复没有生效：\n") + U(openError)
                                    : revertError;
        Tell(boxes, reason, U("恢复备份失败"), wxOK | wxICON_WARNING);
        if (revertError.empty()) opened = services.database->Open(DatabasePath().utf8_string(), openError);
    }
    if (opened) return {DatabaseOpening::State::kOpened, {}};
    return {DatabaseOpening::State::kNotOpened, openError};
}

// The database, with the boxes of what went wrong on the way. In a folder that keeps no locks the
// start can't tell a second instance: it says so once, and runs only if the database opens there.
bool OpenTheDatabase(const wxString& folder, bool locksUnsupported, AppServices& services, std::vector<Box>& boxes) {
    const DatabaseOpening opening = OpenWithStagedRestore(services, boxes);
    if (opening.state == DatabaseOpening::State::kHeld) return false;
    const bool opened = opening.state == DatabaseOpening::State::kOpened;
    const wxString detail = U(opening.error);
    if (opened && locksUnsupported) {
        const wxString text =
            U("数据目录所在的文件系统不支持文件锁，无法确认程序是否已在运行，程序照常启动：\n") + folder;
        LogError(text);
        boxes.insert(boxes.begin(), {text, U("错误"), wxOK | wxICON_WARNING});
    } else if (!opened && locksUnsupported) {
        const wxString text = U("数据目录所在的文件系统不支持文件锁，程序无法在这里运行：\n") + folder;
        LogError(text + "\n" + U("无法打开数据库：") + detail);
        boxes.push_back({text + "\n" + detail, U("错误"), wxOK | wxICON_ERROR});
    } else if (!opened) {
        LogError(U("无法打开数据库：") + detail);
        boxes.push_back({U("无法打开数据库：\n") + detail, U("错误"), wxOK | wxICON_ERROR});
    }
    return opened;
}

void CreateRepositories(AppServices& services) {
    Database& db = *services.database;
    services.apps = std::make_unique<AppRepository>(db);
    services.categories = std::make_unique<CategoryRepository>(db);
    services.notes = std::make_unique<NoteRepository>(db);
    services.automations = std::make_unique<AutomationRepository>(db);
    services.settings = std::make_unique<SettingsRepository>(db);
}

}  // namespace

bool PrepareServices(bool startHidden, const StartupHooks& hooks, AppServices& services, bool* handedOver) {
    if (handedOver != nullptr) *handedOver = false;
    const wxString dataDirectory = DataDirectory();
    if (!MakeDataDirectory(dataDirectory, hooks)) return false;

    // One start at a time looks for another instance and applies a staged restore: two starts at
    // once would both find none while the other was half-way, and both change the same files.
    platform::ExclusiveFileLock startupLock;
    bool locksUnsupported = false;
    switch (BecomeTheInstance(dataDirectory, startHidden, hooks, startupLock, services, locksUnsupported)) {
        case InstanceOutcome::kFirst: break;
        case InstanceOutcome::kHandedOver:
            if (handedOver != nullptr) *handedOver = true;
            return false;
        case InstanceOutcome::kFailed:
        case InstanceOutcome::kAnotherRuns:
        case InstanceOutcome::kAnotherStarts: return false;
    }
    std::vector<Box> boxes;
    // From here on this start is the instance on its way up, and its note in the lock says so.
    auto progress = std::make_unique<StartupProgress>(startupLock, hooks.progressEvery);
    const bool opened = OpenTheDatabase(dataDirectory, locksUnsupported, services, boxes);
    // Shown with the lock held, and the daily backup made (a copy that takes a while from a slow
    // stick): a start meanwhile sees this one on its way up and waits for it, and once a box has
    // waited for the user as long as an instance may be silent, it says so.
    for (const Box& box : boxes) {
        progress->InDialog(true);
        hooks.messageBox(box.text, box.caption, box.style);
        progress->InDialog(false);
    }
    if (!opened) return false;

    wxString backupError;
    if (!CreateAutoBackup(*services.database, backupError)) LogError(backupError);
    progress.reset();
    startupLock.Release();
    CreateRepositories(services);
    return true;
}

void ReleaseServices(AppServices& services) {
    services.apps.reset();
    services.categories.reset();
    services.notes.reset();
    services.automations.reset();
    services.settings.reset();
    services.database.reset();
    services.instanceChecker.reset();
    services.runningLock.reset();
}
