/*
 * Each watch enters its own address in a shared list when it is made and leaves it when destroyed,
 * so the list holds living watches only. Whoever holds the returned pointer decides how long the
 * watching lasts.
 */
#include "fake_session_events.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/session_events.h"

namespace {

class FakeWatch;

std::vector<FakeWatch*>& Watches() {
    static std::vector<FakeWatch*> watches;
    return watches;
}

class FakeWatch : public platform::SessionEventWatch {
public:
    explicit FakeWatch(std::function<void(const std::string&)> onEvent) : on_event(std::move(onEvent)) {
        Watches().push_back(this);
    }
    ~FakeWatch() override { std::erase(Watches(), this); }
    std::function<void(const std::string&)> on_event;
};

}  // namespace

namespace fake_platform {

bool WatchingSessionEvents() { return !Watches().empty(); }

bool SendSessionEvent(const std::string& name) {
    if (Watches().empty()) return false;
    // Of several watches only the last one made gets the name; a watch with an empty callback
    // still counts as watching.
    if (Watches().back()->on_event) Watches().back()->on_event(name);
    return true;
}

}  // namespace fake_platform

namespace platform {

std::unique_ptr<SessionEventWatch> WatchSessionEvents(wxWindow*, std::function<void(const std::string& name)> onEvent) {
    return std::make_unique<FakeWatch>(std::move(onEvent));
}

}  // namespace platform
