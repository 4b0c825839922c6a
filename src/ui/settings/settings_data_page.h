// The settings dialog's page "数据备份": the data folder, the database backups, the whole
// configuration's export and import, the integrity check, compaction and the error log. Each
// button acts at once; restores and imports are only staged, for the next start to apply.
#pragma once

#include <vector>

#include <wx/string.h>

#include "store/backup_service.h"

class Database;
class wxCommandEvent;
class wxListCtrl;
class wxScrolledWindow;
class wxStaticText;
class wxWindow;

class SettingsDataPage {
public:
    // The page is built as a child of book and lists the backups.
    SettingsDataPage(wxWindow* book, Database& database);

    wxWindow* Window() const;
    wxListCtrl* GetBackupList() const { return backupList; }
    wxStaticText* GetBackupSummaryLabel() const { return backupSummaryLabel; }
    // The notice at the top of the page while a restore or an import waits for the next start.
    wxStaticText* GetStagedNotice() const { return stagedNotice; }

private:
    wxWindow* Owner() const;
    void ReloadBackups();
    // Shows what is staged now at the top of the page, or hides the notice.
    void ShowWhatIsStaged();
    const BackupInfo* SelectedBackup(const wxString& caption);
    void OnOpenDataDirectory(wxCommandEvent& event);
    void OnBackupNow(wxCommandEvent& event);
    void OnRestoreBackup(wxCommandEvent& event);
    void OnDeleteBackup(wxCommandEvent& event);
    void OnOpenBackupFolder(wxCommandEvent& event);
    void OnExportConfig(wxCommandEvent& event);
    void OnImportConfig(wxCommandEvent& event);
    void OnCheckIntegrity(wxCommandEvent& event);
    void OnCompactDatabase(wxCommandEvent& event);
    void OnShowErrorLog(wxCommandEvent& event);

    Database& database;
    wxScrolledWindow* page = nullptr;
    wxStaticText* stagedNotice = nullptr;
    wxStaticText* backupSummaryLabel = nullptr;
    wxListCtrl* backupList = nullptr;
    std::vector<BackupInfo> backups;
};
