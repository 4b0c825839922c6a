// The main window's sidebar, on its card: a button for each workspace (scrolling when the window
// is low), then "菜单", "置顶" and "设置". What its buttons do comes from its owner's callbacks;
// the pin's state is its own.
#pragma once

#include <functional>
#include <vector>

#include "ui/main/workspace.h"

class NavButton;
class wxScrolledWindow;
class wxWindow;

class MainSidebar {
public:
    struct Host {
        std::function<void(size_t workspace)> showWorkspace;
        std::function<void()> showAppMenu;
        std::function<void()> showSettings;
        // The pin went on (true) or off: the window stays above the others while it is on.
        std::function<void(bool)> keepOnTop;
    };

    // Fills card; sets each workspace row's button, the first one active.
    MainSidebar(wxWindow* card, std::vector<Workspace>& workspaces, Host host);

    // The client height of the window that shows every button.
    int Height() const;
    // Pins the window above the others, or unpins it.
    void TogglePin();
    bool Pinned() const { return pinned; }
    NavButton* MenuButton() const { return menuButton; }
    NavButton* PinButton() const { return pinButton; }
    NavButton* SettingsButton() const { return settingsButton; }

private:
    wxWindow* card;
    Host host;
    wxScrolledWindow* navArea = nullptr;  // the workspace buttons
    NavButton* menuButton = nullptr;
    NavButton* pinButton = nullptr;
    NavButton* settingsButton = nullptr;
    bool pinned = false;
};
