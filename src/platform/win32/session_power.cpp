// Windows session and power. Every call is refused while the test mode is on (session_power.h).
#include "platform/session_power.h"

#include <windows.h>
#include <powrprof.h>
#include <shellapi.h>

#include "core/launch.h"  // FormatWin32Error

namespace platform {
namespace {

std::string LastErrorText() { return FormatWin32Error(GetLastError()).utf8_string(); }

SystemRefusal Refused() { return std::string(kRefusedInTestMode); }

}  // namespace

SystemRefusal LockSession() {
    if (InTestMode()) return Refused();
    if (!LockWorkStation()) return LastErrorText();
    return std::nullopt;
}

// Posted, not sent: a hung window of another program can never hold up this thread.
SystemRefusal TurnMonitorsOff() {
    if (InTestMode()) return Refused();
    PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    return std::nullopt;
}

SystemRefusal SuspendMachine(bool hibernate) {
    if (InTestMode()) return Refused();
    if (!SetSuspendState(hibernate ? TRUE : FALSE, TRUE, FALSE)) return LastErrorText();
    return std::nullopt;
}

RecycleBinResult EmptyRecycleBin() {
    RecycleBinResult result;
    if (InTestMode()) {
        result.refusal = kRefusedInTestMode;
        return result;
    }
    const HRESULT hr = SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    if (FAILED(hr)) result.hresult = static_cast<uint32_t>(hr);
    return result;
}

SystemRefusal AcquireShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return LastErrorText();
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        const std::string text = LastErrorText();
        CloseHandle(token);
        return text;
    }
    // A partial grant sets ERROR_NOT_ALL_ASSIGNED although the call succeeds.
    const BOOL adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    const DWORD code = GetLastError();
    CloseHandle(token);
    if (!adjusted || code != 0) return FormatWin32Error(code).utf8_string();
    return std::nullopt;
}

SystemRefusal EndSession(SessionEnd mode) {
    if (InTestMode()) return Refused();
    const UINT flags = mode == SessionEnd::Shutdown  ? EWX_POWEROFF | EWX_FORCEIFHUNG
                       : mode == SessionEnd::Restart ? EWX_REBOOT | EWX_FORCEIFHUNG
                                                     : EWX_LOGOFF | EWX_FORCEIFHUNG;
    if (!ExitWindowsEx(flags, 0)) return LastErrorText();
    return std::nullopt;
}

}  // namespace platform
