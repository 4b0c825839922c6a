// Linux commands: the text runs in /bin/sh -c (running the text is the point), PowerShell's
// encoded command in pwsh when it is installed. Output goes nowhere, and no window is shown.
#include "platform/command.h"

#include <cerrno>
#include <vector>

#include <glib.h>

#include "platform/error_text.h"
#include "tools.h"

namespace platform {

uint32_t StartCommand(const CommandRequest& request) {
    // The arguments end at a NUL: only the text before it would run.
    if (request.script.find('\0') != std::string::npos || request.workingDirectory.find('\0') != std::string::npos)
        return EINVAL;
    std::vector<std::string> argv;
    if (request.shell == CommandShell::PowerShell) {
        const std::optional<std::string> pwsh = linux_tools::Find("pwsh");
        if (!pwsh) return kErrorPowerShellMissing;
        argv = {*pwsh, "-NoProfile", "-NonInteractive", "-EncodedCommand", request.script};
    } else {
        argv = {"/bin/sh", "-c", request.script};
    }
    std::vector<gchar*> args;
    for (const std::string& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
    args.push_back(nullptr);
    const char* folder = request.workingDirectory.empty() ? nullptr : request.workingDirectory.c_str();
    const GSpawnFlags flags =
        static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    GError* error = nullptr;
    if (g_spawn_async(folder, args.data(), nullptr, flags, nullptr, nullptr, nullptr, &error)) return 0;
    const uint32_t code = linux_tools::SpawnErrorCode(error);
    g_error_free(error);
    return code;
}

}  // namespace platform
