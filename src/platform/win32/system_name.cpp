/*
 * Supplies the Windows wording for platform-dependent names and the example command, as constants
 * that depend on neither the running system nor its language.
 */
#include "platform/system_name.h"

namespace platform {

std::string PlatformName() { return "Windows 10 / 11 x64"; }

std::string OperatingSystemName() { return "Windows"; }

bool AutostartAtWindowsLogon() { return true; }

std::string AppMenuName() { return "开始菜单"; }

std::string CommandShellName() { return "CMD"; }

std::string PowerShellName() { return "PowerShell"; }

std::string LogoKeyName() { return "Win"; }

std::string CommandExample() { return "ipconfig /flushdns"; }

}  // namespace platform
