/*
 * Forces a file or folder to disk through a short-lived descriptor; a failed open or fsync gives
 * false.
 */
#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

bool SyncOpened(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace

bool FlushFileToDisk(const std::string& path) { return SyncOpened(path, O_RDONLY); }

// Syncing the folder makes its entries last, such as a rename.
bool FlushFolderToDisk(const std::string& path) { return SyncOpened(path, O_RDONLY | O_DIRECTORY); }

}  // namespace platform
