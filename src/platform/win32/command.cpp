// Windows commands: CreateProcessW with the interpreter named by its full path in the system
// folder, so that no cmd.exe or powershell.exe beside this portable program or in the current
// folder can stand in for it. The command line stays as the interpreter expects to see it.
#include "platform/command.h"

#include <vector>

#include <windows.h>

#include "platform/error_text.h"
#include "wide_text.h"

namespace platform {
namespace {

// The longest line cmd runs, in UTF-16 units; with a longer one it prints that the line is too
// long and ends, unseen in a hidden console.
constexpr size_t kCmdLineLimit = 8191;

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(buffer, n);
}

}  // namespace

uint32_t StartCommand(const CommandRequest& request) {
    // The command line ends at a NUL: only the text before it would run.
    if (request.commandLine.find('\0') != std::string::npos || request.workingDirectory.find('\0') != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    if (request.shell == CommandShell::Cmd && win32::Utf8ToWide(request.script).size() > kCmdLineLimit)
        return kErrorCommandTooLong;
    const std::wstring system = SystemFolder();
    if (system.empty()) return GetLastError() ? GetLastError() : ERROR_PATH_NOT_FOUND;
    const std::wstring application =
        system +
        (request.shell == CommandShell::PowerShell ? L"\\WindowsPowerShell\\v1.0\\powershell.exe" : L"\\cmd.exe");
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    const std::wstring line = win32::Utf8ToWide(request.commandLine);
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    DWORD flags = 0;
    if (request.window == ConsoleWindow::Hidden) {
        flags = CREATE_NO_WINDOW;
    } else {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = request.window == ConsoleWindow::Minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    }
    const std::wstring folder = win32::Utf8ToWide(request.workingDirectory);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(application.c_str(), buffer.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return GetLastError();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace platform
