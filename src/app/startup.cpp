#include "app/startup.h"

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

bool PrepareServices(bool startHidden, const StartupHooks& hooks, AppServices& services,
                     bool* handedOver) {
    if (handedOver != nullptr) *handedOver = false;
    const wxString dataDirectory = DataDirectory();
    if (!wxFileName::DirExists(dataDirectory)) {
        wxLogNull quiet;  // the box below says it; the toolkit's own log would say it twice
        if (!wxFileName::Mkdir(dataDirectory, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
            hooks.messageBox(U("无法创建数据目录：\n") + dataDirectory, U("错误"),
                             wxOK | wxICON_ERROR);
            return false;
        }
    }

    services.instanceChecker = std::make_unique<wxSingleInstanceChecker>();
    bool locked = false;
    {
        wxLogNull quiet;  // a lock that can't be made is not a reason to stop
        locked = services.instanceChecker->Create(hooks.instanceName, dataDirectory);
    }
    if (locked && services.instanceChecker->IsAnotherRunning()) {
        if (!startHidden && hooks.showRunningInstance) hooks.showRunningInstance();
        if (handedOver != nullptr) *handedOver = true;
        return false;
    }

    wxString restoreError;
    bool restoreApplied = false;
    if (!ApplyPendingRestore(restoreError, &restoreApplied)) {
        LogError(restoreError);
        hooks.messageBox(restoreError, U("恢复备份失败"), wxOK | wxICON_WARNING);
    }

    services.database = std::make_unique<Database>();
    std::string openError;
    bool opened = services.database->Open(DatabasePath().utf8_string(), openError);
    if (opened && restoreApplied) AcceptAppliedRestore();
    if (!opened && restoreApplied) {
        // The restored file does not open: the former database comes back and the start goes on.
        wxString revertError;
        const wxString reason = RevertAppliedRestore(revertError)
                                    ? U("无法打开恢复的数据库，恢复没有生效：\n") + U(openError)
                                    : revertError;
        LogError(reason);
        hooks.messageBox(reason, U("恢复备份失败"), wxOK | wxICON_WARNING);
        if (revertError.empty()) opened = services.database->Open(DatabasePath().utf8_string(), openError);
    }
    if (!opened) {
        const wxString detail = U(openError);
        LogError(U("无法打开数据库：") + detail);
        hooks.messageBox(U("无法打开数据库：\n") + detail, U("错误"), wxOK | wxICON_ERROR);
        return false;
    }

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
}
