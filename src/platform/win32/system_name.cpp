#include "platform/system_name.h"

namespace platform {

std::string PlatformName() { return "Windows 10 / 11 x64"; }

std::string OperatingSystemName() { return "Windows"; }

bool AutostartAtWindowsLogon() { return true; }

}  // namespace platform
