// The running instance's main window is found by its exact title.
#include "platform/single_instance.h"

#include <windows.h>

#include <wx/string.h>

namespace platform {

bool ShowRunningInstance(const std::string&, const std::string& windowTitle) {
    const std::wstring title = wxString::FromUTF8(windowTitle).ToStdWstring();
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return false;
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return true;
}

bool ListenForShowRequests(const std::string&, std::function<void()>) { return true; }

void StopListeningForShowRequests() {}

}  // namespace platform
