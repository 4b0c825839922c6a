// What the automation engine polls and checks: the power source, network connectivity and the
// time since the user's last input. Each answers "nothing" when the system gives no answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// True on mains power. Windows: GetSystemPowerStatus, AC line status 1; Linux: a "Mains" supply
// under /sys/class/power_supply that is online.
std::optional<bool> IsOnAcPower();
// Connected to any network. Windows: the network list manager; Linux: GNetworkMonitor, not known
// while a system bus that does not answer holds up its making.
std::optional<bool> IsNetworkConnected();
// Milliseconds since the last keyboard or mouse input. Windows: GetLastInputInfo against the tick
// count; Linux: the XScreenSaver extension (nothing without an X display).
std::optional<uint64_t> IdleMilliseconds();

}  // namespace platform
