// The program's main window: the sidebar, the search field, the category tabs and pages of app
// tiles, the notes and automation workspaces, the global hotkeys and the notification-area icon.
// It closes to the tray; only the tray menu's exit (or the end of the session) destroys it.
//
// The operations are split over several sources by concern: main_frame.cpp (construction, layout,
// keys, closing and destruction), main_frame_workspace.cpp (workspaces, window state, settings),
// main_frame_hotkeys.cpp, main_frame_pages.cpp (pages, search, status line, tile navigation),
// main_frame_launch.cpp (launching and relocation), main_frame_editing.cpp (menus and editing),
// main_frame_drag.cpp (tile drags) and main_frame_drop.cpp (dropped files, Start-menu import).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/arrstr.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "core/result.h"
#include "store/app_entry.h"
#include "store/category.h"
#include "ui/main/app_catalog.h"

class AppRepository;
class CategoryRepository;
class NoteRepository;
class AutomationRepository;
class SettingsRepository;
class Database;
class HotkeyManager;
class TrayIcon;
class HiddenWindowManager;
class SearchBox;
class NavButton;
class CategoryTabBar;
class AppTile;
class wxMenu;
class wxPanel;
class wxSearchCtrl;
class wxSimplebook;
class wxStaticText;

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

    // App pages, search and ranking.
    void LoadCategories();
    void LoadApps();
    void RebuildPages();
    wxWindow* CreateCategoryPage(const std::vector<AppEntry>& list, const wxString& emptyText);
    const AppCatalog& Catalog() const { return catalog; }
    void UpdateStatus();
    void NavigateTiles(AppTile* tile, int dx, int dy);
    void ScrollTileIntoView(AppTile* tile);
    void OnSearchChanged(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);

    // Launching and relocation.
    void LaunchEntry(const AppEntry& entry);
    void RelocateApp(const AppEntry& entry);

    // Menus, category editing and tile drags (main_frame_editing.cpp).
    void ShowTileMenu(const AppEntry& entry);
    void ShowAppMenu();
    void ShowCategoryMenu();
    void AddCategory();
    void ReorderCategories(int fromIndex, int toIndex, bool after);
    void BeginTileDrag(const AppEntry& entry, const wxPoint& screenPoint);
    void UpdateTileDrag(const wxPoint& screenPoint);
    void EndTileDrag(const AppEntry& entry, const wxPoint& screenPoint);
    void CancelTileDrag();

private:
    friend struct MainFrameProbe;      // tests look at the state below
    friend struct MainFrameEditProbe;  // and at the editing, drag and drop steps

    // App and category editing (main_frame_editing.cpp).
    void AddApp();
    void EditApp(const AppEntry& entry);
    wxString ValidateApp(const AppEntry& entry, int64_t excludeId) const;
    void DeleteApp(const AppEntry& entry);
    void RenameCategory();
    void DeleteCategory();
    void ShowBatchDialog();
    // The three menus are built apart from showing them, and a chosen id is run by its own step.
    std::unique_ptr<wxMenu> BuildTileMenu(const AppEntry& entry) const;
    void RunTileMenuCommand(int id, const AppEntry& entry);
    std::unique_ptr<wxMenu> BuildAppMenu() const;
    void RunAppMenuCommand(int id);
    std::unique_ptr<wxMenu> BuildCategoryMenu() const;
    void RunCategoryMenuCommand(int id);
    void TogglePinned(const AppEntry& entry);

    // Tile drags (main_frame_drag.cpp).
    void CompleteTileDrag(const wxString& name, const wxString& categoryName, int64_t oldCategoryId,
                          int64_t newCategoryId);
    void ResetDragState();

    // Dropped files and the Start-menu import (main_frame_drop.cpp).
    friend class AppDropTarget;
    void AddDroppedFiles(const wxArrayString& paths);
    void ImportFromStartMenu();

    void BuildUi();
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void TogglePin();
    void OnTabSelected(int index);
    void FocusFirstTile();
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
    AppCatalog catalog;
    std::unordered_map<AppTile*, AppEntry> tileEntries;
    std::unique_ptr<HotkeyManager> hotkeyManager;
    std::unique_ptr<TrayIcon> trayIcon;
    std::unique_ptr<HiddenWindowManager> hiddenWindows;
    // The notes and automation workspaces are empty pages until their own pages exist; the
    // automation engine ("engine", between the two) joins with its workspace.
    std::unique_ptr<wxWindow> notesPanel;
    std::unique_ptr<wxWindow> automationPanel;
    wxSearchCtrl* searchCtrl = nullptr;
    SearchBox* searchBox = nullptr;
    NavButton* navApps = nullptr;
    NavButton* navNotes = nullptr;
    NavButton* navAutomation = nullptr;
    NavButton* navMenu = nullptr;
    NavButton* navPin = nullptr;
    NavButton* navSettings = nullptr;
    wxStaticText* statusText = nullptr;
    CategoryTabBar* tabBar = nullptr;
    wxSimplebook* categoryBook = nullptr;
    wxSimplebook* workspaceBook = nullptr;
    wxPanel* appsPage = nullptr;
    WorkspacePage currentPage = Apps;
    AppEntry dragEntry;
    AppTile* dropIndicatorTile = nullptr;
    int dropTabIndex = -1;
    int64_t dropCategoryId = 0;
    bool dropAfter = false;
    bool dragging = false;
    int tileSize = 64;
    bool doubleClickLaunch = false;
    bool alwaysOnTop = false;
    Hotkey showWindowHotkey;
    Hotkey notesHotkey;
    wxString startupMessage;
    bool rebuildingPages = false;
    bool geometryApplied = false;
    bool exiting = false;
};
