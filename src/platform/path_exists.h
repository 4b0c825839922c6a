// Whether a path names an existing file or folder, asked of the system in one call: every app's
// target is looked for at each load of the catalogue.
#pragma once

#include <string>

namespace platform {

// True when path (UTF-8) is an existing file or folder, links followed. A folder may be written
// with separators at its end; so may a file on Linux, not on Windows. Other kinds of entry
// (devices, sockets) count as missing.
bool FileOrFolderExists(const std::string& path);

}  // namespace platform
