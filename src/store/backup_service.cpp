/*
 * Writes copies of the open database into the backup folder or to a path the user chose, and lists
 * and prunes the folder's copies. Every copy goes through CopyDatabaseInto, which builds it under
 * a temporary name, flushes it and renames it over the target. The two backup functions first make
 * sure the folder exists and clear leftovers of interrupted copies, then name the file by the
 * clock. The only state kept here is the replaceable clock; which backups exist is read from the
 * folder each time.
 */
#include "store/backup_service.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/file_sync.h"
#include "store/backup_files.h"
#include "store/database.h"

using namespace store_files;

namespace {

constexpr int kAutoBackupsKept = 7;


// A function-local static is built on first use, so the hook is ready however early it is set.
std::function<wxDateTime()>& ClockHook() {
    static std::function<wxDateTime()> hook;
    return hook;
}

wxDateTime Now() { return ClockHook() ? ClockHook()() : wxDateTime::Now(); }

wxString BackupFilePath(const wxString& name) { return wxFileName(BackupDirectory(), name).GetFullPath(); }

// A name beside the target that is not taken, for a copy that is renamed into place.
wxString FreeTemporaryName(const wxString& target) {
    // CopyDatabaseInto deletes whatever has the temporary name, so a file of the user's must not
    // be picked. For "a.db" the names tried are "a.db.tmp", "a.db.2.tmp", "a.db.3.tmp" and so on.
    wxString candidate = target + ".tmp";
    for (int n = 2; wxFileName::Exists(candidate) && n < 1000; ++n) candidate = wxString::Format("%s.%d.tmp", target, n);
    return candidate;
}

// kCopyFailed comes with a text in copyError; kReplaceFailed does not, so callers name the target
// path instead.
enum class CopyOutcome { kDone, kCopyFailed, kReplaceFailed };

// Copies the database into temporary and renames that over target, so that a failure leaves
// target as it was and no half-written file under its name.
CopyOutcome CopyDatabaseInto(Database& database, const wxString& target, const wxString& temporary,
                             std::string& copyError) {
    RemoveFileQuietly(temporary);
    if (!database.BackupTo(temporary.utf8_string(), copyError)) {
        RemoveFileQuietly(temporary);
        return CopyOutcome::kCopyFailed;
    }
    // The contents must be on disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (!platform::FlushFileToDisk(temporary.utf8_string())) {
        RemoveFileQuietly(temporary);
        copyError = "无法把副本写入磁盘";
        return CopyOutcome::kCopyFailed;
    }
    if (!RenameDurably(temporary, target)) {
        RemoveFileQuietly(temporary);
        return CopyOutcome::kReplaceFailed;
    }
    return CopyOutcome::kDone;
}

// Removes what backups cut off by the end of the process left behind: their temporary copies and
// the journals SQLite kept beside them.
void RemoveInterruptedBackups() {
    // Must not run while another copy into this folder is under way, because that copy's temporary
    // name matches as well.
    const wxString folder = BackupDirectory();
    if (!wxDirExists(folder)) return;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    // Paths are collected first and removed after the walk, so the folder does not change while it
    // is being read.
    std::vector<wxString> leftovers;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        for (const char* suffix : {".db.tmp", ".db.tmp-journal", ".db.tmp-wal", ".db.tmp-shm"})
            if (name.EndsWith(suffix)) leftovers.push_back(wxFileName(folder, name).GetFullPath());
    for (const wxString& path : leftovers) RemoveFileQuietly(path);
}

// Newest first; entries whose time can't be read go last. Ties and unreadable times are ordered
// by the greater path first, which makes this a strict weak order.
bool NewerFirst(const BackupInfo& a, const BackupInfo& b) {
    const bool aValid = a.modified.IsValid();
    const bool bValid = b.modified.IsValid();
    if (aValid != bValid) return aValid;
    // Past the previous test both times are valid or both are not, so checking one is enough
    // before comparing them.
    if (aValid && a.modified != b.modified) return a.modified.IsLaterThan(b.modified);
    return a.path.compare(b.path) > 0;
}

// The ".db" files of the backup folder (only the automatic ones when asked), newest first.
std::vector<BackupInfo> CollectBackups(bool automaticOnly) {
    std::vector<BackupInfo> found;
    const wxString folder = BackupDirectory();
    if (!wxDirExists(folder)) return found;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) return found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name)) {
        const wxFileName file(folder, name);
        // GetExt gives only what follows the last dot, so an unfinished "a.db.tmp" has the
        // extension "tmp" and is left out.
        if (file.GetExt() != "db") continue;
        if (automaticOnly && !name.StartsWith("auto-")) continue;
        found.push_back({file.GetFullPath(), file.GetModificationTime(), file.GetSize()});
    }
    std::sort(found.begin(), found.end(), NewerFirst);
    return found;
}

}  // namespace

void SetBackupClockForTesting(std::function<wxDateTime()> clock) { ClockHook() = std::move(clock); }

bool EnsureBackupDirectory(wxString& error) {
    const wxString folder = BackupDirectory();
    if (wxDirExists(folder)) return true;
    wxLogNull quiet;
    // wxPATH_MKDIR_FULL also creates missing parent folders.
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        error = U("无法创建备份目录：") + folder;
        return false;
    }
    return true;
}

bool CreateAutoBackup(Database& database, wxString& error) {
    if (!EnsureBackupDirectory(error)) return false;
    RemoveInterruptedBackups();
    const wxString path = BackupFilePath("auto-" + Now().Format("%Y%m%d") + ".db");
    // The file's presence is enough to skip the day: the name only appears through the final
    // rename, so a copy that was cut off does not count as done.
    if (wxFileExists(path)) return true;

    std::string copyError;
    switch (CopyDatabaseInto(database, path, path + ".tmp", copyError)) {
        case CopyOutcome::kDone:
            // Pruning waits until the new copy is in place, so a failed backup costs no older one.
            PruneAutoBackups();
            return true;
        case CopyOutcome::kCopyFailed:
            error = U("自动备份失败：") + U(copyError);
            return false;
        case CopyOutcome::kReplaceFailed:
            break;
    }
    error = U("自动备份失败：") + U("无法覆盖已有文件：") + path;
    return false;
}

void PruneAutoBackups() {
    const std::vector<BackupInfo> automatic = CollectBackups(true);
    // The list is newest first by modification time, not by the day in the name. With nine files,
    // indexes 7 and 8 are removed. A file that can't be removed is still listed and is tried again
    // at the next pruning.
    for (size_t i = kAutoBackupsKept; i < automatic.size(); ++i) RemoveFileQuietly(automatic[i].path);
}

// A prefix of "auto" would give a name that CollectBackups takes for an automatic backup, so
// PruneAutoBackups would count it and could remove it. createdPath is written only on success and
// may be null.
bool CreateBackup(Database& database, const wxString& prefix, wxString& error, wxString* createdPath) {
    if (!EnsureBackupDirectory(error)) return false;
    RemoveInterruptedBackups();
    const wxString path = BackupFilePath(prefix + "-" + Now().Format("%Y%m%d-%H%M%S") + ".db");

    std::string copyError;
    switch (CopyDatabaseInto(database, path, path + ".tmp", copyError)) {
        case CopyOutcome::kDone:
            if (createdPath) *createdPath = path;
            return true;
        case CopyOutcome::kCopyFailed:
            error = U("创建备份失败：") + U(copyError);
            return false;
        case CopyOutcome::kReplaceFailed:
            break;
    }
    error = U("创建备份失败：") + U("无法覆盖已有文件：") + path;
    return false;
}

std::vector<BackupInfo> ListBackups() { return CollectBackups(false); }

bool ExportFullConfig(Database& database, const wxString& path, wxString& error) {
    if (path.empty()) {
        error = U("导出路径不能为空。");
        return false;
    }
    // The final rename would otherwise replace the database file while its connection is open. A
    // database with an empty path has no file to compare, so the test is skipped.
    if (!database.Path().empty() && IsLiveDatabaseFile(path, U(database.Path()))) {
        error = U("不能覆盖当前正在使用的数据库。");
        return false;
    }
    std::string copyError;
    // The target folder is the user's choice, so the temporary name is searched for instead of
    // fixed as it is for the backup folder.
    switch (CopyDatabaseInto(database, path, FreeTemporaryName(path), copyError)) {
        case CopyOutcome::kDone:
            return true;
        case CopyOutcome::kCopyFailed:
            error = U("导出全部配置失败：") + U(copyError);
            return false;
        case CopyOutcome::kReplaceFailed:
            break;
    }
    error = U("无法覆盖已有文件：") + path;
    return false;
}
