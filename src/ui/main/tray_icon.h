// The program's own icon in the notification area: present from the main window's construction
// until its end, the way back to a hidden window. A left click shows the main window; the right
// button opens the menu of the window's commands and of the most used apps. It reaches the
// window only through the commands record the window filled.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/taskbar.h>

#include "ui/main/window_commands.h"

class wxMenu;

class TrayIcon : public wxTaskBarIcon {
public:
    // Command ids of the menu items; the frequent apps take kFirstAppItem + their position.
    enum : int {
        kShowMainWindowItem = 6099,
        kOpenNotesItem = 6100,
        kOpenAutomationItem = 6101,
        kPauseAutomationItem = 6102,
        kNoFrequentAppsItem = 6103,
        kAboutItem = 6104,
        kExitItem = 6105,
        kFirstAppItem = 6999,
    };

    explicit TrayIcon(WindowCommands commands);
    ~TrayIcon() override;

    // Built anew each time the toolkit opens the menu, which then owns it.
    wxMenu* CreatePopupMenu() override;
    // answered gets 0 once the system took the balloon, else an error code for SystemMessage
    // (see platform/balloon.h).
    void ShowNotification(const wxString& title, const wxString& text, std::function<void(uint32_t)> answered);

private:
    void OnLeftDown(wxTaskBarIconEvent& event);

    WindowCommands commands;
};
