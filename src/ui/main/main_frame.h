// The program's main window: the sidebar, the workspace book (the apps workspace first, then the
// notes and automation pages), the global hotkeys and the notification-area icon. It closes to
// the tray; only the tray menu's exit (or the end of the session) destroys it.
//
// The operations are split over several sources by concern: main_frame.cpp (construction, layout,
// keys, closing and destruction) and main_frame_workspace.cpp (workspaces, window state). The
// global hotkeys are a FrameHotkeys, the sidebar a MainSidebar, the settings dialog's results a
// FrameSettings, the window's rectangle a WindowPlacement and the apps workspace an AppsPanel of
// their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "core/result.h"
#include "store/app_entry.h"
#include "ui/main/main_window_settings.h"
#include "ui/main/window_commands.h"
#include "ui/main/workspace.h"

class AppRepository;
class CategoryRepository;
class NoteRepository;
class NotesPanel;
class AutomationRepository;
class SettingsRepository;
class Database;
class FrameHotkeys;
class TrayIcon;
class WindowPlacement;
class HiddenWindowManager;
class AutomationEngine;
class AutomationPanel;
class AppsPanel;
class DialogFocusReturn;
class FrameSettings;
class MainSidebar;
class StagedChangeLine;
class wxPanel;
class wxSimplebook;

class MainFrame : public wxFrame {
public:
    // The workspaces, in the order of their rows in the table (and of the sidebar buttons).
    enum WorkspacePage { Apps = 0, Notes = 1, Automation = 2 };

    // beforeContent is called once the window exists (shown, unless started hidden) and before its
    // content is loaded: the apps, the hotkeys, the automation rules (the startup rules run then)
    // and the last workspace. The owner makes the window reachable for later starts there.
    MainFrame(AppRepository& appRepository, CategoryRepository& categoryRepository, NoteRepository& noteRepository,
              AutomationRepository& automationRepository, SettingsRepository& settingsRepository, Database& database,
              bool startHidden, const std::function<void(MainFrame&)>& beforeContent = {});
    ~MainFrame() override;

    // Lifecycle.
    void ShowMainWindow();
    void RaiseMainWindow();
    void FocusWorkspace();
    void ExitApp();
    void ShowStartupWarning();
    // What the tray icon, App and the automation actions call.
    const WindowCommands& Commands() const { return commands; }
    // Called at the end of the destructor's own steps (state saved, foreign windows shown again,
    // the pages that ask or act at exit gone, hotkeys and tray icon released) in place of freeing
    // the apps page and the windows: the owner of a real exit ends the process there, leaving that
    // memory to the system.
    void SetOnShutDown(std::function<void()> handler) { onShutDown = std::move(handler); }

    // Workspaces and window state (main_frame_workspace.cpp).
    void SwitchWorkspace(WorkspacePage page, bool show);
    void RestoreWorkspace();
    void SaveWindowState();
    // done gets the failure when the system shows the notification nowhere; it may come later.
    void ShowTrayNotification(const std::string& title, const std::string& text, std::function<void(Status)> done);

    // The global hotkeys: the window's, the apps' and the automation rules'.
    FrameHotkeys& Hotkeys() const { return *hotkeys; }
    // Sets the frame's minimum size from a workspace's minimum in DIP, raised where the sidebar
    // needs more height for its buttons.
    void SetMinimumSize(const wxSize& dip);
    // While a modal dialog of the program is open, brings it to the front and returns true: every
    // way of showing the window (hotkeys, the tray icon, a second start, automation) then changes
    // nothing behind it.
    bool ForwardToModalDialog();

    // The sidebar's "菜单": the app menu beside its button.
    void ShowAppMenu();

    // The apps workspace, the first page of the workspace book.
    AppsPanel& AppsWorkspace() const { return *appsPanel; }
    // The notes page, null until the notes workspace was first shown.
    NotesPanel* NotesWorkspace() const;
    // The automation page, null until the automation workspace was first shown.
    AutomationPanel* AutomationWorkspace() const;

private:
    friend struct MainFrameProbe;  // tests look at the state below

    // The sidebar and the content beside it.
    void BuildUi();
    // The second half of the constructor: the content, and what a start shows after it.
    void LoadContent();
    // The workspace book in content, with the apps page.
    void BuildContent(wxPanel* content);
    // The table of workspaces, one row per WorkspacePage.
    std::vector<Workspace> MakeWorkspaces();
    // Creates the page of the row when it has none yet; false when it cannot be shown now.
    bool EnsureWorkspacePage(Workspace& workspace);
    // Destroys the pages that use the automation engine, or the others.
    void DestroyWorkspacePages(bool usingEngine);
    void FillCommands();
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void SetStatusLine(const wxString& text);
    void ReleaseTrayIcon();

    AppRepository& appRepository;
    CategoryRepository& categoryRepository;
    NoteRepository& noteRepository;
    AutomationRepository& automationRepository;
    MainWindowSettings settings;
    Database& database;
    WindowCommands commands;
    std::unique_ptr<FrameHotkeys> hotkeys;
    std::unique_ptr<TrayIcon> trayIcon;
    std::unique_ptr<HiddenWindowManager> hiddenWindows;
    // After the hidden-window manager and before the hotkeys, so that it goes first.
    std::unique_ptr<AutomationEngine> engine;
    // Rows in WorkspacePage order. Their pages are destroyed in the destructor's own steps,
    // before the owned objects above go.
    std::vector<Workspace> workspaces;
    wxWindow* sidebar = nullptr;  // the card
    std::unique_ptr<MainSidebar> sidebarButtons;
    wxSimplebook* workspaceBook = nullptr;
    AppsPanel* appsPanel = nullptr;  // the page of the Apps row
    StagedChangeLine* stagedChange = nullptr;  // under the workspaces, while a restore or import waits
    WorkspacePage currentPage = Apps;
    wxString startupMessage;
    bool exiting = false;
    // No notification area to come back from: closing minimises, and the window keeps its
    // taskbar entry.
    bool withoutTray = false;
    bool startedHidden = false;
    bool iconsPending = true;  // until the first paint
    // The window's first place and its rectangle across runs.
    std::unique_ptr<WindowPlacement> placement;
    // Gives a window its activation and focus back after each dialog (the workspace's main control
    // when its focused one is gone).
    std::unique_ptr<DialogFocusReturn> dialogFocus;
    // The settings dialog and what is done with its results.
    std::unique_ptr<FrameSettings> settingsDialog;
    std::function<void()> onShutDown;
};
