#include "core/error_log.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "core/paths.h"
#include "platform/log_file.h"

namespace {
constexpr uint64_t kRotateAbove = 1048576;
}

void LogError(const wxString& message) {
    // The log is the place failures go; its own failures have nowhere to go and must not show
    // the toolkit's error boxes either.
    wxLogNull quiet;

    const wxString directory = LogDirectory();
    // Another start may make one of its folders at the same moment, which fails this Mkdir there;
    // the next try goes on below it.
    for (int tries = 0; tries < 8 && !wxDirExists(directory); ++tries)
        wxFileName::Mkdir(directory, 0777, wxPATH_MKDIR_FULL);

    // Other starts may log at the same moment: the platform appends each entry whole and rotates
    // the file for one of them.
    const wxString path = ErrorLogPath();
    const wxString entry = wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S") + "  " + message + "\n";
    platform::AppendToLog(path.utf8_string(), (path + ".old").utf8_string(), kRotateAbove, entry.utf8_string());
}
