#include "platform/balloon.h"

#include <wx/icon.h>
#include <wx/taskbar.h>

namespace platform {

// The shell takes the balloon at once, whether it shows it or not.
void ShowTrayBalloon(uint64_t trayIcon, const std::string& title, const std::string& text, int timeoutMs,
                     std::function<void(uint32_t code)> answered) {
    auto* icon = reinterpret_cast<wxTaskBarIcon*>(static_cast<uintptr_t>(trayIcon));
    if (icon != nullptr && icon->IsIconInstalled())
        icon->ShowBalloon(wxString::FromUTF8(title), wxString::FromUTF8(text), timeoutMs, wxICON_WARNING);
    answered(0);
}

bool NotificationAreaAvailable() { return true; }

}  // namespace platform
