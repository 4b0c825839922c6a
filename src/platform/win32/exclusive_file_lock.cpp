#include "platform/exclusive_file_lock.h"

#include <windows.h>

#include <atomic>
#include <random>
#include <string>

#include "wide_text.h"

namespace platform {
namespace {

// flags: LOCKFILE_EXCLUSIVE_LOCK, with LOCKFILE_FAIL_IMMEDIATELY where the call must not wait
// until the holder releases the byte. A link in the file's place is opened itself, not followed,
// and refused.
LockResult LockFile(const std::string& path, DWORD flags, intptr_t& handle) {
    const HANDLE file = CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LockResult::kFailed;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(file);
        return LockResult::kFailed;
    }
    OVERLAPPED at{};
    if (!LockFileEx(file, flags, 0, 1, 0, &at)) {
        const DWORD why = GetLastError();
        CloseHandle(file);
        if (why == ERROR_LOCK_VIOLATION) return LockResult::kHeldElsewhere;
        return why == ERROR_NOT_SUPPORTED || why == ERROR_INVALID_FUNCTION ? LockResult::kUnsupported
                                                                           : LockResult::kFailed;
    }
    handle = reinterpret_cast<intptr_t>(file);
    return LockResult::kLocked;
}

}  // namespace

LockResult ExclusiveFileLock::Acquire(const std::string& path) {
    Release();
    return LockFile(path, LOCKFILE_EXCLUSIVE_LOCK, handle_);
}

LockResult ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    return LockFile(path, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, handle_);
}

void ExclusiveFileLock::Release() {
    if (handle_ == kNone) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));  // drops the lock
    handle_ = kNone;
}

// The note lies after the byte that the lock takes: no other handle may read a locked byte.
constexpr DWORD kNoteOffset = 1;

bool ExclusiveFileLock::WriteNote(const std::string& note) {
    if (handle_ == kNone || note.size() >= kLockNoteBytes) return false;
    // One write of the whole slot, the rest blank: a reader never sees the end of an older note.
    std::string slot = note + '\n';
    slot.resize(kLockNoteBytes, ' ');
    OVERLAPPED at{};
    at.Offset = kNoteOffset;
    DWORD written = 0;
    return WriteFile(reinterpret_cast<HANDLE>(handle_), slot.data(), static_cast<DWORD>(slot.size()), &written, &at) &&
           written == slot.size();
}

std::string ReadLockNote(const std::string& path) {
    const HANDLE file = CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char slot[kLockNoteBytes];
    OVERLAPPED at{};
    at.Offset = kNoteOffset;
    DWORD got = 0;
    const bool read = ReadFile(file, slot, sizeof(slot), &got, &at) != 0;
    CloseHandle(file);
    if (!read || got == 0) return {};
    const std::string text(slot, got);
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

FolderWrite CheckFolderWritable(const std::string& folder) {
    // A name of this call's own, so that two starts may check one folder at once; a name that is
    // taken (or a link in its place) is never opened. Removed by the system when closed, even when
    // a scanner holds it a moment.
    static std::atomic<unsigned> calls{0};
    std::random_device random;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD why = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const std::string name = "\\write-check-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(calls++) + "-" + std::to_string(random()) + ".tmp";
        file = CreateFileW(win32::Utf8ToWide(folder + name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        why = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) break;
    }
    const auto full = [](DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; };
    if (file == INVALID_HANDLE_VALUE) return full(why) ? FolderWrite::kDiskFull : FolderWrite::kRefused;
    // A cluster's worth: a small file's data would fit in its directory entry even on a full disk.
    static const char block[4096] = {};
    DWORD written = 0;
    const bool ok = WriteFile(file, block, sizeof(block), &written, nullptr) && written == sizeof(block);
    why = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    if (ok) return FolderWrite::kWritable;
    return full(why) ? FolderWrite::kDiskFull : FolderWrite::kRefused;
}

}  // namespace platform
