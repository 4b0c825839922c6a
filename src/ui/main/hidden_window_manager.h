// Hides other programs' top-level windows into the notification area: each hidden window gets a
// tray icon of its own, with that window's icon and title, and a click on it (or its menu entry)
// shows the window again. A timer, running only while some window is hidden, forgets windows that
// were closed or shown by other means.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <wx/event.h>
#include <wx/icon.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "core/result.h"

class wxTaskBarIcon;
class wxWindow;
class HiddenWindowTrayIcon;

// Takes a tray icon out of the notification area at once; the object itself is deleted later,
// so an icon whose own event is being handled outlives that handler.
struct HiddenWindowTrayIconDeleter {
    void operator()(HiddenWindowTrayIcon* icon) const;
};

struct HiddenWindowEntry {
    uint64_t hwnd = 0;
    bool wasMaximized = false;
    std::unique_ptr<HiddenWindowTrayIcon, HiddenWindowTrayIconDeleter> icon;
};

class HiddenWindowManager : public wxEvtHandler {
public:
    // owner: the window whose call-after queue restores run through (the main window); may be null.
    explicit HiddenWindowManager(wxWindow* owner);
    ~HiddenWindowManager() override;
    HiddenWindowManager(const HiddenWindowManager&) = delete;
    HiddenWindowManager& operator=(const HiddenWindowManager&) = delete;

    Status HideWindow(uint64_t hwnd);
    // Restores later, after the current event (at once without an owner).
    void QueueRestore(uint64_t hwnd);
    void RestoreWindow(uint64_t hwnd);
    void RestoreAll();
    // The window's icon, else its program's, else this program's own; always valid.
    wxIcon WindowIcon(uint64_t hwnd) const;

    bool IsHidden(uint64_t hwnd) const { return windows.count(hwnd) != 0; }
    size_t HiddenCount() const { return windows.size(); }
    // The tooltip of the window's tray icon, and the icon itself; empty or null when not hidden.
    wxString TooltipOf(uint64_t hwnd) const;
    wxTaskBarIcon* TrayIconOf(uint64_t hwnd) const;
    // Whether the check for closed and reshown windows is due every two seconds.
    bool Checking() const { return timer.IsRunning(); }

private:
    void OnTimer(wxTimerEvent& event);
    // Runs the check while windows are hidden and stops it with the last one.
    void UpdateCheck();

    wxWindow* owner;
    wxTimer timer;
    std::unordered_map<uint64_t, HiddenWindowEntry> windows;
};

// The window's title; empty when it has none.
wxString WindowTitle(uint64_t hwnd);
