#include "platform/log_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Each writer holds the file shared while it writes; the one that rotates holds it alone. Where
// the file system keeps no locks the write goes on without.
void Lock(int fd, int how) {
    while (flock(fd, how) != 0 && errno == EINTR) {
    }
}

// Whether path still names the open file (no other process renamed it away meanwhile).
bool StillNamed(int fd, const std::string& path, struct stat& mine) {
    struct stat named {};
    return fstat(fd, &mine) == 0 && stat(path.c_str(), &named) == 0 && named.st_dev == mine.st_dev &&
           named.st_ino == mine.st_ino;
}

bool WriteAll(int fd, const std::string& bytes) {
    // O_APPEND puts each write at the end as one piece; a regular file takes it whole unless the
    // disk is full.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool AppendToLog(const std::string& path, const std::string& oldPath, uint64_t rotateAbove, const std::string& bytes) {
    // Another process may rotate between this one's open and its lock: the new file is opened then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        Lock(fd, LOCK_SH);
        struct stat mine {};
        if (!StillNamed(fd, path, mine)) {
            close(fd);
            continue;
        }
        if (static_cast<uint64_t>(mine.st_size) > rotateAbove) {
            // Turning the shared lock into the exclusive one lets it go first: look again once alone.
            Lock(fd, LOCK_EX);
            const bool rotated = StillNamed(fd, path, mine) && static_cast<uint64_t>(mine.st_size) > rotateAbove &&
                                 rename(path.c_str(), oldPath.c_str()) == 0;
            if (rotated || !StillNamed(fd, path, mine)) {
                close(fd);
                continue;
            }
        }
        const bool written = WriteAll(fd, bytes);
        close(fd);
        return written;
    }
    return false;
}

}  // namespace platform
