#include "platform/system_name.h"

namespace platform {

std::string PlatformName() {
#if defined(__x86_64__)
    return "Linux x64";
#elif defined(__aarch64__)
    return "Linux arm64";
#else
    return "Linux";
#endif
}

std::string OperatingSystemName() { return "Linux"; }

bool AutostartAtWindowsLogon() { return false; }

}  // namespace platform
