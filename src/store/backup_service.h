// Copies of "launcher.db": the daily automatic backup (the newest seven kept), manual backups,
// the backup list and the full-configuration export. Free functions without state; failures come
// back as a flag with a text for the user.
#pragma once

#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

class Database;

struct BackupInfo {
    wxString path;
    wxDateTime modified;  // invalid when it cannot be read
    wxULongLong size;     // wxInvalidSize when it cannot be read
};

bool EnsureBackupDirectory(wxString& error);
// At most one per day: does nothing when today's file exists.
bool CreateAutoBackup(Database& database, wxString& error);
// Keeps the newest seven "auto-*.db" files; every other file is left alone.
void PruneAutoBackups();
// prefix + "-%Y%m%d-%H%M%S.db"; a second backup within the same second replaces the first.
bool CreateBackup(Database& database, const wxString& prefix, wxString& error, wxString* createdPath = nullptr);
// Every ".db" file of the backup folder, newest first; files whose time can't be read last.
std::vector<BackupInfo> ListBackups();
bool ExportFullConfig(Database& database, const wxString& path, wxString& error);

// Test hook: the clock that names backups (local time). An empty function restores the real one.
void SetBackupClockForTesting(std::function<wxDateTime()> clock);
