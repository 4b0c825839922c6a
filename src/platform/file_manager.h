// Opening a folder in the desktop's file manager.
#pragma once

#include <string>

namespace platform {

// Opens the folder with its default application. Only an existing folder is opened, and its path
// is handed over as one argument, never as a command text. Returns whether it was handed over.
bool OpenFolderInFileManager(const std::string& folder);

}  // namespace platform
