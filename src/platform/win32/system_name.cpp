#include "platform/system_name.h"

namespace platform {

std::string PlatformName() { return "Windows 10 / 11 x64"; }

bool AutostartAtWindowsLogon() { return true; }

}  // namespace platform
