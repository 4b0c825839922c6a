// Tests make the files whose presence they mean, so the fake asks the disk, through the toolkit.
#include <wx/filefn.h>
#include <wx/string.h>

#include "platform/path_exists.h"

bool platform::FileOrFolderExists(const std::string& path) {
    const wxString name = wxString::FromUTF8(path);
    return !name.empty() && (wxFileExists(name) || wxDirExists(name));
}
