// The request of a second start to the running instance, over the real channel, and the lock
// files of a start: this process plays both instances, the asking one on a thread of its own.
#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "gui_test.h"
#include "platform/exclusive_file_lock.h"
#include "platform/single_instance.h"
#include "temp_dir.h"

namespace {

#ifndef __WINDOWS__
// What ShowRunningInstance said, asked from another thread while this one runs the loop that
// answers.
bool AskFromAnotherThread(const std::string& dataDirectory) {
    auto asked =
        std::async(std::launch::async, [&] { return platform::ShowRunningInstance(dataDirectory, "泽德 - Zendrik"); });
    const bool answered =
        guitest::PumpUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
    return answered && asked.get();
}

// The request counts as taken only when the running instance says it shows its window; one that
// is ending doesn't, and the start that asked can go on in its place. A socket file that can't be
// connected to (a file system that keeps no sockets makes a plain file of it) doesn't stop it.
TEST(PlatformSingleInstance, ARequestIsTakenOnlyWhenTheRunningInstanceShowsItsWindow) {
    const struct {
        const char* what;
        bool listening;
        bool shows;
        bool socketFileUnusable;
        bool taken;
    } cases[] = {
        {"shown", true, true, false, true},
        {"ending", true, false, false, false},
        {"nobody listens", false, false, false, false},
        {"the socket file unusable", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        int requests = 0;
        if (c.listening) {
            ASSERT_TRUE(platform::ListenForShowRequests(data.PathUtf8(), 0, [&] {
                ++requests;
                return c.shows;
            }));
        }
        if (c.socketFileUnusable) {
            const wxString socketFile = data.File("instance.sock");
            ASSERT_TRUE(wxRemoveFile(socketFile));
            wxFFile(socketFile, "w").Close();
        }
        EXPECT_EQ(AskFromAnotherThread(data.PathUtf8()), c.taken);
        EXPECT_EQ(requests, c.listening ? 1 : 0);
        platform::StopListeningForShowRequests();
    }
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

}  // namespace
