/*
 * Every location is built on AppDirectory through Join, so one override moves the data, backup and
 * log paths together.
 */
#include "core/paths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

// Constructed on first use, so a call during another file's static initialization still finds a
// valid string.
wxString& AppDirectoryOverride() {
    static wxString directory;
    return directory;
}

wxString Join(const wxString& directory, const wxString& name) {
    return wxFileName(directory, name).GetFullPath();
}

}  // namespace

void SetAppDirectoryForTesting(const wxString& directory) { AppDirectoryOverride() = directory; }

wxString AppDirectory() {
    if (!AppDirectoryOverride().empty()) return AppDirectoryOverride();
    // The volume flag keeps the drive: "C:\Apps\a.exe" gives "C:\Apps", where the path alone would
    // be "\Apps".
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_VOLUME);
}

wxString DataDirectory() { return Join(AppDirectory(), "data"); }
wxString DatabasePath() { return Join(DataDirectory(), "launcher.db"); }
wxString BackupDirectory() { return Join(DataDirectory(), "backups"); }
wxString LogDirectory() { return Join(DataDirectory(), "logs"); }
wxString ErrorLogPath() { return Join(LogDirectory(), "error.log"); }
wxString PendingRestorePath() { return Join(DataDirectory(), "launcher.db.pending-restore"); }
