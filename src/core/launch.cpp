#include "core/launch.h"

#include <wx/filefn.h>

#include "core/system_text.h"
#include "platform/error_text.h"

platform::ShellRequest MakeLaunchRequest(const AppEntry& entry, PathStyle style) {
    platform::ShellRequest request;
    request.verb = entry.run_as_admin ? "runas" : "open";
    // A folder loses its trailing separator; a drive root stays whole.
    const wxString target = StripTrailingSeparators(wxString::FromUTF8(entry.target), style);
    request.file = target.utf8_string();
    if (!entry.arguments.empty()) request.parameters = entry.arguments;
    // The entry's folder even when it does not exist: the shell decides what to do with it.
    const wxString directory =
        entry.working_dir.empty() ? ParentFolder(target, style) : wxString::FromUTF8(entry.working_dir);
    if (!directory.empty()) request.directory = directory.utf8_string();
    return request;
}

std::optional<wxString> LaunchApp(const AppEntry& entry) {
    const wxString target = wxString::FromUTF8(entry.target);
    if (target.empty()) return wxString::FromUTF8("应用路径为空。");
    if (!wxFileExists(target) && !wxDirExists(target)) {
        return wxString::FromUTF8("找不到目标文件或文件夹：") + target;
    }
    const uint32_t code = platform::ShellLaunch(MakeLaunchRequest(entry));
    if (code == 0) return std::nullopt;
    if (entry.run_as_admin && code == platform::kErrorCancelled) return wxString::FromUTF8("已取消管理员授权。");
    return wxString::FromUTF8("启动失败：") + FormatWin32Error(code);
}

wxString FormatWin32Error(uint32_t code) {
    return SystemTextOr(code, wxString::Format(wxString::FromUTF8("系统错误码 %lu"), static_cast<unsigned long>(code)),
                        " \t\n\v\f\r");
}
