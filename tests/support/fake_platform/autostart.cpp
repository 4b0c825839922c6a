#include "fake_autostart.h"

#include "platform/autostart.h"

namespace fake {
namespace {
uint32_t g_failure = 0;
}

std::map<std::string, AutostartEntry>& AutostartEntries() {
    static std::map<std::string, AutostartEntry> entries;
    return entries;
}

void SetAutostartFailure(uint32_t code) { g_failure = code; }

void ResetAutostart() {
    AutostartEntries().clear();
    g_failure = 0;
}

}  // namespace fake

bool platform::ReadAutostartEntry(const std::string& name, std::string* command) {
    const auto it = fake::AutostartEntries().find(name);
    if (it == fake::AutostartEntries().end() || !it->second.plain) return false;
    if (command) *command = it->second.command;
    return true;
}

uint32_t platform::WriteAutostartEntry(const std::string& name, const std::string& command) {
    if (fake::g_failure) return fake::g_failure;
    fake::AutostartEntries()[name] = {command, true};
    return 0;
}

uint32_t platform::DeleteAutostartEntry(const std::string& name) {
    if (fake::g_failure) return fake::g_failure;
    fake::AutostartEntries().erase(name);
    return 0;
}
