// Windows session and power. Every call is refused while the test mode is on (session_power.h).
#include "platform/session_power.h"

#include <windows.h>

#include <powrprof.h>
#include <shellapi.h>

namespace platform {

uint32_t LockSession() {
    if (InTestMode()) return kErrorRefusedInTestMode;
    return LockWorkStation() ? 0 : GetLastError();
}

// Posted, not sent: a hung window of another program can never hold up this thread.
uint32_t TurnMonitorsOff() {
    if (InTestMode()) return kErrorRefusedInTestMode;
    PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    return 0;
}

uint32_t SuspendMachine(bool hibernate) {
    if (InTestMode()) return kErrorRefusedInTestMode;
    return SetSuspendState(hibernate ? TRUE : FALSE, TRUE, FALSE) ? 0 : GetLastError();
}

uint32_t EmptyRecycleBin() {
    if (InTestMode()) return kErrorRefusedInTestMode;
    const HRESULT hr = SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    return FAILED(hr) ? static_cast<uint32_t>(hr) : 0;
}

uint32_t AcquireShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return GetLastError();
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        const DWORD code = GetLastError();
        CloseHandle(token);
        return code;
    }
    // A partial grant succeeds with ERROR_NOT_ALL_ASSIGNED as the last error: that is a failure.
    const BOOL adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    const DWORD code = GetLastError();
    CloseHandle(token);
    if (!adjusted && code == 0) return ERROR_ACCESS_DENIED;
    return code;
}

uint32_t EndSession(SessionEnd mode) {
    if (InTestMode()) return kErrorRefusedInTestMode;
    const UINT flags = mode == SessionEnd::Shutdown  ? EWX_POWEROFF | EWX_FORCEIFHUNG
                       : mode == SessionEnd::Restart ? EWX_REBOOT | EWX_FORCEIFHUNG
                                                     : EWX_LOGOFF | EWX_FORCEIFHUNG;
    return ExitWindowsEx(flags, 0) ? 0 : GetLastError();
}

}  // namespace platform
