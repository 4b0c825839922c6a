#include "platform/exclusive_file_lock.h"

#include <atomic>
#include <cerrno>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

// flock, not fcntl: its lock belongs to the open file, so it holds against another open of the
// same file in this process too, and closing some other descriptor of the file doesn't drop it.
LockResult LockFile(const std::string& path, int how, intptr_t& handle) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return LockResult::kFailed;
    int locked;
    do {
        locked = flock(fd, how);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) return LockResult::kHeldElsewhere;
        return why == ENOLCK || why == EOPNOTSUPP || why == EINVAL || why == ENOSYS ? LockResult::kUnsupported
                                                                                    : LockResult::kFailed;
    }
    handle = fd;
    return LockResult::kLocked;
}

}  // namespace

LockResult ExclusiveFileLock::Acquire(const std::string& path) {
    Release();
    return LockFile(path, LOCK_EX, handle_);
}

LockResult ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    return LockFile(path, LOCK_EX | LOCK_NB, handle_);
}

void ExclusiveFileLock::Release() {
    if (handle_ == kNone) return;
    close(static_cast<int>(handle_));  // drops the lock
    handle_ = kNone;
}

bool ExclusiveFileLock::WriteNote(const std::string& note) {
    if (handle_ == kNone || note.size() >= kLockNoteBytes) return false;
    // One write of the whole slot, the rest blank: a reader never sees the end of an older note.
    std::string slot = note + '\n';
    slot.resize(kLockNoteBytes, ' ');
    ssize_t written;
    do {
        written = pwrite(static_cast<int>(handle_), slot.data(), slot.size(), 0);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(slot.size());
}

std::string ReadLockNote(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char slot[kLockNoteBytes];
    ssize_t got;
    do {
        got = pread(fd, slot, sizeof(slot), 0);
    } while (got < 0 && errno == EINTR);
    close(fd);
    if (got <= 0) return {};
    const std::string text(slot, static_cast<size_t>(got));
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

FolderWrite CheckFolderWritable(const std::string& folder) {
    // A name of this call's own, so that two starts may check one folder at once (where the folder
    // keeps no locks they do); a name that is taken (or a link in its place) is never opened.
    static std::atomic<unsigned> calls{0};
    std::random_device random;
    int fd = -1;
    std::string path;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        path = folder + "/write-check-" + std::to_string(getpid()) + "-" + std::to_string(calls++) + "-" +
               std::to_string(random()) + ".tmp";
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno == ENOSPC || errno == EDQUOT ? FolderWrite::kDiskFull : FolderWrite::kRefused;
    // A block's worth, so a full disk says so here rather than in the first real write.
    static const char block[4096] = {};
    ssize_t written;
    do {
        written = write(fd, block, sizeof(block));
    } while (written < 0 && errno == EINTR);
    const int why = written == static_cast<ssize_t>(sizeof(block)) ? 0 : written < 0 ? errno : ENOSPC;
    const bool closed = close(fd) == 0;
    unlink(path.c_str());
    if (why == ENOSPC || why == EDQUOT) return FolderWrite::kDiskFull;
    return why == 0 && closed ? FolderWrite::kWritable : FolderWrite::kRefused;
}

}  // namespace platform
