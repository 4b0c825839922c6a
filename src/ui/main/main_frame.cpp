// MainFrame: construction in both start modes, the window tree, raising and focusing, the
// window-wide keys, hiding on close, the real exit and the order of destruction.
#include "ui/main/main_frame.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

#include "automation/engine.h"
#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "platform/balloon.h"
#include "platform/foreground.h"
#include "platform/global_hotkey.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/dialog_focus.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/icons.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/apps_panel.h"
#include "ui/main/frame_hotkeys.h"
#include "ui/main/frame_settings.h"
#include "ui/main/hidden_window_manager.h"
#include "ui/main/main_frame_logic.h"
#include "ui/main/main_sidebar.h"
#include "ui/main/nav_button.h"
#include "ui/main/staged_change_line.h"
#include "ui/main/tray_icon.h"
#include "ui/main/window_placement.h"
#include "ui/settings/about_dialog.h"

namespace {

// Without a notification area the window is the only way back, so it keeps its taskbar entry.
long MainFrameStyle() {
    return platform::NotificationAreaAvailable() ? wxDEFAULT_FRAME_STYLE | wxFRAME_NO_TASKBAR : wxDEFAULT_FRAME_STYLE;
}

wxPanel* PlainPanel(wxWindow* parent, const wxColour& background) {
    auto* panel =
        new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    panel->SetBackgroundColour(background);
    return panel;
}

}  // namespace

MainFrame::MainFrame(AppRepository& appRepository, CategoryRepository& categoryRepository,
                     NoteRepository& noteRepository, AutomationRepository& automationRepository,
                     SettingsRepository& settingsRepository, Database& database, bool startHidden,
                     const std::function<void(MainFrame&)>& beforeContent)
    : wxFrame(nullptr, wxID_ANY, U("泽德 - Zendrik"), wxDefaultPosition, wxSize(960, 640), MainFrameStyle(), "frame"),
      appRepository(appRepository),
      categoryRepository(categoryRepository),
      noteRepository(noteRepository),
      automationRepository(automationRepository),
      settings(settingsRepository),
      database(database) {
    withoutTray = !HasFlag(wxFRAME_NO_TASKBAR);
    FillCommands();
    // The hotkeys come first: the apps workspace registers app hotkeys through them.
    FrameHotkeys::Host hotkeyHost;
    hotkeyHost.showMainWindow = [this] { ShowMainWindow(); };
    hotkeyHost.openNotes = [this] { SwitchWorkspace(Notes, true); };
    hotkeyHost.catalog = [this]() -> const AppCatalog& { return appsPanel->Catalog(); };
    hotkeyHost.launch = [this](const AppEntry& entry) { appsPanel->LaunchEntry(entry); };
    hotkeyHost.triggerRule = [this](int64_t ruleId, std::function<void(const Status&)> finished) {
        return engine->TriggerRule(ruleId, std::move(finished));
    };
    hotkeyHost.ruleConflict = [this](const Hotkey& hotkey, int64_t excludedRuleId) {
        return engine ? engine->FindHotkeyConflict(hotkey, excludedRuleId) : std::string();
    };
    hotkeyHost.registrationFailed = [this](const wxString& failures) {
        startupMessage = failures + HotkeyFailureFooter();
        SetStatusLine(failures);
    };
    hotkeyHost.setStatusLine = [this](const wxString& text) { SetStatusLine(text); };
    hotkeys = std::make_unique<FrameHotkeys>(GlobalHotkeyRegistrar(reinterpret_cast<uint64_t>(GetHandle())),
                                             std::move(hotkeyHost));
    FrameSettings::Host settingsHost;
    settingsHost.appsPanel = [this]() -> AppsPanel& { return *appsPanel; };
    settingsHost.setStatusLine = [this](const wxString& text) { SetStatusLine(text); };
    settingsHost.dialogClosed = [this] { stagedChange->ShowWhatIsStaged(); };
    settingsDialog = std::make_unique<FrameSettings>(*this, categoryRepository, appRepository, database, settings,
                                                     *hotkeys, std::move(settingsHost));
    // While a hotkey field has the focus it gets every combination, the program's own too.
    HotkeyCtrl::SetCaptureHandler([this](bool capturing) {
        if (capturing) hotkeys->Manager().Suspend();
        else hotkeys->Manager().Resume();
    });
    BuildUi();
    dialogFocus = std::make_unique<DialogFocusReturn>(*this, [this] { FocusWorkspace(); });
    // Making the icons of all ten sizes is a noticeable part of the start, and nothing shows them
    // before the window is up: they are made right after its first paint, or at once where it
    // starts minimised.
    if (startHidden && withoutTray) {
        ApplyAppIcons(this);
    } else {
        sidebar->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            if (iconsPending) CallAfter([this] { ApplyAppIcons(this); });
            iconsPending = false;
        });
    }
    WindowPlacement::Host placementHost;
    placementHost.setMinimumSize = [this](const wxSize& dip) { SetMinimumSize(dip); };
    placementHost.refreshHeights = [this] { appsPanel->RefreshHeights(); };
    placementHost.rebuildPages = [this] { appsPanel->RebuildPages(); };
    placement =
        std::make_unique<WindowPlacement>(*this, sidebarButtons->MenuButton(), settings, std::move(placementHost));

#if wxUSE_HOTKEY
    Bind(wxEVT_HOTKEY, [this](wxKeyEvent& event) { hotkeys->DispatchHotkey(event.GetId()); });
#endif
    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);

    // Where the system delivers presses by id instead of sending the hotkey event.
    platform::SetGlobalHotkeyHandler([this](int id) { hotkeys->DispatchHotkey(id); });
    trayIcon = std::make_unique<TrayIcon>(commands);
    hiddenWindows = std::make_unique<HiddenWindowManager>(this);
    ActionContext context;
    context.owner = this;
    context.show_main = commands.showMainWindow;
    context.open_notes = commands.openNotes;
    context.open_automation = commands.openAutomation;
    context.hide_window_to_tray = [this](uint64_t window) { return hiddenWindows->HideWindow(window); };
    context.notify = [this](const std::string& title, const std::string& text, ActionDone done) {
        ShowTrayNotification(title, text, std::move(done));
    };
    engine = std::make_unique<AutomationEngine>(automationRepository, hotkeys->Manager(), this, std::move(context));
    hotkeys->SetWindowHotkeys(settings.LoadShowWindowHotkey(), settings.LoadNotesHotkey());

    startedHidden = startHidden;
    if (startHidden && withoutTray) {
        // Nowhere to hide to: the window starts minimised instead, at its place for the restore.
        placement->ApplyInitialGeometry();
        Iconize(true);
        Show();
    } else if (!startHidden) {
        placement->ShowPlaced();  // before any content is loaded
        // A window manager need not activate a new window by itself (openbox leaves one that is kept
        // off the taskbar inactive): it is asked to, as at every later show.
        platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(GetHandle()));
    }
    if (beforeContent) beforeContent(*this);
    LoadContent();
}

void MainFrame::LoadContent() {
    // The content, the same in both start modes. The automation engine's warnings join
    // startupMessage after the hotkeys'.
    appsPanel->LoadCategories();
    appsPanel->LoadApps();
    hotkeys->RegisterAllHotkeys();
    AppendWarningLines(startupMessage, engine->Reload());
    RestoreWorkspace();
    if (startedHidden && withoutTray) return;  // startupMessage is never shown
    if (startedHidden) {
        SetStatusLine(U("程序已在系统托盘运行"));
        return;  // the geometry is applied at the first show; startupMessage is never shown
    }
    FocusWorkspace();
    if (!startupMessage.empty()) CallAfter(&MainFrame::ShowStartupWarning);
}

MainFrame::~MainFrame() {
    dialogFocus.reset();
    SaveWindowState();
    // The pages that use the automation engine go while it still exists; the others once the
    // hidden windows are back, and all of them before the hotkeys are released.
    DestroyWorkspacePages(true);
    engine.reset();
    if (hiddenWindows) hiddenWindows->RestoreAll();
    DestroyWorkspacePages(false);
    HotkeyCtrl::SetCaptureHandler({});
    if (hotkeys) hotkeys->Manager().UnregisterAll();
    platform::SetGlobalHotkeyHandler({});
    // The members go in reverse order: the hidden-window manager, the tray icon (unless the
    // close already released it), the hotkeys; the engine went above.
    if (!onShutDown) return;
    hiddenWindows.reset();
    ReleaseTrayIcon();
    hotkeys.reset();
    std::exchange(onShutDown, {})();
    DestroyWorkspacePages(false);  // the handler returned after all: the apps page goes as usual
}

void MainFrame::BuildUi() {
    SetBackgroundColour(ThemeBackground);
    // Every repaint inside the window makes a DC for the frame's background, which asks for its
    // font and colour (a sixth of a search keystroke's work when looked up each time).
    KeepPaintAttributes(this);
    // One panel holds the sidebar and the content, so that Tab goes round one loop through both:
    // a frame does not move the focus between its children on Windows, each panel under it would
    // keep Tab to itself.
    wxPanel* root = PlainPanel(this, ThemeBackground);
    KeepPaintAttributes(root);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(root, 1, wxEXPAND);
    SetSizer(frameSizer);
    auto* rootSizer = new wxBoxSizer(wxHORIZONTAL);

    sidebar = new CardPanel(root, ThemeSurface, ThemeBorder, 6, true);
    sidebar->SetMinSize(wxSize(FromDIP(78), -1));
    rootSizer->Add(sidebar, 0, wxEXPAND | wxALL, FromDIP(10));
    wxPanel* content = PlainPanel(root, ThemeBackground);
    rootSizer->Add(content, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
    root->SetSizer(rootSizer);
    workspaces = MakeWorkspaces();
    MainSidebar::Host sidebarHost;
    sidebarHost.showWorkspace = [this](size_t i) { SwitchWorkspace(static_cast<WorkspacePage>(i), true); };
    sidebarHost.showAppMenu = [this] { ShowAppMenu(); };
    sidebarHost.showSettings = [this] { settingsDialog->Show(); };
    sidebarHost.keepOnTop = [this](bool onTop) {
        const long style = GetWindowStyleFlag();
        SetWindowStyleFlag(onTop ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
        if (onTop) platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(GetHandle()));
    };
    sidebarButtons = std::make_unique<MainSidebar>(sidebar, workspaces, std::move(sidebarHost));
    BuildContent(content);
}

void MainFrame::BuildContent(wxPanel* content) {
    // The workspace book, whose first page holds the apps.
    auto* contentSizer = new wxBoxSizer(wxVERTICAL);
    workspaceBook = new FocusBook(content);
    workspaceBook->SetBackgroundColour(ThemeBackground);
    KeepPaintAttributes(workspaceBook);
    contentSizer->Add(workspaceBook, 1, wxEXPAND);
    stagedChange = new StagedChangeLine(content);
    contentSizer->Add(stagedChange, 0, wxEXPAND | wxTOP, FromDIP(4));
    content->SetSizer(contentSizer);

    // The apps workspace is the first page, shown from the start.
    EnsureWorkspacePage(workspaces[Apps]);
    SetDropTarget(new AppDropTarget(appsPanel));
}

void MainFrame::ShowAppMenu() { appsPanel->Editor().ShowAppMenu(sidebarButtons->MenuButton()); }

void MainFrame::RaiseMainWindow() {
    if (!IsShown()) placement->ShowPlaced();
    placement->ApplyInitialGeometry();
    if (IsIconized()) Iconize(false);
    stagedChange->ShowWhatIsStaged();
    platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(GetHandle()));
    Layout();
}

void MainFrame::SetMinimumSize(const wxSize& dip) {
    // Raised to the height at which the sidebar shows all its buttons: below it the navigation
    // area would scroll a workspace button away, with no room beside it for a scroll bar.
    wxSize minimum = FromDIP(dip);
    int sidebarFrame = ClientToWindowSize(wxSize(0, sidebarButtons->Height())).y;
    // Before an X11 window manager has framed the window its size counts no title bar: allow for
    // one (the minimum is not set again once the window is mapped, the manager would shrink it).
    if (GetSize() == GetClientSize()) sidebarFrame += FromDIP(32);
    minimum.y = std::max(minimum.y, sidebarFrame);
    if (minimum != GetMinSize()) SetMinSize(minimum);
}

void MainFrame::ShowMainWindow() {
    if (ForwardToModalDialog()) return;
    RaiseMainWindow();
    SetFocus();
    FocusWorkspace();
}

void MainFrame::FocusWorkspace() {
    const Workspace& current = workspaces[currentPage];
    if (current.page && current.focus) current.focus();
}

bool MainFrame::ForwardToModalDialog() {
    wxDialog* modal = nullptr;  // the innermost one, opened last
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal() && !dialog->IsBeingDeleted()) modal = dialog;
    }
    if (modal != nullptr) {
        modal->Raise();
        platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(modal->GetHandle()));
        return true;
    }
    // A system message box is no dialog of ours, but it disables the window behind it.
    return IsShown() && !IsEnabled();
}

void MainFrame::ShowStartupWarning() { wxMessageBox(startupMessage, U("快捷键"), wxOK | wxICON_WARNING, this); }

void MainFrame::OnCharHook(wxKeyEvent& event) {
    const Workspace& current = workspaces[currentPage];
    if (current.page && current.handleKey && current.handleKey(event)) return;
    event.Skip();
}

void MainFrame::OnClose(wxCloseEvent& event) {
    SaveWindowState();
    if (!exiting && event.CanVeto()) {
        event.Veto();
        if (withoutTray) Iconize(true);
        else Hide();
        return;
    }
    // Closing for good: without its icon the toolkit's loop can end with the frame.
    ReleaseTrayIcon();
    event.Skip();
    // The frame (and the icon) are deleted at the next idle time; make sure one comes, also when
    // the close came from a signal while the window was hidden.
    wxWakeUpIdle();
}

void MainFrame::ExitApp() {
    for (size_t i = 0; i < workspaces.size(); ++i) {
        const Workspace& w = workspaces[i];
        if (w.page && w.confirmLeave && !w.confirmLeave()) {
            SwitchWorkspace(static_cast<WorkspacePage>(i), true);
            return;
        }
    }
    exiting = true;
    Close(true);
}

void MainFrame::ReleaseTrayIcon() {
    if (!trayIcon) return;
    trayIcon->RemoveIcon();
    // Deleted once the current event is done: the exit may come from the icon's own menu.
    trayIcon.release()->Destroy();
}

void MainFrame::FillCommands() {
    commands.showMainWindow = [this] { ShowMainWindow(); };
    commands.openNotes = [this] { SwitchWorkspace(Notes, true); };
    commands.openAutomation = [this] { SwitchWorkspace(Automation, true); };
    commands.showSettings = [this] { settingsDialog->Show(); };
    commands.showAbout = [this] {
        AboutDialog dialog(IsShown() ? this : nullptr);
        dialog.ShowModal();
    };
    commands.togglePaused = [this] {
        if (!engine) return;
        const std::vector<std::string> warnings = engine->SetPaused(!engine->IsPaused());
        SetStatusLine(engine->IsPaused() ? U("自动化已暂停") : ResumedStatusText(warnings));
    };
    commands.isPaused = [this] { return engine && engine->IsPaused(); };
    commands.exit = [this] { ExitApp(); };
    commands.launch = [this](const AppEntry& entry) { appsPanel->LaunchEntry(entry); };
    commands.frequentApps = [this](size_t limit) { return appsPanel->Catalog().FrequentApps(limit); };
}

void MainFrame::SetStatusLine(const wxString& text) {
    if (appsPanel) appsPanel->SetStatusLine(text);
}
