#include "store/pending_restore.h"

#include <system_error>

#include <wx/file.h>
#include <wx/log.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "store/backup_files.h"

namespace fs = std::filesystem;
using namespace store_files;

namespace {

bool CopyOver(const wxString& from, const wxString& to) {
    std::error_code ec;
    fs::copy_file(FsPath(from), FsPath(to), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// Moves a database file and its logs (so SQLite finds them with it again); the index is rebuilt
// from the log and is not moved.
bool MoveWithLogs(const wxString& from, const wxString& to) {
    for (const char* suffix : {"", "-wal", "-journal"})
        if (Exists(from + suffix) && !RenameOver(from + suffix, to + suffix)) return false;
    return true;
}

wxString KeptDatabasePath() { return DatabasePath() + ".before-restore"; }

}  // namespace

bool ApplyPendingRestore(wxString& error, bool* applied) {
    if (applied) *applied = false;
    RemoveWithCompanions(ScratchPath());  // a check cut off in the last session
    const wxString staged = PendingRestorePath();
    if (!wxFileExists(staged)) return true;
    // An applied file that could not be deleted was emptied instead: it is done.
    if (IsEmptyFile(staged)) {
        RemoveFileQuietly(staged);
        return true;
    }
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    error = U("无法应用待恢复的数据库备份：") + staged;

    // The database moves aside with its logs, so that they are never replayed into the restored
    // file and come back with it if the restored file fails to open. Only the latest one is kept.
    RemoveWithCompanions(kept);
    if (AnyWithCompanions(kept)) return false;
    const auto putBack = [&] {
        RemoveFileQuietly(database);
        MoveWithLogs(kept, database);
    };
    if (!MoveWithLogs(database, kept)) {
        MoveWithLogs(kept, database);
        return false;
    }
    RemoveFileQuietly(database + "-shm");
    if (AnyWithCompanions(database)) {
        MoveWithLogs(kept, database);
        return false;
    }
    if (!RenameOver(staged, database)) {
        if (!CopyOver(staged, database)) {
            putBack();
            return false;
        }
        if (!RemoveFileQuietly(staged)) {
            wxLogNull quiet;
            wxFile truncate(staged, wxFile::write);
        }
    }
    error.clear();
    if (applied) *applied = true;
    return true;
}

bool RevertAppliedRestore(wxString& error) {
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    RemoveWithCompanions(database);
    if (AnyWithCompanions(database) || !MoveWithLogs(kept, database)) {
        error = U("无法换回恢复前的数据库：") + kept;
        return false;
    }
    return true;
}
