// Requests between two instances of one user: the first listens on the local socket
// "instance.sock" in the data folder, the second connects to it and writes one byte, the request.
// Only processes of the same user are listened to, and a second start talks only to a listener of
// its own user. The first writes "1" back once it took the request (its window is being shown, or
// it runs on), so a start that asked an instance just ending can tell it was not heard.
#include "platform/single_instance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/app.h>

#include <glib-unix.h>

#include "platform/linux/end_signal.h"
#include "platform/linux/instance_socket.h"

namespace platform {

std::string AbstractInstanceSocketName(const std::string& dataDirectory, uid_t user) {
    char* real = realpath(dataDirectory.c_str(), nullptr);
    if (real == nullptr) return {};
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char* c = real; *c != '\0'; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    free(real);
    return "zendrik-" + std::to_string(user) + "-" + std::to_string(hash);
}

namespace {

constexpr char kSocketName[] = "instance.sock";
// The request bytes.
constexpr char kShowByte = 's';
constexpr char kStayByte = 'r';

// A socket address holds little more than 100 bytes of path; a deeper data folder is reached
// through an open descriptor of it in /proc, whose path is always short. A file system that can't
// hold a socket (FAT, exFAT: a USB stick) gets a file that nobody can connect to, so the instance
// also listens on a name of the abstract namespace made from the folder's real path and the user.
class SocketAddress {
public:
    enum class Kind { kFile, kAbstract };
    SocketAddress(const std::string& dataDirectory, Kind kind) {
        addr_.sun_family = AF_UNIX;
        if (kind == Kind::kAbstract) {
            const std::string name = AbstractInstanceSocketName(dataDirectory, getuid());
            if (name.empty()) return;
            std::memcpy(addr_.sun_path + 1, name.c_str(), name.size());  // sun_path[0] stays 0
            size_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            ok_ = true;
            return;
        }
        std::string path = dataDirectory + "/" + kSocketName;
        if (path.size() >= sizeof(addr_.sun_path)) {
            dirFd_ = open(dataDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (dirFd_ < 0) return;
            path = "/proc/self/fd/" + std::to_string(dirFd_) + "/" + kSocketName;
        }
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
    socklen_t Size() const { return size_; }
    const char* Path() const { return addr_.sun_path; }

private:
    sockaddr_un addr_{};
    socklen_t size_ = sizeof(sockaddr_un);
    int dirFd_ = -1;
    bool ok_ = false;
};

// The process at the other end of a connected socket runs as this user.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

struct Listener {
    int fd = -1;
    guint source = 0;
    int abstractFd = -1;
    guint abstractSource = 0;
    std::string socketPath;
    std::function<bool(InstanceRequest)> onRequest;
    std::map<int, guint> unread;  // connections whose request byte has not come yet: their sources
    std::map<int, int> waiting;   // requests not answered yet: their connections, by request number
};

int nextRequest = 0;  // never reused, also across listeners

Listener& TheListener() {
    static Listener listener;
    return listener;
}

// Answered after the current event, on the GUI thread; a program that ends first never answers,
// and its end closes the connection.
void Answer(int connection, InstanceRequest request) {
    const int number = nextRequest++;
    TheListener().waiting[number] = connection;
    wxTheApp->CallAfter([number, request] {
        Listener& now = TheListener();
        const auto it = now.waiting.find(number);
        if (it == now.waiting.end()) return;  // stopped listening meanwhile
        const int connection = it->second;
        now.waiting.erase(it);
        if (now.onRequest && now.onRequest(request)) send(connection, "1", 1, MSG_NOSIGNAL);
        close(connection);
    });
}

gboolean OnRequestByte(gint fd, GIOCondition, gpointer) {
    Listener& l = TheListener();
    l.unread.erase(fd);
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
    if (got == 1 && (byte == kShowByte || byte == kStayByte) && wxTheApp != nullptr) {
        Answer(fd, byte == kShowByte ? InstanceRequest::kShowWindow : InstanceRequest::kStayRunning);
    } else {
        close(fd);  // gone, or no request of ours
    }
    return G_SOURCE_REMOVE;
}

gboolean OnConnection(gint fd, GIOCondition, gpointer) {
    for (;;) {
        const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) break;  // nothing more queued
        if (!PeerIsThisUser(client)) {
            close(client);
            continue;
        }
        TheListener().unread[client] =
            g_unix_fd_add(client, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnRequestByte, nullptr);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

std::string InstanceCheckerName() { return "instance.lock"; }

std::string RunningLockName() { return "running.lock"; }

namespace {

// -1 when nobody of this user listens there, or its queue of connections is full: a listener that
// takes none (stopped, hung) keeps every earlier start's connection queued, and a blocking connect
// would wait for room there for ever.
int Connect(const std::string& dataDirectory, SocketAddress::Kind kind) {
    const SocketAddress address(dataDirectory, kind);
    if (!address.Ok()) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (connect(fd, address.Get(), address.Size()) != 0 || !PeerIsThisUser(fd))) {
        close(fd);
        return -1;
    }
    return fd;
}

int Listen(const SocketAddress& address) {
    if (!address.Ok()) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (bind(fd, address.Get(), address.Size()) != 0 || listen(fd, 8) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Taken when the answer "1" came within the wait, not taken when the connection closed without it.
// An end signal of this process stops the wait.
RequestAnswer AwaitAnswer(int fd) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {EndSignalDescriptor(), POLLIN, 0}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kInstanceAnswerWaitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        const int ready = poll(waits, waits[1].fd >= 0 ? 2 : 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        if (ready >= 0 || errno != EINTR) break;
    }
    if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return RequestAnswer::kNoAnswer;
    char byte = 0;
    return recv(fd, &byte, 1, MSG_DONTWAIT) == 1 && byte == '1' ? RequestAnswer::kTaken : RequestAnswer::kNotTaken;
}

}  // namespace

RequestAnswer AskRunningInstance(const std::string& dataDirectory, const std::string&, InstanceRequest request) {
    int fd = Connect(dataDirectory, SocketAddress::Kind::kFile);
    if (fd < 0) fd = Connect(dataDirectory, SocketAddress::Kind::kAbstract);
    if (fd < 0) return RequestAnswer::kNoAnswer;
    const char byte = request == InstanceRequest::kShowWindow ? kShowByte : kStayByte;
    const RequestAnswer answer = send(fd, &byte, 1, MSG_NOSIGNAL) == 1 ? AwaitAnswer(fd) : RequestAnswer::kNotTaken;
    close(fd);
    return answer;
}

bool ListenForShowRequests(const std::string& dataDirectory, uint64_t, std::function<bool(InstanceRequest)> onRequest) {
    StopListeningForShowRequests();
    const SocketAddress address(dataDirectory, SocketAddress::Kind::kFile);
    if (!address.Ok()) return false;
    // No instance of this version listens here any more (this one holds the running lock): the
    // file is that of a run that ended without taking it away. Where the folder keeps no locks
    // that can't be told; the start said so, and the last instance to start is the one asked.
    unlink(address.Path());
    const int fd = Listen(address);
    const int abstractFd = Listen(SocketAddress(dataDirectory, SocketAddress::Kind::kAbstract));
    if (fd < 0 && abstractFd < 0) return false;
    const std::string socketPath = dataDirectory + "/" + kSocketName;
    if (fd >= 0) chmod(socketPath.c_str(), S_IRUSR | S_IWUSR);
    Listener& l = TheListener();
    l.fd = fd;
    l.abstractFd = abstractFd;
    l.socketPath = socketPath;
    l.onRequest = std::move(onRequest);
    if (fd >= 0) l.source = g_unix_fd_add(fd, G_IO_IN, &OnConnection, nullptr);
    if (abstractFd >= 0) l.abstractSource = g_unix_fd_add(abstractFd, G_IO_IN, &OnConnection, nullptr);
    return true;
}

void StopListeningForShowRequests() {
    Listener& l = TheListener();
    if (l.fd < 0 && l.abstractFd < 0) return;
    for (const guint source : {l.source, l.abstractSource})
        if (source != 0) g_source_remove(source);
    if (l.abstractFd >= 0) close(l.abstractFd);
    if (l.fd >= 0) {
        close(l.fd);
        unlink(l.socketPath.c_str());
    }
    for (const auto& [connection, source] : l.unread) {
        g_source_remove(source);
        close(connection);
    }
    for (const auto& [request, connection] : l.waiting) close(connection);  // unanswered: not taken
    l = Listener{};
}

namespace {

// The process that holds a lock on the file, as the system's table of locks tells (it lists the
// locks of every file, also of one this user may not open): 0 when none does, -1 when the file or
// the table can't be looked into, kHeldUnnumbered for a lock that names no process (one of an
// open file, not of a process). Each line reads "N: KIND MODE TYPE PID MAJOR:MINOR:INODE START
// END"; a line "N: -> ..." is a process waiting for the lock, not holding it.
constexpr int64_t kHeldUnnumbered = -2;

int64_t LockHolderFromTable(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : -1;
    if (!S_ISREG(st.st_mode)) return 0;
    std::ifstream table("/proc/locks");  // its size reads as 0: read it line by line
    if (!table) return -1;
    std::ostringstream id;
    id << std::hex;
    id.width(2);
    id.fill('0');
    id << major(st.st_dev) << ':';
    id.width(2);
    id << minor(st.st_dev) << ':' << std::dec << st.st_ino;
    const std::string file = id.str();
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, type, where;
        int64_t pid = 0;
        if (fields >> number >> kind && kind != "->" && fields >> mode >> type >> pid >> where && where == file)
            return pid > 0 ? pid : kHeldUnnumbered;
    }
    return 0;
}

// A file this user may not open (another user's): whether some process holds a lock on it.
InstanceHold HoldFromLockTable(const std::string& path) {
    const int64_t holder = LockHolderFromTable(path);
    return holder == 0 ? InstanceHold::kNone : holder == -1 ? InstanceHold::kUnknown : InstanceHold::kLive;
}

}  // namespace

int64_t InstanceHolderProcess(const std::string& dataDirectory, const std::string& checkerName, const std::string&) {
    for (const std::string& name : {checkerName, RunningLockName()})
        if (const int64_t holder = LockHolderFromTable(dataDirectory + "/" + name); holder > 0) return holder;
    return 0;
}

InstanceHold FindInstanceHold(const std::string& dataDirectory, const std::string& checkerName) {
    const std::string path = dataDirectory + "/" + checkerName;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) return InstanceHold::kNone;
        return errno == EACCES || errno == EPERM ? HoldFromLockTable(path) : InstanceHold::kUnknown;
    }
    if (struct stat st{}; fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return InstanceHold::kNone;  // nothing the toolkit could have locked
    }
    // The toolkit locks its file with a record lock; this process holds none on it here, so the
    // close below drops nothing of ours.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    InstanceHold hold = InstanceHold::kUnknown;
    if (fcntl(fd, F_GETLK, &probe) == 0) hold = probe.l_type == F_UNLCK ? InstanceHold::kNone : InstanceHold::kLive;
    close(fd);
    return hold;
}

void RemoveStaleInstanceCheck(const std::string& dataDirectory, const std::string& checkerName) {
    unlink((dataDirectory + "/" + checkerName).c_str());
}

}  // namespace platform
