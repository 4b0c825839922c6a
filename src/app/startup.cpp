#include "app/startup.h"

#include <vector>

#include <wx/file.h>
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
constexpr char kRunningLockName[] = "running.lock";

struct Box {
    wxString text;
    wxString caption;
    long style;
};

wxString InFolder(const wxString& folder, const wxString& name) { return wxFileName(folder, name).GetFullPath(); }

// Whether a file can be made in the folder; it is removed again where it can be (a scanner may
// hold it a moment). Only the start that holds the start-up lock tries, so the one name is never
// tried by two at once.
bool FolderWritable(const wxString& folder) {
    const wxString probe = InFolder(folder, "write-check.tmp");
    wxLogNull quiet;
    wxFile file;
    if (!file.Create(probe, true) || !file.Close()) return false;
    wxRemoveFile(probe);
    return true;
}

// The toolkit's checker for one start. A lock file that a killed start left before it wrote its
// number into it makes the checker fail for good; while the start-up lock is held, no live start
// is half-way through writing one, so such a file is taken away and a new checker tried.
bool CreateInstanceChecker(std::unique_ptr<wxSingleInstanceChecker>& checker, const wxString& name,
                           const wxString& folder) {
    wxLogNull quiet;  // failures are told in the caller's box
    checker = std::make_unique<wxSingleInstanceChecker>();
    if (checker->Create(name, folder)) return true;
    const wxString lockFile = InFolder(folder, name);
    wxString text;
    long pid = 0;
    {
        wxFile file(lockFile);
        if (!file.IsOpened() || !file.ReadAll(&text, wxConvISO8859_1)) return false;
    }
    if (text.BeforeFirst('\0').Strip(wxString::both).ToLong(&pid) && pid > 0) return false;
    if (!wxRemoveFile(lockFile)) return false;
    checker = std::make_unique<wxSingleInstanceChecker>();  // a checker is created once
    return checker->Create(name, folder);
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
    std::vector<Box> boxes;
    bool opened = false;
    {
        platform::ExclusiveFileLock startupLock;
        const bool lockedForStart = startupLock.Acquire(InFolder(dataDirectory, kStartupLockName).utf8_string());
        // Each box that ends the start comes after the lock is let go, so no other start waits for
        // this user's answer.
        if (!FolderWritable(dataDirectory)) {
            startupLock.Release();
            errorBox(U("无法写入数据目录：\n") + dataDirectory);
            return false;
        }
        if (!lockedForStart) {
            errorBox(U("无法锁定数据目录：\n") + InFolder(dataDirectory, kStartupLockName));
            return false;
        }

        // A start that can't tell whether another instance runs doesn't go on as if none did.
        if (!CreateInstanceChecker(services.instanceChecker, hooks.instanceName, dataDirectory)) {
            const wxString lockFile = InFolder(dataDirectory, hooks.instanceName);
            startupLock.Release();
            errorBox(U("无法检查程序是否已在运行：\n") + (wxFileExists(lockFile) ? lockFile : hooks.instanceName));
            return false;
        }
        bool anotherRuns = services.instanceChecker->IsAnotherRunning();
        // The toolkit's lock file names a live process, but no instance holds the running lock: a
        // killed start left the file and its number now belongs to some other program (after a
        // restart, often). The file is taken away and the check made again.
        const wxString instanceLockFile = InFolder(dataDirectory, hooks.instanceName);
        if (anotherRuns && wxFileExists(instanceLockFile)) {
            platform::ExclusiveFileLock probe;
            if (probe.TryAcquire(InFolder(dataDirectory, kRunningLockName).utf8_string())) {
                probe.Release();
                services.instanceChecker.reset();
                wxLogNull quiet;
                if (!wxRemoveFile(instanceLockFile) ||
                    !CreateInstanceChecker(services.instanceChecker, hooks.instanceName, dataDirectory)) {
                    startupLock.Release();
                    errorBox(U("无法检查程序是否已在运行：\n") + instanceLockFile);
                    return false;
                }
                anotherRuns = services.instanceChecker->IsAnotherRunning();
            }
        }
        if (anotherRuns) {
            startupLock.Release();
            if (!startHidden && hooks.showRunningInstance) hooks.showRunningInstance();
            if (handedOver != nullptr) *handedOver = true;
            return false;
        }
        // Not held (a file system without locks) only takes the stale-number check above from
        // later starts; this start goes on.
        services.runningLock = std::make_unique<platform::ExclusiveFileLock>();
        services.runningLock->TryAcquire(InFolder(dataDirectory, kRunningLockName).utf8_string());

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
