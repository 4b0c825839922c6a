// Fake tray balloons: every balloon asked for, in order; and whether there is a tray at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake_platform {

struct Balloon {
    uint64_t trayIcon = 0;
    std::string title;
    std::string text;
    int timeoutMs = 0;
};

std::vector<Balloon>& Balloons();
// What platform::NotificationAreaAvailable answers; true unless a test says otherwise.
bool& NotificationAreaAvailable();
// What platform::ShowTrayBalloon answers (the balloon is recorded either way); 0 unless a test
// says otherwise.
uint32_t& BalloonResult();

}  // namespace fake_platform
