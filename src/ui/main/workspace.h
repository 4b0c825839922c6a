// One workspace of the main window as a row of the window's table: its name, the frame's minimum
// size while it is shown, its sidebar button, and how its page is created, focused and left. The
// window treats every row alike; a new workspace is one more row and its page.
#pragma once

#include <functional>

#include <wx/gdicmn.h>

#include "ui/main/nav_button.h"

class wxKeyEvent;
class wxWindow;

struct Workspace {
    // The page's name in the workspace book and the stored value of the last workspace.
    const char* key = "";
    wxSize minimumSize;  // DIP
    // The sidebar button: label, NavButton kind and tooltip (none when null).
    const char* label = "";
    NavButtonKind navKind = NavButtonKind::Apps;
    const char* tooltip = nullptr;
    // Creates the page on the book the first time the workspace is shown; null when it cannot
    // be shown now, and the window then stays where it was.
    std::function<wxWindow*(wxWindow* book)> create;
    // Each time the workspace becomes the current one, after its page is selected.
    std::function<void()> activated;
    // Gives the page's main control the keyboard focus.
    std::function<void()> focus;
    // Offered every key press while the workspace is current; true consumes it.
    std::function<bool(wxKeyEvent& event)> handleKey;
    // Asked before the real exit once the page exists; false keeps the program running.
    std::function<bool()> confirmLeave;
    // The page uses the automation engine, so it goes before the engine does.
    bool usesEngine = false;

    // Set by the window: the sidebar button, and the page once it exists.
    NavButton* button = nullptr;
    wxWindow* page = nullptr;
};
