// Starting what a launcher entry points at through the desktop shell.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "core/path_text.h"
#include "platform/shell.h"

// What a launch needs of an entry; texts are UTF-8.
struct LaunchItem {
    std::string target;
    std::string arguments;
    std::string working_dir;
    bool run_as_admin = false;
};

enum class LaunchStatus {
    Started,        // the shell accepted the request
    MissingTarget,  // the target is empty, or neither a file nor a folder (also when it went during the launch)
    Cancelled,      // the elevation prompt was declined
    SystemError,    // the shell refused the request
};

// How a launch went. text: the message for the user when it did not start. code: the system's
// error code when the shell was asked and refused (0 otherwise).
struct LaunchResult {
    LaunchStatus status = LaunchStatus::Started;
    uint32_t code = 0;
    wxString text;

    bool Started() const { return status == LaunchStatus::Started; }
};

// Logs nothing, shows nothing; the caller decides.
LaunchResult LaunchApp(const LaunchItem& item);

// The shell request for an item whose target exists: verb, the target without trailing
// separators (a root stays whole), the arguments (none when empty) and the working folder (the
// item's, or else the target's folder).
platform::ShellRequest MakeLaunchRequest(const LaunchItem& item, PathStyle style = kNativePathStyle);

// The system's text for an error code, or "系统错误码 N" (unsigned) when it has none.
wxString FormatWin32Error(uint32_t code);
