/*
 * Records the balloons asked for and answers from values the tests set by reference. These values
 * last for the whole program, so a test that changes one has to put it back.
 */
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

uint32_t& BalloonResult() {
    static uint32_t result = 0;
    return result;
}

}  // namespace fake_platform

namespace platform {

void ShowTrayBalloon(uint64_t trayIcon, const std::string& title, const std::string& text, int timeoutMs,
                     std::function<void(uint32_t code)> answered) {
    fake_platform::Balloons().push_back({trayIcon, title, text, timeoutMs});
    // Runs before ShowTrayBalloon returns, after the balloon is recorded; an empty function would
    // throw here.
    answered(fake_platform::BalloonResult());
}

}  // namespace platform

bool platform::NotificationAreaAvailable() { return fake_platform::NotificationAreaAvailable(); }
