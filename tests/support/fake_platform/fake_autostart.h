// Fake start-with-session store: entries live in memory; writes and deletes can be made to fail.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace fake_platform {

struct AutostartEntry {
    std::string command;
    bool plain = true;  // false: present, but not as a plain command (as an expandable value)
};

std::map<std::string, AutostartEntry>& AutostartEntries();
// The code the next writes and deletes fail with (0: they succeed).
void SetAutostartFailure(uint32_t code);
void ResetAutostart();

}  // namespace fake_platform
