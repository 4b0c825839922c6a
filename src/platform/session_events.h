// Session and power notifications as event names: "lock", "unlock", "suspend", "resume".
// Windows: a hidden tool window registered for session notifications that also receives the
// power broadcasts. Linux: logind on the system bus (PrepareForSleep, and Lock and Unlock of
// this process's session). Either way onEvent is called on the GUI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

class wxWindow;

namespace platform {

// The notifications last as long as this object does.
class SessionEventWatch {
public:
    virtual ~SessionEventWatch() = default;
};

// parent: the window that owns the hidden session window (Windows); unused on Linux.
std::unique_ptr<SessionEventWatch> WatchSessionEvents(wxWindow* parent,
                                                      std::function<void(const std::string& name)> onEvent);

}  // namespace platform
