// Handing a file, folder or program to the desktop shell, as a double click would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// How the started program's first window shows.
enum class ShowState { Normal, Maximized, Minimized };

struct ShellRequest {
    std::string verb;  // "open", or "runas" to ask for administrator rights
    std::string file;
    std::optional<std::string> parameters;  // passed as written; none when absent
    std::optional<std::string> directory;   // working folder; none when absent
    ShowState show = ShowState::Normal;
    bool quiet = false;  // the shell shows no error dialog of its own
};

// 0 when the shell accepted the request (nothing waits for the started program), else an error
// code for SystemMessage.
uint32_t ShellLaunch(const ShellRequest& request);

// Opens a web address, a folder or a document the way the shell's "open" does: 0 when the shell
// took it, else why not (kErrorDesktopNoAnswer: the desktop gave no answer in time).
uint32_t ShellOpen(const std::string& target);

}  // namespace platform
