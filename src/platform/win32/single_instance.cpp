// The running instance's main window is found by its exact title and sent a registered message,
// the request; the window answers it once it is shown (or, for a hidden start, that the program
// runs on), and a window that is going or whose program is ending answers no.
#include "platform/single_instance.h"

#include <windows.h>

#include <commctrl.h>

#include <utility>

#include <wx/string.h>

namespace platform {
namespace {

constexpr UINT_PTR kSubclassId = 0x5A44;
// The answers of a request taken and of one refused (the program is ending); any other (0 from a
// window that doesn't know the message) is none.
constexpr LRESULT kTaken = 0x5A44'0001;
constexpr LRESULT kRefused = 0x5A44'0000;

UINT RequestMessage() {
    static const UINT message = RegisterWindowMessageW(L"Zendrik.InstanceRequest");
    return message;
}

std::function<bool(InstanceRequest)> g_onRequest;

// The window of that thread that takes input while the others are disabled: an open modal dialog
// or message box. Unowned ones count too (the about box of a hidden window has no owner).
HWND EnabledWindowOfThread(HWND window) {
    HWND found = nullptr;
    EnumThreadWindows(
        GetWindowThreadProcessId(window, nullptr),
        [](HWND candidate, LPARAM result) -> BOOL {
            if (!IsWindowVisible(candidate) || !IsWindowEnabled(candidate)) return TRUE;
            if (GetWindowLongW(candidate, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return TRUE;  // tooltips
            *reinterpret_cast<HWND*>(result) = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

LRESULT AnswerRequest(HWND window, WPARAM which) {
    if (which > static_cast<WPARAM>(InstanceRequest::kStayRunning)) return 0;
    const auto request = static_cast<InstanceRequest>(which);
    if (!g_onRequest || !g_onRequest(request)) return kRefused;
    // A system message box is no dialog of the toolkit's: it disables the window and comes
    // forward here in its place.
    if (request == InstanceRequest::kShowWindow && !IsWindowEnabled(window)) {
        if (HWND box = EnabledWindowOfThread(window)) SetForegroundWindow(box);
    }
    return kTaken;
}

LRESULT CALLBACK RequestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == RequestMessage()) return AnswerRequest(window, wParam);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &RequestProc, kSubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

std::string InstanceCheckerName() { return "Zendrik"; }

std::string RunningLockName() { return {}; }

RequestAnswer AskRunningInstance(const std::string&, const std::string& windowTitle, InstanceRequest request) {
    const std::wstring title = wxString::FromUTF8(windowTitle).ToStdWstring();
    bool outOfReach = false;
    bool answered = false;
    // Every top-level window of that title: another program's may come first.
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, title.c_str())) != nullptr;) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // This start was just launched by the user: the running instance may take the foreground.
        if (request == InstanceRequest::kShowWindow) AllowSetForegroundWindow(process);
        DWORD_PTR answer = 0;
        SetLastError(ERROR_SUCCESS);
        if (SendMessageTimeoutW(window, RequestMessage(), static_cast<WPARAM>(request), 0, SMTO_ABORTIFHUNG,
                                kInstanceAnswerWaitMs, &answer) != 0) {
            if (static_cast<LRESULT>(answer) == kTaken) return RequestAnswer::kTaken;
            if (static_cast<LRESULT>(answer) == kRefused) answered = true;  // going, or ending
        } else if (GetLastError() == ERROR_ACCESS_DENIED) {
            outOfReach = true;  // an elevated instance of an older version, which lets no message in
        }
    }
    // No window of the title, or none answered within the wait (SMTO_ABORTIFHUNG gives up at once
    // on a thread that has taken no message for a while): no answer.
    if (outOfReach) return RequestAnswer::kOutOfReach;
    return answered ? RequestAnswer::kNotTaken : RequestAnswer::kNoAnswer;
}

bool ListenForShowRequests(const std::string&, uint64_t window, std::function<bool(InstanceRequest)> onRequest) {
    const auto hwnd = reinterpret_cast<HWND>(window);
    if (hwnd == nullptr || !IsWindow(hwnd)) return false;
    // An elevated instance takes the request of a normal start too.
    ChangeWindowMessageFilterEx(hwnd, RequestMessage(), MSGFLT_ALLOW, nullptr);
    if (!SetWindowSubclass(hwnd, &RequestProc, kSubclassId, 0)) return false;
    g_onRequest = std::move(onRequest);
    return true;
}

void StopListeningForShowRequests() { g_onRequest = nullptr; }

InstanceHold FindInstanceHold(const std::string&, const std::string& checkerName) {
    // The toolkit creates its mutex with every right asked for; one made by an elevated process
    // can't be opened so by a normal one, and the toolkit's check then just fails.
    const std::wstring name = wxString::FromUTF8(checkerName).ToStdWstring();
    if (const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
        CloseHandle(mutex);
        return InstanceHold::kLive;
    }
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND: return InstanceHold::kNone;
        case ERROR_ACCESS_DENIED: return InstanceHold::kLiveNoAccess;
        default: return InstanceHold::kUnknown;
    }
}

int64_t InstanceHolderProcess(const std::string&, const std::string&, const std::string& windowTitle) {
    const std::wstring title = wxString::FromUTF8(windowTitle).ToStdWstring();
    DWORD process = 0;
    if (HWND window = FindWindowExW(nullptr, nullptr, nullptr, title.c_str()))
        GetWindowThreadProcessId(window, &process);
    return process;
}

void RemoveStaleInstanceCheck(const std::string&, const std::string&) {}  // a mutex goes with its holders

}  // namespace platform
