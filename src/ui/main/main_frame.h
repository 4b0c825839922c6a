// The program's main window: the sidebar, the workspace book (the apps workspace first, then the
// notes and automation pages), the global hotkeys and the notification-area icon. It closes to
// the tray; only the tray menu's exit (or the end of the session) destroys it.
//
// The operations are split over several sources by concern: main_frame.cpp (construction, layout,
// keys, closing and destruction), main_frame_workspace.cpp (workspaces, window state, settings)
// and main_frame_hotkeys.cpp. The apps workspace is an AppsPanel of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "core/result.h"
#include "store/app_entry.h"

class AppRepository;
class CategoryRepository;
class NoteRepository;
class AutomationRepository;
class SettingsRepository;
class Database;
class HotkeyManager;
class TrayIcon;
class HiddenWindowManager;
class AppsPanel;
class NavButton;
class wxSimplebook;

// What the settings dialog hands back when it closes, for MainFrame::ApplySettingsResult.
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

class MainFrame : public wxFrame {
public:
    enum WorkspacePage { Apps = 0, Notes = 1, Automation = 2 };

    MainFrame(AppRepository& appRepository, CategoryRepository& categoryRepository,
              NoteRepository& noteRepository, AutomationRepository& automationRepository,
              SettingsRepository& settingsRepository, Database& database, bool startHidden);
    ~MainFrame() override;

    // Lifecycle.
    void ShowMainWindow();
    void RaiseMainWindow();
    void FocusWorkspace();
    void ExitApp();
    void ShowStartupWarning();

    // Workspaces, window state and settings.
    void SwitchWorkspace(WorkspacePage page, bool show);
    void ShowNotes();
    void ShowAutomation();
    void RestoreWorkspace();
    void SaveWindowState();
    void ApplyInitialGeometry();
    bool ReadIntSetting(const std::string& key, int& value) const;
    int LoadTileSize() const;
    bool LoadLaunchMode() const;
    int64_t LoadLastCategoryId() const;
    void ShowSettings();
    // Steps of ShowSettings after the dialog closed: stores and applies what it returned.
    void ApplySettingsResult(const SettingsDialogResult& result);
    void ShowAbout();
    void ToggleAutomationPaused();
    bool IsAutomationPaused() const;
    void ShowTrayNotification(const std::string& title, const std::string& text);

    // Global hotkeys.
    Hotkey LoadShowWindowHotkey() const;
    Hotkey LoadNotesHotkey() const;
    void RegisterAllHotkeys();
    void OnHotkey(wxKeyEvent& event);
    // What a press of the hotkey id stands for; reached from OnHotkey, or directly where the
    // system delivers presses by id.
    void DispatchHotkey(int id);
    wxString CheckAppHotkey(const Hotkey& hotkey, int64_t appId) const;
    wxString CheckShowWindowHotkey(const Hotkey& hotkey) const;
    wxString CheckNotesHotkey(const Hotkey& hotkey) const;
    wxString CheckRuleHotkey(const Hotkey& hotkey, int64_t ruleId) const;

    // The sidebar's "菜单": the app menu beside its button.
    void ShowAppMenu();

    // The apps workspace, the first page of the workspace book.
    AppsPanel& AppsWorkspace() const { return *appsPanel; }

private:
    friend struct MainFrameProbe;  // tests look at the state below

    void BuildUi();
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void TogglePin();
    void SetStatusLine(const wxString& text);
    void RestoreHotkeyRegistration(bool notes, const Hotkey& previous);
    Status WriteHotkeySettings(const Hotkey& show, const Hotkey& notes);
    void ReleaseTrayIcon();
    void DestroyWorkspacePage(std::unique_ptr<wxWindow>& page);

    AppRepository& appRepository;
    CategoryRepository& categoryRepository;
    NoteRepository& noteRepository;
    AutomationRepository& automationRepository;
    SettingsRepository& settingsRepository;
    Database& database;
    std::unique_ptr<HotkeyManager> hotkeyManager;
    std::unique_ptr<TrayIcon> trayIcon;
    std::unique_ptr<HiddenWindowManager> hiddenWindows;
    // The notes and automation workspaces are empty pages until their own pages exist; the
    // automation engine ("engine", between the two) joins with its workspace.
    std::unique_ptr<wxWindow> notesPanel;
    std::unique_ptr<wxWindow> automationPanel;
    NavButton* navApps = nullptr;
    NavButton* navNotes = nullptr;
    NavButton* navAutomation = nullptr;
    NavButton* navMenu = nullptr;
    NavButton* navPin = nullptr;
    NavButton* navSettings = nullptr;
    wxSimplebook* workspaceBook = nullptr;
    AppsPanel* appsPanel = nullptr;
    WorkspacePage currentPage = Apps;
    bool alwaysOnTop = false;
    Hotkey showWindowHotkey;
    Hotkey notesHotkey;
    wxString startupMessage;
    bool geometryApplied = false;
    bool exiting = false;
};
