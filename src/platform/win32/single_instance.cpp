// The running instance's main window is found by its exact title.
#include "platform/single_instance.h"

#include <windows.h>

#include <utility>

#include <wx/msw/private.h>
#include <wx/string.h>
#include <wx/window.h>

namespace platform {
namespace {

std::function<void()> g_onShow;
wxWindow* g_watched = nullptr;  // the window whose shows are watched; bound once

}  // namespace

std::string InstanceCheckerName() { return "Zendrik"; }

bool ShowRunningInstance(const std::string&, const std::string& windowTitle) {
    const std::wstring title = wxString::FromUTF8(windowTitle).ToStdWstring();
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return false;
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
            w->CallAfter([] {
                if (g_onShow) g_onShow();
            });
        }
    });
    return true;
}

void StopListeningForShowRequests() { g_onShow = nullptr; }

}  // namespace platform
