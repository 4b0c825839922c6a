#include "fake_session_end.h"

#include <functional>
#include <utility>

#include "platform/session_end.h"

namespace {

std::function<void()>& Watcher() {
    static std::function<void()> watcher;
    return watcher;
}

}  // namespace

namespace fake_platform {

bool WatchingSessionEnd() { return static_cast<bool>(Watcher()); }

bool EndSession() {
    std::function<void()> onEnd = std::move(Watcher());
    Watcher() = nullptr;
    if (!onEnd) return false;
    onEnd();
    return true;
}

}  // namespace fake_platform

namespace platform {

void WatchSessionEnd(std::function<void()> onEnd) { Watcher() = std::move(onEnd); }

void StopWatchingSessionEnd() { Watcher() = nullptr; }

}  // namespace platform
