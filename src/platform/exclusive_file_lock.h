// An exclusive lock on a file, between processes: one start at a time, and the running instance's
// lock for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class LockResult {
    kLocked,         // this object holds the lock now
    kHeldElsewhere,  // another holder has it (only TryAcquire says so; Acquire waits)
    kUnsupported,    // the file system keeps no locks: nothing can be held there
    kFailed,         // the file can't be opened (no permission, a link in its place, ...)
};

// Held until Release or the end of the process, however it ends (the system drops it with the
// process). The file is opened without following a link in its place, so a lock never creates a
// file outside its folder; it stays when the lock is released.
class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock() { Release(); }
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Opens the file (created when missing) and waits until no other process holds the lock.
    LockResult Acquire(const std::string& path);
    // The same without waiting.
    LockResult TryAcquire(const std::string& path);
    void Release();
    bool Held() const { return handle_ != kNone; }
    // While held: puts a short note (one line of at most kLockNoteBytes) in the file in place of
    // the last one, for other processes to read with ReadLockNote; false when it can't be written.
    bool WriteNote(const std::string& note);

private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;  // the open file: a descriptor, or a Windows handle
};

inline constexpr size_t kLockNoteBytes = 64;

// The note that the file's holder, or its last one, put there; empty when there is none or the file
// can't be read. Another process reads it without the lock, while the holder keeps it.
std::string ReadLockNote(const std::string& path);

enum class FolderWrite { kWritable, kDiskFull, kRefused };

// Whether a file with some data can be made in the folder: a scratch file "write-check-*.tmp" of
// a name of the call's own is written and removed again (a link is never followed). Any number of
// processes may ask for one folder at once.
FolderWrite CheckFolderWritable(const std::string& folder);

}  // namespace platform
