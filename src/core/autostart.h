// Start with the session: one per-user entry named "Zendrik" whose command starts this
// executable with "--autostart". Nothing else the program keeps lives outside its data folder.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "core/path_text.h"

// The command for this executable.
wxString AutostartCommand();
// The command for a given executable path, quoted the way the entry of a platform with these
// path rules reads it: Windows, "path" --autostart; Posix, as a Desktop Entry Exec argument.
wxString AutostartCommandFor(const wxString& executablePath, PathStyle style = kNativePathStyle);

// True when the entry exists as a plain command that is not empty; it need not name this copy.
bool IsAutostartEnabled();
// Writes or removes the entry. On failure returns false and, when given, sets error to the
// system's text for the failure.
bool SetAutostartEnabled(bool enable, wxString* error = nullptr);

// The system's text for a status code, or "系统错误码 N" (signed) when it has none.
wxString SystemErrorText(int32_t code);
