// The running instance's main window is found by its exact title. A window being destroyed (the
// instance is ending) is still found until it is gone: the show counts once a message round trip
// to the window's thread found it still there.
#include "platform/single_instance.h"

#include <windows.h>

#include <utility>

#include <wx/msw/private.h>
#include <wx/string.h>
#include <wx/window.h>

#include "wide_text.h"

namespace platform {
namespace {

std::function<bool()> g_onShow;
wxWindow* g_watched = nullptr;  // the window whose shows are watched; bound once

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

}  // namespace

std::string InstanceCheckerName() { return "Zendrik"; }

std::string RunningLockName() { return {}; }

bool ShowRunningInstance(const std::string&, const std::string& windowTitle) {
    const std::wstring title = wxString::FromUTF8(windowTitle).ToStdWstring();
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return false;
    // A modal dialog of the running instance has disabled its window: the dialog comes to the
    // front and the window stays as it is, as when the running instance is asked to show itself.
    if (!IsWindowEnabled(window)) {
        if (HWND dialog = EnabledWindowOfThread(window)) SetForegroundWindow(dialog);
        return IsWindow(window) != 0;
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    // An elevated instance's window takes no message from here, but it was shown all the same.
    DWORD_PTR ignored = 0;
    const bool roundTrip = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored) != 0 ||
                           GetLastError() == ERROR_ACCESS_DENIED;
    return roundTrip && IsWindow(window);
}

bool ListenForShowRequests(const std::string&, uint64_t window, std::function<bool()> onShow) {
    g_onShow = std::move(onShow);
    wxWindow* w = window == 0 ? nullptr : wxFindWinFromHandle(reinterpret_cast<HWND>(window));
    if (!w) return false;
    if (w == g_watched) return true;
    g_watched = w;
    // The system's ShowWindow from the second instance shows the window while the toolkit still
    // takes it for hidden; a show of our own is already marked shown when this arrives.
    w->Bind(wxEVT_SHOW, [w](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && !w->IsShown()) {
            w->CallAfter([w] {
                if (g_onShow) g_onShow();
                // Left hidden (an open dialog came forward instead): undone, so the window is as
                // the toolkit takes it.
                if (!w->IsShown()) ShowWindow(static_cast<HWND>(w->GetHandle()), SW_HIDE);
            });
        }
    });
    return true;
}

void StopListeningForShowRequests() { g_onShow = nullptr; }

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

void RemoveStaleInstanceCheck(const std::string&, const std::string&) {}  // a mutex goes with its holders

}  // namespace platform
