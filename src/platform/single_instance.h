// The running instance's window, for a second start. Windows finds it by its title; on Linux a
// hidden GTK window can't be found that way, so the first instance listens on a local socket
// "instance.sock" in the data folder and the second one connects to it. And the lock that lets one
// start at a time look for another instance and apply a staged restore.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The name for the toolkit's single-instance checker. Windows: "Zendrik", which the toolkit makes
// a named mutex of the session; Linux: "instance.lock", the lock file it keeps in the data folder.
std::string InstanceCheckerName();

// Second instance: asks the running one to show its main window (restored when minimised, then
// brought to the front); while a modal dialog of it is open, that dialog comes to the front and
// the window stays as it is. False when it could not be reached (it may still be starting).
bool ShowRunningInstance(const std::string& dataDirectory, const std::string& windowTitle);

// First instance: from now on a request of another process of this user calls onShow on the GUI
// thread, after the current event. window: the main window's toolkit handle
// (wxWindow::GetHandle()) as a number. Windows: the second instance shows that window itself,
// behind the toolkit's back, so such a show calls onShow to finish the job as a show of our own
// would. False when the request channel could not be opened; the program runs on without it.
bool ListenForShowRequests(const std::string& dataDirectory, uint64_t window, std::function<void()> onShow);
void StopListeningForShowRequests();

// An exclusive lock on a file, held until Release or the end of the process, however it ends (the
// system drops it with the process). Between processes only; the file stays when it is released.
class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock() { Release(); }
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Opens the file (created when missing) and waits until no other process holds the lock.
    // False when the file can't be opened or locked.
    bool Acquire(const std::string& path);
    // The same without waiting: false at once while another holder has the lock.
    bool TryAcquire(const std::string& path);
    void Release();
    bool Held() const { return handle_ != kNone; }

private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;  // the open file: a descriptor, or a Windows handle
};

}  // namespace platform
