/*
 * Answers the platform's autostart calls from a map in memory. Tests reach the same map through
 * AutostartEntries, to plant entries or look at what was written. The failure code is shared by
 * writes and deletes, while reads ignore it.
 */
#include "fake_autostart.h"

#include "platform/autostart.h"

namespace fake_platform {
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

}  // namespace fake_platform

bool platform::ReadAutostartEntry(const std::string& name, std::string* command) {
    const auto it = fake_platform::AutostartEntries().find(name);
    // An entry that isn't plain reads like a missing one, and command is left as it was.
    if (it == fake_platform::AutostartEntries().end() || !it->second.plain) return false;
    if (command) *command = it->second.command;
    return true;
}

uint32_t platform::WriteAutostartEntry(const std::string& name, const std::string& command) {
    // Fails before the map is touched, and keeps failing until the code is changed: with 5 set,
    // each write returns 5 and an old entry survives.
    if (fake_platform::g_failure) return fake_platform::g_failure;
    fake_platform::AutostartEntries()[name] = {command, true};
    return 0;
}

uint32_t platform::DeleteAutostartEntry(const std::string& name) {
    if (fake_platform::g_failure) return fake_platform::g_failure;
    // Erasing an absent name also counts as success.
    fake_platform::AutostartEntries().erase(name);
    return 0;
}
