#include "platform/shell.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "wide_text.h"

namespace platform {
namespace {

uint32_t FromShellResult(INT_PTR result) {
    switch (result) {
        case 0: return ERROR_NOT_ENOUGH_MEMORY;
        case SE_ERR_SHARE: return ERROR_SHARING_VIOLATION;
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC: return ERROR_NO_ASSOCIATION;
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY: return ERROR_DDE_FAIL;
        case SE_ERR_DLLNOTFOUND: return ERROR_DLL_NOT_FOUND;
        default:  // the remaining codes (file or path not found, access denied, ...) are Win32 codes
            return result > 0 && result <= 32 ? static_cast<uint32_t>(result) : ERROR_GEN_FAILURE;
    }
}

}  // namespace

uint32_t ShellLaunch(const ShellRequest& request) {
    const std::wstring verb = win32::Utf8ToWide(request.verb);
    const std::wstring file = win32::Utf8ToWide(request.file);
    const std::wstring parameters = request.parameters ? win32::Utf8ToWide(*request.parameters) : std::wstring();
    const std::wstring directory = request.directory ? win32::Utf8ToWide(*request.directory) : std::wstring();

    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = request.quiet ? SEE_MASK_FLAG_NO_UI : 0;
    info.hwnd = nullptr;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = request.parameters ? parameters.c_str() : nullptr;
    info.lpDirectory = request.directory ? directory.c_str() : nullptr;
    info.nShow = request.show == ShowState::Maximized   ? SW_SHOWMAXIMIZED
                 : request.show == ShowState::Minimized ? SW_SHOWMINIMIZED
                                                        : SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return 0;
    const DWORD code = GetLastError();
    // The message box the shell may show for the failure can clear the thread's last error; the
    // shell's own result code then says what went wrong, so a failure never reads as success.
    return code != 0 ? code : FromShellResult(reinterpret_cast<INT_PTR>(info.hInstApp));
}

uint32_t ShellOpen(const std::string& target) {
    const std::wstring file = win32::Utf8ToWide(target);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    const INT_PTR code = reinterpret_cast<INT_PTR>(result);
    return code > 32 ? 0 : FromShellResult(code);
}

}  // namespace platform
