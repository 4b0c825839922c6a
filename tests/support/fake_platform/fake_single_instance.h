// Fake show requests between instances: records what was asked and lets a test play the second
// instance's request.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
    std::map<intptr_t, std::string> heldLocks;  // the file locks held now, by handle: their paths
    intptr_t nextLock = 1;
    bool failLocks = false;  // ExclusiveFileLock::Acquire fails while set
};

SingleInstanceState& SingleInstance();
void ResetSingleInstance();
// A second instance's request arriving: calls the listener; false when nobody listens.
bool SendShowRequest();
// Whether an ExclusiveFileLock on the path is held now.
bool LockHeld(const std::string& path);

}  // namespace fake_platform
