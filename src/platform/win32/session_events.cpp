/*
 * Reports lock, unlock, suspend and resume by name to a callback. A hidden frame receives the
 * system's messages, and its window procedure translates them and calls the callback directly, on
 * the thread that handles the window's messages. The watch returned to the caller owns that frame,
 * so events last as long as the watch does.
 */
#include "platform/session_events.h"

#include <windows.h>
#include <wtsapi32.h>

#include <utility>

#include <wx/frame.h>

namespace {

// Never shown: no taskbar button and no task-switcher entry; it exists for its messages.
class AutomationSessionWindow : public wxFrame {
public:
    AutomationSessionWindow(wxWindow* parent, std::function<void(const std::string&)> onEvent)
        : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                  wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, "frame"),
          on_event(std::move(onEvent)) {
        Hide();
        // Lock and unlock messages come only to windows registered for them; power broadcasts
        // reach top-level windows without it, so they still arrive if this fails.
        if (HWND window = GetHWND())
            registered = WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
    }

    ~AutomationSessionWindow() override {
        if (registered && GetHWND()) WTSUnRegisterSessionNotification(GetHWND());
    }

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override {
        const char* name = nullptr;
        if (message == WM_WTSSESSION_CHANGE) {
            if (wParam == WTS_SESSION_LOCK) name = "lock";
            if (wParam == WTS_SESSION_UNLOCK) name = "unlock";
        } else if (message == WM_POWERBROADCAST) {
            if (wParam == PBT_APMSUSPEND) name = "suspend";
            // Windows sends the automatic message on every wake and the other one as well when a
            // user is there, so one wake can report "resume" twice.
            if (wParam == PBT_APMRESUMESUSPEND || wParam == PBT_APMRESUMEAUTOMATIC) name = "resume";
        }
        if (name && on_event) on_event(name);
        // The frame's own processing answers every message, power broadcasts included.
        return wxFrame::MSWWindowProc(message, wParam, lParam);
    }

private:
    std::function<void(const std::string&)> on_event;
    bool registered = false;
};

class WindowWatch : public platform::SessionEventWatch {
public:
    WindowWatch(wxWindow* parent, std::function<void(const std::string&)> onEvent)
        : window(new AutomationSessionWindow(parent, std::move(onEvent))) {}
    // Deleted directly: the notifications end now, not at the next idle time.
    ~WindowWatch() override { delete window; }

private:
    // Owned here, but also a child of the parent window, which deletes its children: the watch has
    // to go first.
    AutomationSessionWindow* window;
};

}  // namespace

namespace platform {

std::unique_ptr<SessionEventWatch> WatchSessionEvents(wxWindow* parent,
                                                      std::function<void(const std::string& name)> onEvent) {
    return std::make_unique<WindowWatch>(parent, std::move(onEvent));
}

}  // namespace platform
