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

}  // namespace platform
