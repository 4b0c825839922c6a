/*
 * Holds a single watcher, which a new one replaces, and a flag saying that the session end was
 * signalled. The signal hooks used while starting do nothing here.
 */
#include "fake_session_end.h"

#include <functional>
#include <utility>

#include "platform/session_end.h"

namespace {

std::function<void()>& Watcher() {
    static std::function<void()> watcher;
    return watcher;
}

bool signalled = false;

}  // namespace

namespace fake_platform {

bool WatchingSessionEnd() { return static_cast<bool>(Watcher()); }

bool EndSession() {
    std::function<void()> onEnd = std::move(Watcher());
    // Emptied before the call, so a second end finds nobody, and a watcher set from within the
    // callback is kept.
    Watcher() = nullptr;
    if (!onEnd) return false;
    // Set before the callback, which may already ask for it.
    signalled = true;
    onEnd();
    return true;
}

}  // namespace fake_platform

namespace platform {

void CatchEndSignals() {}

void EndIfSignalledWhileStarting() {}

void WatchSessionEnd(std::function<void()> onEnd) {
    Watcher() = std::move(onEnd);
    signalled = false;
}

void StopWatchingSessionEnd() { Watcher() = nullptr; }

bool SessionEndSignalled() { return signalled; }

}  // namespace platform
