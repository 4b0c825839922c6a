// Fake show requests between instances: records what was asked and lets a test play the second
// instance's request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fake_platform {

struct SingleInstanceState {
    bool runningInstanceReachable = true;      // what ShowRunningInstance returns
    std::vector<std::string> showRequestsSent;  // window titles asked for
    bool listening = false;
    std::string listeningDirectory;
    uint64_t listeningWindow = 0;
    std::function<void()> onShow;
};

SingleInstanceState& SingleInstance();
void ResetSingleInstance();
// A second instance's request arriving: calls the listener; false when nobody listens.
bool SendShowRequest();

}  // namespace fake_platform
