#include "platform/balloon.h"

#include <wx/icon.h>
#include <wx/taskbar.h>

namespace platform {

uint32_t ShowTrayBalloon(uint64_t trayIcon, const std::string& title, const std::string& text, int timeoutMs) {
    auto* icon = reinterpret_cast<wxTaskBarIcon*>(static_cast<uintptr_t>(trayIcon));
    if (icon == nullptr || !icon->IsIconInstalled()) return 0;
    icon->ShowBalloon(wxString::FromUTF8(title), wxString::FromUTF8(text), timeoutMs, wxICON_WARNING);
    return 0;
}

bool NotificationAreaAvailable() { return true; }

}  // namespace platform
