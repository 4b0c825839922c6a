// Fake power, network and idle readings: each answers what the test set (nothing by
// default) and counts how often it was asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fake_platform {

struct SystemState {
    std::optional<bool> acPower;
    std::optional<bool> networkConnected;
    std::optional<uint64_t> idleMilliseconds;
    int acPowerQueries = 0;
    int networkQueries = 0;
    int idleQueries = 0;
};

SystemState& State();
// Back to no answers and no counts.
void ResetSystemState();

}  // namespace fake_platform
