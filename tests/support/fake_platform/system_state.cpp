#include "fake_system_state.h"

#include "platform/system_state.h"

namespace fake_platform {

SystemState& State() {
    static SystemState state;
    return state;
}

void ResetSystemState() { State() = SystemState(); }

}  // namespace fake_platform

namespace platform {

std::optional<bool> IsOnAcPower() {
    ++fake_platform::State().acPowerQueries;
    return fake_platform::State().acPower;
}

std::optional<bool> IsNetworkConnected() {
    ++fake_platform::State().networkQueries;
    return fake_platform::State().networkConnected;
}

std::optional<uint64_t> IdleMilliseconds() {
    ++fake_platform::State().idleQueries;
    return fake_platform::State().idleMilliseconds;
}

}  // namespace platform
