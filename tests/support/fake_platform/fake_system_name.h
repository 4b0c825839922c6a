// Fake system names: the texts of either system, chosen by the test (Windows until told otherwise).
#pragma once

#include <string>

namespace fake_platform {

struct SystemName {
    std::string platformName = "Windows 10 / 11 x64";
    bool autostartAtWindowsLogon = true;
    std::string operatingSystemName = "Windows";
    std::string appMenuName = "开始菜单";
    std::string commandShellName = "CMD";
    std::string powerShellName = "PowerShell";
    std::string commandExample = "ipconfig /flushdns";
    std::string logoKeyName = "Win";
};

SystemName& Names();

}  // namespace fake_platform
