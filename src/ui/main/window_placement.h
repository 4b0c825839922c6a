// The main window's rectangle across runs: its first place (the stored rectangle where it still
// fits a display, else a default size centred), the rectangle saved while it was shown, and on X11
// the window manager's own placement of a new window taken back. It reaches the rest of the
// window through its Host.
#pragma once

#include <functional>

#include <wx/gdicmn.h>

class MainWindowSettings;
class wxMoveEvent;
class wxPaintEvent;
class wxTopLevelWindow;
class wxWindow;

class WindowPlacement {
public:
    // What the placement asks of the main window.
    struct Host {
        // Sets the window's minimum size from a minimum in DIP.
        std::function<void(const wxSize& dip)> setMinimumSize;
        // The apps workspace measures its heights again before the first size, and lays out its
        // pages after it.
        std::function<void()> refreshHeights;
        std::function<void()> rebuildPages;
    };

    // firstPainted: a child whose first paint shows the window manager has placed the window.
    WindowPlacement(wxTopLevelWindow& window, wxWindow* firstPainted, MainWindowSettings& settings, Host host);

    // Shows the window; the first time at its first place.
    void ShowPlaced();
    // Gives the window its first place, once.
    void ApplyInitialGeometry();
    // Stores the window's rectangle, unless it never had its first place or is minimised.
    void SaveRect();

private:
    void OnFirstPlacement(wxMoveEvent& event);
    void OnFirstPaint(wxPaintEvent& event);
    void EndFirstPlacement();

    wxTopLevelWindow& window;
    wxWindow* firstPainted;
    MainWindowSettings& settings;
    Host host;
    bool geometryApplied = false;
    wxRect firstPlacement;  // where the first show put the window, for the window manager
    wxRect shownRect;       // the rectangle last saved while the window was shown
};
