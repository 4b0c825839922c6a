// Show requests between two instances of one user: the first listens on the local socket
// "instance.sock" in the data folder, the second connects to it. A connection is the request;
// only processes of the same user are listened to.
#include "platform/single_instance.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/app.h>

#include <glib-unix.h>

namespace platform {
namespace {

constexpr char kSocketName[] = "instance.sock";

// A socket address holds little more than 100 bytes of path; a deeper data folder is reached
// through an open descriptor of it in /proc, whose path is always short.
class SocketAddress {
public:
    explicit SocketAddress(const std::string& dataDirectory) {
        std::string path = dataDirectory + "/" + kSocketName;
        if (path.size() >= sizeof(addr_.sun_path)) {
            dirFd_ = open(dataDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (dirFd_ < 0) return;
            path = "/proc/self/fd/" + std::to_string(dirFd_) + "/" + kSocketName;
        }
        addr_.sun_family = AF_UNIX;
        std::memcpy(addr_.sun_path, path.c_str(), path.size() + 1);
        ok_ = true;
    }
    ~SocketAddress() {
        if (dirFd_ >= 0) close(dirFd_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Ok() const { return ok_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&addr_); }
    socklen_t Size() const { return sizeof(addr_); }
    const char* Path() const { return addr_.sun_path; }

private:
    sockaddr_un addr_{};
    int dirFd_ = -1;
    bool ok_ = false;
};

struct Listener {
    int fd = -1;
    guint source = 0;
    std::string socketPath;
    std::function<void()> onShow;
};

Listener& TheListener() {
    static Listener listener;
    return listener;
}

gboolean OnConnection(gint fd, GIOCondition, gpointer) {
    for (;;) {
        const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) break;  // nothing more queued
        ucred peer{};
        socklen_t size = sizeof(peer);
        const bool sameUser = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
        close(client);
        if (sameUser && wxTheApp != nullptr) {
            wxTheApp->CallAfter([] {
                if (TheListener().onShow) TheListener().onShow();
            });
        }
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

std::string InstanceCheckerName() { return "instance.lock"; }

bool ShowRunningInstance(const std::string& dataDirectory, const std::string&) {
    const SocketAddress address(dataDirectory);
    if (!address.Ok()) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reached = connect(fd, address.Get(), address.Size()) == 0;
    close(fd);
    return reached;
}

bool ListenForShowRequests(const std::string& dataDirectory, uint64_t, std::function<void()> onShow) {
    StopListeningForShowRequests();
    const SocketAddress address(dataDirectory);
    if (!address.Ok()) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const std::string socketPath = dataDirectory + "/" + kSocketName;
    // This process holds the instance lock, so a socket file left here is a crashed run's.
    unlink(address.Path());
    if (bind(fd, address.Get(), address.Size()) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    chmod(socketPath.c_str(), S_IRUSR | S_IWUSR);
    Listener& l = TheListener();
    l.fd = fd;
    l.socketPath = socketPath;
    l.onShow = std::move(onShow);
    l.source = g_unix_fd_add(fd, G_IO_IN, &OnConnection, nullptr);
    return true;
}

void StopListeningForShowRequests() {
    Listener& l = TheListener();
    if (l.fd < 0) return;
    if (l.source != 0) g_source_remove(l.source);
    close(l.fd);
    unlink(l.socketPath.c_str());
    l = Listener{};
}

namespace {

// flock, not fcntl: its lock belongs to the open file, so it holds against another open of the
// same file in this process too, and closing some other descriptor of the file doesn't drop it.
intptr_t LockFile(const std::string& path, int how) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return -1;
    int locked;
    do {
        locked = flock(fd, how);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool ExclusiveFileLock::Acquire(const std::string& path) {
    Release();
    handle_ = LockFile(path, LOCK_EX);
    return handle_ != kNone;
}

bool ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    handle_ = LockFile(path, LOCK_EX | LOCK_NB);
    return handle_ != kNone;
}

void ExclusiveFileLock::Release() {
    if (handle_ == kNone) return;
    close(static_cast<int>(handle_));  // drops the lock
    handle_ = kNone;
}

}  // namespace platform
