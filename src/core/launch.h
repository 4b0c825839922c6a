// Starting what a launcher entry points at through the desktop shell.
#pragma once

#include <cstdint>
#include <optional>

#include <wx/string.h>

#include "core/path_text.h"
#include "platform/shell.h"
#include "store/app_entry.h"

// Nothing when the shell accepted the request, else the error text for the user. Logs nothing,
// shows nothing; the caller decides.
std::optional<wxString> LaunchApp(const AppEntry& entry);

// The shell request for an entry whose target exists: verb, the target without trailing
// separators (a root stays whole), the arguments (none when empty) and the working folder (the
// entry's, or else the target's folder).
platform::ShellRequest MakeLaunchRequest(const AppEntry& entry, PathStyle style = kNativePathStyle);

// The system's text for an error code, or "系统错误码 N" (unsigned) when it has none.
wxString FormatWin32Error(uint32_t code);
