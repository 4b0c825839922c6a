// How the program's texts name the system it runs on.
#pragma once

#include <string>

namespace platform {

// The system the build is for, as the about box gives it: "Windows 10 / 11 x64" on Windows;
// elsewhere "Linux" and the processor ("Linux x64", "Linux arm64").
std::string PlatformName();
// The system's name alone, as a sentence names it: "Windows", or "Linux".
std::string OperatingSystemName();
// True where the autostart entry starts the program when the user logs on to Windows (the Run
// value); false where the desktop session starts it when it begins (XDG autostart).
bool AutostartAtWindowsLogon();
// Where the system lists the installed programs, as the import from it names it: "开始菜单" on
// Windows, "应用程序菜单" (the desktop's application menu) elsewhere.
std::string AppMenuName();
// The two interpreters a command can run in, as the choice names them: "CMD" and "PowerShell" on
// Windows; "sh" and "PowerShell (pwsh)" where /bin/sh runs the text and pwsh the PowerShell one.
std::string CommandShellName();
std::string PowerShellName();
// The key with the system's logo, as key combinations name it: "Win" on Windows, "Super" where
// the desktops call it so.
std::string LogoKeyName();
// A command line of the system's own shell that a rule might run (flushes the DNS cache).
std::string CommandExample();

}  // namespace platform
