// The per-user entry that starts a program at logon: the registry Run value on Windows, an XDG
// autostart desktop file elsewhere. Entries are named; the command is UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// True when the entry is present as a plain (unexpanded) command; the command is stored then.
bool ReadAutostartEntry(const std::string& name, std::string* command);
// Creates or replaces the entry; 0 on success, else an error code for SystemMessage.
uint32_t WriteAutostartEntry(const std::string& name, const std::string& command);
// Removes the entry; an entry that is not there counts as removed (0).
uint32_t DeleteAutostartEntry(const std::string& name);

}  // namespace platform
