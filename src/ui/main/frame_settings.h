// The settings dialog as the main window opens it, and what the window does with what the dialog
// hands back: the two window hotkeys registered and stored (or the old ones kept), the tile
// options, the start with the system, and the categories reloaded after they were edited.
#pragma once

#include <functional>

#include <wx/defs.h>

#include "core/hotkey.h"

class AppRepository;
class AppsPanel;
class CategoryRepository;
class Database;
class FrameHotkeys;
class MainWindowSettings;
class wxString;
class wxWindow;

// What the settings dialog hands back when it closes, for FrameSettings::Apply.
struct SettingsDialogResult {
    int returnCode = wxID_CANCEL;
    int currentTab = 0;
    bool categoriesChanged = false;
    Hotkey showWindowHotkey;
    Hotkey notesHotkey;
    int tileSize = 64;
    bool doubleClickLaunch = true;
    bool startWithWindows = false;
};

class FrameSettings {
public:
    struct Host {
        std::function<AppsPanel&()> appsPanel;
        std::function<void(const wxString&)> setStatusLine;
        // The dialog closed, however: its data page may have staged a restore or an import.
        std::function<void()> dialogClosed;
    };
    // frame: the dialog's and the message boxes' parent.
    FrameSettings(wxWindow& frame, CategoryRepository& categoryRepository, AppRepository& appRepository,
                  Database& database, MainWindowSettings& settings, FrameHotkeys& hotkeys, Host host);

    // Shows the dialog, then applies what it handed back.
    void Show();
    // Stores and applies what the dialog returned.
    void Apply(const SettingsDialogResult& result);

private:
    wxWindow& frame;
    CategoryRepository& categoryRepository;
    AppRepository& appRepository;
    Database& database;
    MainWindowSettings& settings;
    FrameHotkeys& hotkeys;
    Host host;
};
