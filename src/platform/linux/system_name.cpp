/*
 * Gives the fixed Linux wording for the platform's names and examples; the one choice, the
 * processor in PlatformName, is made at compile time, so nothing is asked of the running system.
 */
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

std::string AppMenuName() { return "应用程序菜单"; }

std::string CommandShellName() { return "sh"; }

std::string PowerShellName() { return "PowerShell (pwsh)"; }

std::string LogoKeyName() { return "Super"; }

std::string CommandExample() { return "resolvectl flush-caches"; }

}  // namespace platform
