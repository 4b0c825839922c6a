#include "platform/log_file.h"

#include <windows.h>

#include "wide_text.h"

namespace platform {
namespace {

// Each writer holds a byte far beyond any log's end while it writes or rotates, one at a time (an
// append never reaches that byte). Append access alone keeps the writes apart on Windows, but wine
// puts such a write at the end it saw a moment before, which another process may have moved.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// Asked again until had, rather than waited for in the system's call: a blocked LockFileEx once
// waited for good under wine, with a dozen writers at once. A writer holds it for one write, so the
// tries take milliseconds; after two seconds (a holder that hangs) the write goes on without.
void Lock(HANDLE file) {
    const ULONGLONG until = GetTickCount64() + 2000;
    do {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return;
        if (GetLastError() != ERROR_LOCK_VIOLATION) return;  // nothing can be locked there
        Sleep(1);
    } while (GetTickCount64() < until);
}

// Whether path still names the open file (no other process renamed it away meanwhile); size: its
// size.
bool StillNamed(HANDLE file, const std::wstring& path, uint64_t& size) {
    BY_HANDLE_FILE_INFORMATION mine{}, named{};
    if (!GetFileInformationByHandle(file, &mine)) return false;
    size = (static_cast<uint64_t>(mine.nFileSizeHigh) << 32) | mine.nFileSizeLow;
    const HANDLE other =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (other == INVALID_HANDLE_VALUE) return false;
    const bool got = GetFileInformationByHandle(other, &named) != 0;
    CloseHandle(other);
    return got && named.dwVolumeSerialNumber == mine.dwVolumeSerialNumber &&
           named.nFileIndexHigh == mine.nFileIndexHigh && named.nFileIndexLow == mine.nFileIndexLow;
}

}  // namespace

bool AppendToLog(const std::string& path, const std::string& oldPath, uint64_t rotateAbove, const std::string& bytes) {
    const std::wstring wide = win32::Utf8ToWide(path);
    // Another process may rotate between this one's open and its lock: the new file is opened then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Append access without write access: the system puts every write at the end, as one piece.
        // Shared for deletion, so that another process can rename the file while this one has it open.
        const HANDLE file = CreateFileW(wide.c_str(), FILE_APPEND_DATA | GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        Lock(file);
        uint64_t size = 0;
        if (!StillNamed(file, wide, size) ||
            (size > rotateAbove &&
             MoveFileExW(wide.c_str(), win32::Utf8ToWide(oldPath).c_str(), MOVEFILE_REPLACE_EXISTING) != 0)) {
            CloseHandle(file);  // drops the lock
            continue;
        }
        DWORD written = 0;
        const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        CloseHandle(file);
        return ok;
    }
    return false;
}

}  // namespace platform
