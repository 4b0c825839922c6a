#include "fake_system_name.h"

#include "platform/system_name.h"

fake_platform::SystemName& fake_platform::Names() {
    static SystemName names;
    return names;
}

std::string platform::PlatformName() { return fake_platform::Names().platformName; }

std::string platform::OperatingSystemName() { return fake_platform::Names().operatingSystemName; }

bool platform::AutostartAtWindowsLogon() { return fake_platform::Names().autostartAtWindowsLogon; }

std::string platform::AppMenuName() { return fake_platform::Names().appMenuName; }

std::string platform::CommandShellName() { return fake_platform::Names().commandShellName; }

std::string platform::PowerShellName() { return fake_platform::Names().powerShellName; }

std::string platform::LogoKeyName() { return fake_platform::Names().logoKeyName; }

std::string platform::CommandExample() { return fake_platform::Names().commandExample; }
