#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>

#include "wide_text.h"

namespace platform {

uint32_t ShellLaunch(const ShellRequest& request) {
    const std::wstring verb = win32::Utf8ToWide(request.verb);
    const std::wstring file = win32::Utf8ToWide(request.file);
    const std::wstring parameters = request.parameters ? win32::Utf8ToWide(*request.parameters) : std::wstring();
    const std::wstring directory = request.directory ? win32::Utf8ToWide(*request.directory) : std::wstring();

    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = 0;
    info.hwnd = nullptr;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = request.parameters ? parameters.c_str() : nullptr;
    info.lpDirectory = request.directory ? directory.c_str() : nullptr;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return 0;
    return GetLastError();
}

}  // namespace platform
