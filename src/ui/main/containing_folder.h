// "打开所在目录" of a tile: the folder that holds an app's target, shown in the file manager.
#pragma once

#include <wx/string.h>

// The directory part of the target with its drive: for a folder stored with a trailing separator
// the folder itself, for a file the folder that holds it.
wxString ContainingFolder(const wxString& target);
// Opens that folder in the file manager, only when it exists as a folder; the path is handed
// over as one argument. Returns whether it was handed over.
bool OpenContainingFolder(const wxString& target);
