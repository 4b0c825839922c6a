#include "ui/main/containing_folder.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "platform/file_manager.h"

wxString ContainingFolder(const wxString& target) { return wxFileName(target).GetPath(wxPATH_GET_VOLUME); }

bool OpenContainingFolder(const wxString& target) {
    const wxString folder = ContainingFolder(target);
    // A stored path may name a file behind a trailing separator; opening that would run the file.
    if (folder.empty() || !wxDirExists(folder)) return false;
    return platform::OpenFolderInFileManager(folder.utf8_string());
}
