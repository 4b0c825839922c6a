// Linux has no tray balloons: the text goes out as a desktop notification instead.
#include "platform/balloon.h"

#include <algorithm>
#include <memory>

#include <wx/log.h>
#include <wx/notifmsg.h>
#include <wx/taskbar.h>

#include "platform/error_text.h"

namespace platform {

uint32_t ShowTrayBalloon(uint64_t, const std::string& title, const std::string& text, int timeoutMs) {
    // The last notification stays alive, so the desktop can still report clicks on it.
    static std::unique_ptr<wxNotificationMessage> last;
    last = std::make_unique<wxNotificationMessage>(wxString::FromUTF8(title), wxString::FromUTF8(text));
    last->SetFlags(wxICON_WARNING);
    wxLogNull quiet;  // the toolkit's own note of the failure is for developers
    // False when the session has no bus, or no program on it shows notifications: nothing appears.
    return last->Show(std::max(1, (timeoutMs + 999) / 1000)) ? 0 : kErrorNoNotificationService;
}

bool NotificationAreaAvailable() { return wxTaskBarIcon::IsAvailable(); }

}  // namespace platform
