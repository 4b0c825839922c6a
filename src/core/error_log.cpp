#include "core/error_log.h"

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "core/paths.h"

namespace {
constexpr wxFileOffset kRotateAbove = 1048576;
}

void LogError(const wxString& message) {
    // The log is the place failures go; its own failures have nowhere to go and must not show
    // the toolkit's error boxes either.
    wxLogNull quiet;

    const wxString directory = LogDirectory();
    if (!wxDirExists(directory)) wxFileName::Mkdir(directory, 0777, wxPATH_MKDIR_FULL);

    const wxString path = ErrorLogPath();
    if (wxFileExists(path)) {
        const wxULongLong size = wxFileName::GetSize(path);
        if (size != wxInvalidSize && size > wxULongLong(kRotateAbove)) {
            const wxString old = path + ".old";
            wxRemoveFile(old);
            wxRenameFile(path, old, true);
        }
    }

    wxFile file;
    if (!file.Open(path, wxFile::write_append, wxS_DEFAULT)) return;
    const wxString entry = wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S") + "  " + message + "\n";
    const wxScopedCharBuffer bytes = entry.utf8_str();
    file.Write(bytes.data(), bytes.length());
}
