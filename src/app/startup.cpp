#include "app/startup.h"

#include <chrono>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>

#include "core/error_log.h"
#include "core/paths.h"
#include "core/wx_text.h"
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

enum class InstanceOutcome { kFirst, kAnotherRuns, kFailed };

// What one look at the data folder found. kFirst: this start is the one instance and holds the
// start-up lock, its running lock and the toolkit's checker (those that can be had there).
struct InstanceDecision {
    InstanceOutcome outcome = InstanceOutcome::kFailed;
    wxString failure;               // kFailed: the box's text
    bool elevated = false;          // kAnotherRuns: the other one may not be opened by this one
    bool locksUnsupported = false;  // the data folder's file system keeps no locks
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

// With the start-up lock held: whether another instance runs, and if not, this start's locks.
InstanceDecision DecideInstance(const wxString& folder, const StartupHooks& hooks, AppServices& services) {
    InstanceDecision decision;
    const wxString& name = hooks.instanceName;
    if (!hooks.runningLockName.empty()) {
        const wxString runningLock = InFolder(folder, hooks.runningLockName);
        services.runningLock = std::make_unique<platform::ExclusiveFileLock>();
        switch (services.runningLock->TryAcquire(runningLock.utf8_string())) {
            case platform::LockResult::kLocked: break;
            case platform::LockResult::kHeldElsewhere: return Outcome(InstanceOutcome::kAnotherRuns);
            case platform::LockResult::kUnsupported: decision.locksUnsupported = true; break;
            case platform::LockResult::kFailed:
                decision.failure = U("无法锁定数据目录：\n") + runningLock;
                return decision;
        }
    }
    // The toolkit's check, which an older version holds as well (without the running lock). Its
    // checker says another runs when the lock file names a live process, and refuses a file it
    // doesn't trust (mode, owner, no number: a FAT or exFAT folder shows every file as 0644 or
    // 0755); whether a live instance is behind it, the lock on it tells.
    services.instanceChecker = CreateChecker(name, folder);
    if (services.instanceChecker) {
        decision.outcome = InstanceOutcome::kFirst;
        return decision;
    }
    switch (platform::FindInstanceHold(folder.utf8_string(), name.utf8_string())) {
        case platform::InstanceHold::kLive: return Outcome(InstanceOutcome::kAnotherRuns);
        case platform::InstanceHold::kLiveNoAccess: {
            InstanceDecision elevated = Outcome(InstanceOutcome::kAnotherRuns);
            elevated.elevated = true;
            return elevated;
        }
        case platform::InstanceHold::kUnknown:
        case platform::InstanceHold::kNone: break;
    }
    // No live process holds it: the file of an instance that ended uncleanly, whose number may by
    // now name some other program. It is taken over.
    platform::RemoveStaleInstanceCheck(folder.utf8_string(), name.utf8_string());
    services.instanceChecker = CreateChecker(name, folder);
    // Where the toolkit's check can't be made at all, the running lock alone keeps a second
    // instance of this version out; without any locks the start goes on as the one instance.
    if (services.instanceChecker || (services.runningLock && services.runningLock->Held()) ||
        decision.locksUnsupported) {
        decision.outcome = InstanceOutcome::kFirst;
        return decision;
    }
    const wxString lockFile = InFolder(folder, name);
    decision.failure = U("无法检查程序是否已在运行：\n") + (wxFileExists(lockFile) ? lockFile : name);
    return decision;
}

// Takes the start-up lock and looks whether another instance runs (the first look of a start also
// whether the folder can be written). Only a kFirst start keeps the lock; every other outcome lets
// it go here, so no other start waits for this one's box.
InstanceDecision StartAsTheInstance(const wxString& folder, const StartupHooks& hooks, bool firstLook,
                                    platform::ExclusiveFileLock& startupLock, AppServices& services) {
    const wxString lockPath = InFolder(folder, kStartupLockName);
    const platform::LockResult locked = startupLock.Acquire(lockPath.utf8_string());
    InstanceDecision decision;
    // Made whether or not the lock was had: a folder that can't be written fails the lock too, and
    // the folder's own box says more.
    switch (firstLook ? platform::CheckFolderWritable(folder.utf8_string()) : platform::FolderWrite::kWritable) {
        case platform::FolderWrite::kWritable:
            if (locked == platform::LockResult::kFailed) {
                decision.failure = U("无法锁定数据目录：\n") + lockPath;
            } else {
                decision = DecideInstance(folder, hooks, services);
                if (locked == platform::LockResult::kUnsupported) decision.locksUnsupported = true;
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

}  // namespace

bool PrepareServices(bool startHidden, const StartupHooks& hooks, AppServices& services, bool* handedOver) {
    if (handedOver != nullptr) *handedOver = false;
    const wxString dataDirectory = DataDirectory();
    const auto errorBox = [&](const wxString& text) { hooks.messageBox(text, U("错误"), wxOK | wxICON_ERROR); };
    if (!wxFileName::DirExists(dataDirectory)) {
        wxLogNull quiet;  // the box below says it; the toolkit's own log would say it twice
        if (!wxFileName::Mkdir(dataDirectory, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
            errorBox(U("无法创建数据目录：\n") + dataDirectory);
            return false;
        }
    }

    // One start at a time looks for another instance and applies a staged restore: two starts at
    // once would both find none while the other was half-way, and both change the same files.
    platform::ExclusiveFileLock startupLock;
    std::vector<Box> boxes;
    // A running instance that doesn't take the request may be ending: once it has gone, this start
    // goes on in its place.
    bool asked = false;
    std::chrono::steady_clock::time_point giveUp;
    for (;;) {
        const InstanceDecision decision = StartAsTheInstance(dataDirectory, hooks, !asked, startupLock, services);
        if (decision.outcome == InstanceOutcome::kFirst) {
            if (decision.locksUnsupported) {
                const wxString text =
                    U("数据目录所在的文件系统不支持文件锁，无法确认程序是否已在运行，程序照常启动：\n") + dataDirectory;
                LogError(text);
                boxes.push_back({text, U("错误"), wxOK | wxICON_WARNING});
            }
            break;
        }
        if (decision.outcome == InstanceOutcome::kFailed) {
            errorBox(decision.failure);
            return false;
        }
        bool handOver = startHidden;
        if (!handOver && !asked) {
            asked = true;
            handOver = hooks.showRunningInstance && hooks.showRunningInstance();
            giveUp = std::chrono::steady_clock::now() + hooks.otherInstanceEndWait;
        }
        // An elevated instance that couldn't be asked won't end for this start either.
        if (!handOver && decision.elevated) {
            hooks.messageBox(U("程序已以管理员身份运行，无法从这里显示它的窗口。"), MainWindowTitle(),
                             wxOK | wxICON_INFORMATION);
            handOver = true;
        }
        if (handOver || std::chrono::steady_clock::now() >= giveUp) {
            if (handedOver != nullptr) *handedOver = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    bool opened = false;
    {
        wxString restoreError;
        bool restoreApplied = false;
        if (!ApplyPendingRestore(restoreError, &restoreApplied)) {
            LogError(restoreError);
            boxes.push_back({restoreError, U("恢复备份失败"), wxOK | wxICON_WARNING});
        }

        services.database = std::make_unique<Database>();
        std::string openError;
        OpenFailure why = OpenFailure::kNone;
        opened = services.database->Open(DatabasePath().utf8_string(), openError, &why);
        if (opened && restoreApplied) AcceptAppliedRestore();
        // The restored file does not open: the former database comes back and the start goes on.
        // Not when the failure lies around the file (busy, locked, no permission, a full disk): the
        // restored file stays, and the next start opens it again.
        if (!opened && restoreApplied && why == OpenFailure::kTheFile) {
            wxString revertError;
            const wxString reason = RevertAppliedRestore(revertError)
                                        ? U("无法打开恢复的数据库，恢复没有生效：\n") + U(openError)
                                        : revertError;
            LogError(reason);
            boxes.push_back({reason, U("恢复备份失败"), wxOK | wxICON_WARNING});
            if (revertError.empty()) opened = services.database->Open(DatabasePath().utf8_string(), openError);
        }
        // The boxes of the restore and the open wait until the lock is let go.
        if (!opened) {
            const wxString detail = U(openError);
            LogError(U("无法打开数据库：") + detail);
            boxes.push_back({U("无法打开数据库：\n") + detail, U("错误"), wxOK | wxICON_ERROR});
        }
        startupLock.Release();
    }
    for (const Box& box : boxes) hooks.messageBox(box.text, box.caption, box.style);
    if (!opened) return false;

    wxString backupError;
    if (!CreateAutoBackup(*services.database, backupError)) LogError(backupError);

    Database& db = *services.database;
    services.apps = std::make_unique<AppRepository>(db);
    services.categories = std::make_unique<CategoryRepository>(db);
    services.notes = std::make_unique<NoteRepository>(db);
    services.automations = std::make_unique<AutomationRepository>(db);
    services.settings = std::make_unique<SettingsRepository>(db);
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
