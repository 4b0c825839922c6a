// Waiting until a file's data, or a folder's entries, are on the disk rather than in the system's
// cache, so that a copy renamed into place is complete after a power cut.
#pragma once

#include <string>

namespace platform {

// Writes the file's cached data to the disk; false when it can't be opened or flushed.
bool FlushFileToDisk(const std::string& path);
// Makes the folder's entries (such as a rename done in it) durable. Where the system keeps no
// such separate state (Windows) this does nothing and succeeds.
bool FlushFolderToDisk(const std::string& path);

}  // namespace platform
