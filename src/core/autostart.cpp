#include "core/autostart.h"

#include <string>

#include <wx/stdpaths.h>

#include "core/system_text.h"
#include "core/wx_text.h"
#include "platform/autostart.h"

namespace {
constexpr char kEntryName[] = "Zendrik";
}

wxString AutostartCommandFor(const wxString& executablePath, PathStyle style) {
    // A Windows path cannot contain a double quote, so plain quotes suffice.
    if (style == PathStyle::Windows) return "\"" + executablePath + "\" --autostart";
    // A Desktop Entry Exec argument: inside double quotes, backslash before " ` $ and \, and a
    // literal percent sign doubled (it would start a field code).
    wxString quoted = "\"";
    for (const wxUniChar c : executablePath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\" --autostart";
}

wxString AutostartCommand() { return AutostartCommandFor(wxStandardPaths::Get().GetExecutablePath()); }

bool IsAutostartEnabled() {
    std::string command;
    return platform::ReadAutostartEntry(kEntryName, &command) && !command.empty();
}

bool SetAutostartEnabled(bool enable, wxString* error) {
    const uint32_t status = enable ? platform::WriteAutostartEntry(kEntryName, AutostartCommand().utf8_string())
                                   : platform::DeleteAutostartEntry(kEntryName);
    if (status == 0) return true;
    if (error) *error = SystemErrorText(static_cast<int32_t>(status));
    return false;
}

wxString SystemErrorText(int32_t code) {
    return SystemTextOr(static_cast<uint32_t>(code), wxString::Format(U("系统错误码 %ld"), static_cast<long>(code)),
                        " \t\r\n");
}
