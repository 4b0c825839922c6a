#include "fake_single_instance.h"

#include "platform/single_instance.h"

namespace fake_platform {

SingleInstanceState& SingleInstance() {
    static SingleInstanceState state;
    return state;
}

void ResetSingleInstance() { SingleInstance() = SingleInstanceState{}; }

bool SendShowRequest() {
    SingleInstanceState& s = SingleInstance();
    if (!s.listening || !s.onShow) return false;
    s.onShow();
    return true;
}

bool LockHeld(const std::string& path) {
    for (const auto& [handle, held] : SingleInstance().heldLocks)
        if (held == path) return true;
    return false;
}

}  // namespace fake_platform

namespace platform {

std::string InstanceCheckerName() { return "instance.lock"; }

bool ShowRunningInstance(const std::string&, const std::string& windowTitle) {
    auto& s = fake_platform::SingleInstance();
    s.showRequestsSent.push_back(windowTitle);
    return s.runningInstanceReachable;
}

bool ListenForShowRequests(const std::string& dataDirectory, uint64_t window, std::function<void()> onShow) {
    auto& s = fake_platform::SingleInstance();
    s.listening = true;
    s.listeningDirectory = dataDirectory;
    s.listeningWindow = window;
    s.onShow = std::move(onShow);
    return true;
}

void StopListeningForShowRequests() {
    auto& s = fake_platform::SingleInstance();
    s.listening = false;
    s.onShow = nullptr;
}

// No process to wait for: the lock is taken at once.
bool ExclusiveFileLock::Acquire(const std::string& path) {
    Release();
    auto& s = fake_platform::SingleInstance();
    if (s.failLocks) return false;
    handle_ = s.nextLock++;
    s.heldLocks[handle_] = path;
    return true;
}

bool ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    for (const auto& held : fake_platform::SingleInstance().heldLocks) {
        if (held.second == path) return false;
    }
    return Acquire(path);
}

void ExclusiveFileLock::Release() {
    if (handle_ == kNone) return;
    fake_platform::SingleInstance().heldLocks.erase(handle_);
    handle_ = kNone;
}

}  // namespace platform
