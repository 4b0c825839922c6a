// Tests of one process look at the log on the disk: the fake appends and rotates through the
// toolkit, as the real layer does for a single writer.
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "platform/log_file.h"

bool platform::AppendToLog(const std::string& path, const std::string& oldPath, uint64_t rotateAbove,
                           const std::string& bytes) {
    wxLogNull quiet;
    const wxString log = wxString::FromUTF8(path);
    if (wxFileExists(log)) {
        const wxULongLong size = wxFileName::GetSize(log);
        if (size != wxInvalidSize && size > wxULongLong(rotateAbove))
            wxRenameFile(log, wxString::FromUTF8(oldPath), true);
    }
    wxFFile file(log, "ab");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
}
