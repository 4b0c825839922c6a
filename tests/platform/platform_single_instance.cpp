// The request of a second start to the running instance, over the real channel, and the lock
// files of a start: this process plays both instances, the asking one on a thread of its own.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "gui_test.h"
#include "platform/exclusive_file_lock.h"
#include "platform/single_instance.h"
#include "temp_dir.h"

#ifndef __WINDOWS__
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "platform/linux/instance_socket.h"
#endif

namespace {

// What AskRunningInstance said, asked from another thread while this one runs the loop that
// answers.
platform::RequestAnswer AskFromAnotherThread(const std::string& dataDirectory, const wxString& title,
                                             platform::InstanceRequest request) {
    auto asked = std::async(std::launch::async,
                            [&] { return platform::AskRunningInstance(dataDirectory, title.utf8_string(), request); });
    const bool answered =
        guitest::PumpUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
    return answered ? asked.get() : platform::RequestAnswer::kNoAnswer;
}

// The request counts as taken only when the running instance says so (its window is shown, or it
// runs on); one that is ending answers no, and where nobody listens there is no answer at all. The
// kind of request reaches the instance. On Linux a socket file that can't be connected to (a file
// system that keeps no sockets makes a plain file of it) doesn't stop it.
TEST(PlatformSingleInstance, ARequestIsTakenOnlyWhenTheRunningInstanceSaysSo) {
    using platform::InstanceRequest;
    using platform::RequestAnswer;
    const struct {
        const char* what;
        bool listening;
        bool takes;
        InstanceRequest request;
        bool socketFileUnusable;
        RequestAnswer answer;
    } cases[] = {
        {"shown", true, true, InstanceRequest::kShowWindow, false, RequestAnswer::kTaken},
        {"runs on", true, true, InstanceRequest::kStayRunning, false, RequestAnswer::kTaken},
        {"ending", true, false, InstanceRequest::kShowWindow, false, RequestAnswer::kNotTaken},
        {"ending, hidden start", true, false, InstanceRequest::kStayRunning, false, RequestAnswer::kNotTaken},
        {"nobody listens", false, false, InstanceRequest::kShowWindow, false, RequestAnswer::kNoAnswer},
#ifndef __WINDOWS__
        {"the socket file unusable", true, true, InstanceRequest::kShowWindow, true, RequestAnswer::kTaken},
#endif
    };
    // Its own title, so that no other window of the machine is asked.
    const wxString title = wxString::Format("zendrik-instance-test-%lu", wxGetProcessId());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        auto window = std::make_unique<wxFrame>(nullptr, wxID_ANY, title);
        std::vector<InstanceRequest> requests;
        if (c.listening) {
            ASSERT_TRUE(platform::ListenForShowRequests(
                data.PathUtf8(), reinterpret_cast<uint64_t>(window->GetHandle()), [&](InstanceRequest request) {
                    requests.push_back(request);
                    return c.takes;
                }));
        }
        if (c.socketFileUnusable) {
            const wxString socketFile = data.File("instance.sock");
            ASSERT_TRUE(wxRemoveFile(socketFile));
            wxFFile(socketFile, "w").Close();
        }
        EXPECT_EQ(AskFromAnotherThread(data.PathUtf8(), title, c.request), c.answer);
        EXPECT_EQ(requests, c.listening ? std::vector<InstanceRequest>{c.request} : std::vector<InstanceRequest>{});
        platform::StopListeningForShowRequests();
        window.reset();
    }
}

#ifndef __WINDOWS__
// A listener that takes no connection (a stopped instance) keeps every earlier start's connection
// queued; once its queue is full, a start is told at once that there is no answer, rather than
// waiting for room in the queue.
TEST(PlatformSingleInstance, AListenerWhoseQueueIsFullGivesNoAnswerAtOnce) {
    TempDir data;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = data.FileUtf8("instance.sock");
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> queued;  // the connections of earlier starts, never taken
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd);
            break;
        }
        queued.push_back(fd);
    }
    ASSERT_LT(queued.size(), 16u) << "the queue never filled";
    // On a thread of its own, left behind if it never comes back.
    auto answer = std::make_shared<std::atomic<int>>(-1);
    std::thread([answer, dir = data.PathUtf8()] {
        *answer = static_cast<int>(platform::AskRunningInstance(dir, "", platform::InstanceRequest::kShowWindow));
    }).detach();
    ASSERT_TRUE(guitest::PumpUntil([&] { return *answer >= 0; }, 60000)) << "the ask waits for room in the queue";
    EXPECT_EQ(*answer, static_cast<int>(platform::RequestAnswer::kNoAnswer));
    for (const int fd : queued) close(fd);
    close(listener);
}
#endif

// The lock of one start at a time: a second holder is told apart from a file that can't be used.
TEST(PlatformSingleInstance, ALockHeldByAnotherIsToldApartFromOneThatCantBeHad) {
    TempDir data;
    const std::string path = data.FileUtf8("running.lock");
    platform::ExclusiveFileLock first, second;
    ASSERT_EQ(first.TryAcquire(path), platform::LockResult::kLocked);
    EXPECT_EQ(second.TryAcquire(path), platform::LockResult::kHeldElsewhere);
    first.Release();
    EXPECT_EQ(second.TryAcquire(path), platform::LockResult::kLocked);
    EXPECT_EQ(first.TryAcquire(data.FileUtf8("missing/running.lock")), platform::LockResult::kFailed);
}

// Starts that check one folder at once (where it keeps no locks they do) each find it writable,
// and leave no scratch file behind.
TEST(PlatformSingleInstance, SeveralChecksOfOneFolderAtOnceEachFindItWritable) {
    TempDir data;
    std::atomic<int> refused{0};
    std::vector<std::thread> starts;
    for (int i = 0; i < 8; ++i) {
        starts.emplace_back([&] {
            for (int round = 0; round < 200; ++round)
                if (platform::CheckFolderWritable(data.PathUtf8()) != platform::FolderWrite::kWritable) ++refused;
        });
    }
    for (std::thread& start : starts) start.join();
    EXPECT_EQ(refused.load(), 0);
    wxArrayString left;
    wxDir::GetAllFiles(data.Path(), &left);
    EXPECT_TRUE(left.empty()) << left[0];
}

#ifndef __WINDOWS__
// A listener of another user on the abstract name of this user's folder (any process may bind a
// name there) is not the running instance: it is not asked, as if nobody listened.
TEST(PlatformSingleInstance, AListenerOfAnotherUserIsNotAsked) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    TempDir data;
    const std::string name = platform::AbstractInstanceSocketName(data.PathUtf8(), getuid());
    ASSERT_FALSE(name.empty());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t impostor = fork();
    if (impostor == 0) {
        // Listens as "nobody" and answers every request as taken.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.c_str(), name.size());
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 8) != 0) _exit(1);
        if (write(ready[1], "1", 1) != 1) _exit(1);
        for (;;) {
            const int client = accept(fd, nullptr, nullptr);
            if (client >= 0 && write(client, "1", 1) == 1) close(client);
        }
    }
    ASSERT_GT(impostor, 0);
    char byte = 0;
    const bool listening = read(ready[0], &byte, 1) == 1;
    EXPECT_TRUE(listening) << "the other user's listener did not come up";
    if (listening) {
        EXPECT_EQ(
            platform::AskRunningInstance(data.PathUtf8(), "泽德 - Zendrik", platform::InstanceRequest::kShowWindow),
            platform::RequestAnswer::kNoAnswer);
    }
    kill(impostor, SIGKILL);
    waitpid(impostor, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}
#endif

}  // namespace
