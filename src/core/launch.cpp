#include "core/launch.h"

#include <wx/filefn.h>

#include "core/system_text.h"
#include "core/wx_text.h"
#include "platform/error_text.h"

namespace {

bool Exists(const wxString& target) { return wxFileExists(target) || wxDirExists(target); }

}  // namespace

platform::ShellRequest MakeLaunchRequest(const LaunchItem& item, PathStyle style) {
    platform::ShellRequest request;
    request.verb = item.run_as_admin ? "runas" : "open";
    // A folder loses its trailing separator; a drive root stays whole.
    const wxString target = StripTrailingSeparators(U(item.target), style);
    request.file = target.utf8_string();
    if (!item.arguments.empty()) request.parameters = item.arguments;
    // The item's folder even when it does not exist: the shell decides what to do with it.
    const wxString directory =
        item.working_dir.empty() ? ParentFolder(target, style) : U(item.working_dir);
    if (!directory.empty()) request.directory = directory.utf8_string();
    return request;
}

LaunchResult LaunchApp(const LaunchItem& item) {
    const wxString target = U(item.target);
    if (target.empty()) return {LaunchStatus::MissingTarget, 0, U("应用路径为空。")};
    const wxString missing = U("找不到目标文件或文件夹：") + target;
    if (!Exists(target)) return {LaunchStatus::MissingTarget, 0, missing};
    const uint32_t code = platform::ShellLaunch(MakeLaunchRequest(item));
    if (code == 0) return {};
    // Gone between the check and the launch: the caller treats it like a target missing before.
    if (!Exists(target)) return {LaunchStatus::MissingTarget, code, missing};
    if (item.run_as_admin && code == platform::kErrorCancelled) {
        return {LaunchStatus::Cancelled, code, U("已取消管理员授权。")};
    }
    // Our own texts say what went wrong in full; the box's caption already says "启动失败".
    if (platform::IsOwnErrorCode(code)) return {LaunchStatus::SystemError, code, FormatWin32Error(code)};
    return {LaunchStatus::SystemError, code, U("启动失败：") + FormatWin32Error(code)};
}

wxString FormatWin32Error(uint32_t code) {
    return SystemTextOr(code, wxString::Format(U("系统错误码 %lu"), static_cast<unsigned long>(code)),
                        " \t\n\v\f\r");
}
