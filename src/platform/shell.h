// Handing a file, folder or program to the desktop shell, as a double click would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct ShellRequest {
    std::string verb;  // "open", or "runas" to ask for administrator rights
    std::string file;
    std::optional<std::string> parameters;  // passed as written; none when absent
    std::optional<std::string> directory;   // working folder; none when absent
};

// 0 when the shell accepted the request (nothing waits for the started program), else an error
// code for SystemMessage.
uint32_t ShellLaunch(const ShellRequest& request);

}  // namespace platform
