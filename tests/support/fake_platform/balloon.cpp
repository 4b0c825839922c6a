#include "fake_balloon.h"

#include "platform/balloon.h"

namespace fake_platform {

std::vector<Balloon>& Balloons() {
    static std::vector<Balloon> balloons;
    return balloons;
}

bool& NotificationAreaAvailable() {
    static bool available = true;
    return available;
}

}  // namespace fake_platform

namespace platform {

void ShowTrayBalloon(uint64_t trayIcon, const std::string& title, const std::string& text,
                     int timeoutMs) {
    fake_platform::Balloons().push_back({trayIcon, title, text, timeoutMs});
}

}  // namespace platform

bool platform::NotificationAreaAvailable() { return fake_platform::NotificationAreaAvailable(); }
