// Running a command line through the command interpreter or PowerShell, without waiting for it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class CommandShell { Cmd, PowerShell };
enum class ConsoleWindow { Hidden, Minimized, Normal };

struct CommandRequest {
    CommandShell shell = CommandShell::Cmd;
    // The whole line as the interpreter sees it ("cmd.exe /c …").
    std::string commandLine;
    // What the interpreter runs: the command text for Cmd, the encoded command for PowerShell.
    std::string script;
    ConsoleWindow window = ConsoleWindow::Hidden;
    std::string workingDirectory;  // empty: this program's current folder
};

// 0 once the process has started (it runs on unwatched), else an error code for SystemMessage.
// A command line or folder with a NUL inside is refused (it would run cut short there), and so is
// a cmd command longer than cmd's line limit on Windows (cmd would run nothing).
uint32_t StartCommand(const CommandRequest& request);

}  // namespace platform
