#include "platform/file_sync.h"

#include <windows.h>

#include "wide_text.h"

namespace platform {

bool FlushFileToDisk(const std::string& path) {
    // FlushFileBuffers needs write access to the file.
    const HANDLE file = CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

// NTFS journals its folder entries itself; there is nothing to flush per folder.
bool FlushFolderToDisk(const std::string&) { return true; }

}  // namespace platform
