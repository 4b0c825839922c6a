// Copies of "launcher.db": the daily automatic backup (the newest seven kept), manual backups,
// the backup list, the full-configuration export, the validation of a configuration file, and
// the staged restore that replaces the database at the next start. Free functions without
// state; failures come back as a flag with a text for the user.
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
// Whether the file is a complete, healthy configuration that this program migrates to exactly its
// own schema. The file is only read: the checks run on a copy in the data folder.
bool ValidateConfigFile(const wxString& path, wxString& error);
// Stage a file to replace the database at the next start (replacing one staged before). What is
// staged is the copy that passed the checks (for a backup the same as for an import, except that
// an older backup may lack tables its migration adds), so the next start opens what was checked.
bool ScheduleImport(const wxString& path, wxString& error);
bool ScheduleRestore(const wxString& path, wxString& error);
// Called before the database is opened: puts a staged file in place of the database and keeps the
// replaced database (with its log) as "launcher.db.before-restore", the latest one only. applied
// tells whether a staged file was put in place.
bool ApplyPendingRestore(wxString& error, bool* applied = nullptr);
// When the database put in place by ApplyPendingRestore fails to open: removes it and puts the
// kept database back.
bool RevertAppliedRestore(wxString& error);

// Test hook: the clock that names backups (local time). An empty function restores the real one.
void SetBackupClockForTesting(std::function<wxDateTime()> clock);
