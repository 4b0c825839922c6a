// The running instance's main window is found by its exact title.
#include "platform/single_instance.h"

#include <windows.h>

#include <utility>

#include <wx/msw/private.h>
#include <wx/string.h>
#include <wx/window.h>

#include "wide_text.h"

namespace platform {
namespace {

std::function<void()> g_onShow;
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

bool ShowRunningInstance(const std::string&, const std::string& windowTitle) {
    const std::wstring title = wxString::FromUTF8(windowTitle).ToStdWstring();
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return false;
    // A modal dialog of the running instance has disabled its window: the dialog comes to the
    // front and the window stays as it is, as when the running instance is asked to show itself.
    if (!IsWindowEnabled(window)) {
        if (HWND dialog = EnabledWindowOfThread(window)) SetForegroundWindow(dialog);
        return true;
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return true;
}

bool ListenForShowRequests(const std::string&, uint64_t window, std::function<void()> onShow) {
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

namespace {

// flags: LOCKFILE_EXCLUSIVE_LOCK, with LOCKFILE_FAIL_IMMEDIATELY where the call must not wait
// until the holder releases the byte.
intptr_t LockFile(const std::string& path, DWORD flags) {
    const HANDLE file = CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED at{};
    if (!LockFileEx(file, flags, 0, 1, 0, &at)) {
        CloseHandle(file);
        return -1;
    }
    return reinterpret_cast<intptr_t>(file);
}

}  // namespace

bool ExclusiveFileLock::Acquire(const std::string& path) {
    Release();
    handle_ = LockFile(path, LOCKFILE_EXCLUSIVE_LOCK);
    return handle_ != kNone;
}

bool ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    handle_ = LockFile(path, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY);
    return handle_ != kNone;
}

void ExclusiveFileLock::Release() {
    if (handle_ == kNone) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));  // drops the lock
    handle_ = kNone;
}

}  // namespace platform
