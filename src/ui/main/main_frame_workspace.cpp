// MainFrame: the table of workspaces and switching between them, the window's rectangle,
// workspace and category across runs, and tray balloons.
#include "ui/main/main_frame.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <wx/simplebook.h>

#include "core/hotkey_manager.h"
#include "core/launch.h"  // FormatWin32Error
#include "core/wx_text.h"
#include "ui/automation/automation_panel.h"
#include "ui/main/apps_panel.h"
#include "ui/main/frame_hotkeys.h"
#include "ui/main/main_frame_logic.h"
#include "ui/main/nav_button.h"
#include "ui/main/tray_icon.h"
#include "ui/main/window_placement.h"
#include "ui/notes/notes_panel.h"

// Describes the workspaces without creating any page. Rows are placed by their WorkspacePage
// value, which the other methods use as index. The callbacks capture only this, not the local row
// references, which would dangle once the table is returned.
std::vector<Workspace> MainFrame::MakeWorkspaces() {
    std::vector<Workspace> table(3);

    Workspace& apps = table[Apps];
    apps.key = "apps";
    apps.minimumSize = wxSize(480, 380);
    apps.label = "应用";
    apps.navKind = NavButtonKind::Apps;
    // Runs when the workspace is first opened, through EnsureWorkspacePage, so the settings are
    // read at that moment. It also sets appsPanel, which the callbacks below use without a null
    // test; they may therefore run only while the page exists.
    apps.create = [this](wxWindow* book) {
        AppsPanel::Options options;
        options.tileSize = settings.LoadTileSize();
        options.doubleClickLaunch = settings.LoadLaunchMode();
        options.categoryId = settings.LoadLastCategoryId();
        AppsPanel::Host host;
        host.checkAppHotkey = [this](const Hotkey& hotkey, int64_t appId) {
            return hotkeys->CheckAppHotkey(hotkey, appId);
        };
        host.registerAllHotkeys = [this] { hotkeys->RegisterAllHotkeys(); };
        appsPanel =
            new AppsPanel(book, appRepository, categoryRepository, hotkeys->Manager(), std::move(host), options);
        return appsPanel;
    };
    apps.activated = [this] { appsPanel->UpdateStatus(); };
    apps.focus = [this] { appsPanel->FocusSearch(); };
    apps.handleKey = [this](wxKeyEvent& event) { return appsPanel->HandleKey(event); };

    Workspace& notes = table[Notes];
    notes.key = "notes";
    notes.minimumSize = wxSize(700, 400);
    notes.label = "记事本";
    notes.navKind = NavButtonKind::Notes;
    notes.tooltip = "在主窗口中打开记事本";
    notes.create = [this](wxWindow* book) { return new NotesPanel(book, noteRepository); };
    // The notes callbacks go through the page pointer of the table, so they too need the page to
    // exist.
    notes.focus = [this] { NotesWorkspace()->FocusEditor(); };
    notes.handleKey = [this](wxKeyEvent& event) { return NotesWorkspace()->HandleShortcut(event); };
    notes.confirmLeave = [this] { return NotesWorkspace()->ConfirmLeave(); };

    Workspace& automation = table[Automation];
    automation.key = "automation";
    automation.minimumSize = wxSize(820, 520);
    automation.label = "自动化";
    automation.navKind = NavButtonKind::Automation;
    automation.tooltip = "在主窗口中打开自动化规则";
    // Without an engine there is no page, and SwitchWorkspace then leaves the current workspace in
    // place. The return type is written out because the two return statements have different
    // types.
    automation.create = [this](wxWindow* book) -> wxWindow* {
        if (!engine) return nullptr;
        return new AutomationPanel(book, automationRepository, *engine, [this](const Hotkey& hotkey, int64_t ruleId) {
            return hotkeys->CheckRuleHotkey(hotkey, ruleId);
        });
    };
    automation.focus = [this] { AutomationWorkspace()->FocusRuleList(); };
    // Lets DestroyWorkspacePages take this page down separately from the others, as it was handed
    // the engine at creation.
    automation.usesEngine = true;
    return table;
}

// These unchecked casts hold because the row at each index creates exactly that panel type. The
// result is null until the page has been created.
NotesPanel* MainFrame::NotesWorkspace() const { return static_cast<NotesPanel*>(workspaces[Notes].page); }
AutomationPanel* MainFrame::AutomationWorkspace() const {
    return static_cast<AutomationPanel*>(workspaces[Automation].page);
}

// Creates the page on first use. When create gives nothing, page stays null and the next call
// tries again.
bool MainFrame::EnsureWorkspacePage(Workspace& workspace) {
    if (workspace.page) return true;
    workspace.page = workspace.create(workspaceBook);
    if (!workspace.page) return false;
    // The first page is the one shown; the later ones join unselected.
    workspaceBook->AddPage(workspace.page, workspace.key, workspaceBook->GetPageCount() == 0);
    return true;
}

// Deletes only the pages whose usesEngine equals the argument, so clearing both kinds takes two
// calls. Rows without a page are skipped, which makes a repeated call harmless.
void MainFrame::DestroyWorkspacePages(bool usingEngine) {
    for (Workspace& w : workspaces) {
        if (!w.page || w.usesEngine != usingEngine) continue;
        // The apps page holds only memory (the apps, their images and caches), which the process
        // about to end leaves to the system.
        if (onShutDown && w.page == appsPanel) continue;
        if (workspaceBook) {
            const int index = workspaceBook->FindPage(w.page);
            // RemovePage detaches the page without destroying it, so the delete below is the only
            // one.
            if (index != wxNOT_FOUND) workspaceBook->RemovePage(index);
        }
        // Cleared before the delete, since SaveWindowState tests this pointer before using the
        // panel.
        if (w.page == appsPanel) appsPanel = nullptr;
        delete w.page;
        w.page = nullptr;
    }
}

// Brings a workspace to the front of the book. With show false, as at start-up, the window is
// neither raised nor focused and open dialogs are not considered.
void MainFrame::SwitchWorkspace(WorkspacePage page, bool show) {
    if (!workspaceBook) return;
    if (show && ForwardToModalDialog()) return;  // nothing changes behind an open dialog
    Workspace& target = workspaces[page];
    // Failure returns before currentPage, the selection or the buttons change, so they keep
    // agreeing with each other.
    if (!EnsureWorkspacePage(target)) return;
    currentPage = page;

    const int index = workspaceBook->FindPage(target.page);
    if (index != wxNOT_FOUND) workspaceBook->ChangeSelection(index);
    target.page->Layout();
    workspaceBook->Layout();
    // Exactly one button ends up active. The buttons are filled in by MainSidebar's constructor,
    // which must have run before the first switch.
    for (const Workspace& w : workspaces) w.button->SetActive(&w == &target);

    SetMinimumSize(target.minimumSize);
    const wxSize minimum = GetMinSize();
    const wxSize current = GetSize();
    // Grows only the side that is too short: with a minimum of 820 x 520 in force, 900 x 450
    // becomes 900 x 520. The window is centred only when it had to grow, otherwise it stays where
    // it is.
    if (current.x < minimum.x || current.y < minimum.y) {
        SetSize(wxSize(std::max(current.x, minimum.x), std::max(current.y, minimum.y)));
        Centre(wxBOTH);
    }
    // Called after the page is selected and currentPage is set, because a status update may depend
    // on both.
    if (target.activated) target.activated();
    if (show) {
        RaiseMainWindow();
        FocusWorkspace();
    }
}

// Falls back to the apps when the stored key matches no row. Keys are compared, not positions, so
// reordering the table does not invalidate the stored value.
void MainFrame::RestoreWorkspace() {
    const std::string stored = settings.LoadLastWorkspace();
    WorkspacePage page = Apps;
    for (size_t i = 0; i < workspaces.size(); ++i) {
        if (stored == workspaces[i].key) page = static_cast<WorkspacePage>(i);
    }
    SwitchWorkspace(page, false);
}

void MainFrame::SaveWindowState() {
    placement->SaveRect();
    settings.SaveLastWorkspace(workspaces[currentPage].key);
    // Without an apps panel there is no selection to save, and the stored category stays as it
    // was.
    if (appsPanel) settings.SaveLastCategoryId(appsPanel->Catalog().SelectedCategoryId());
}

// Reports the outcome through done. Without a tray icon it is called at once, with the same value
// as for a balloon that ended with code 0; any other code becomes an error text.
void MainFrame::ShowTrayNotification(const std::string& title, const std::string& text,
                                     std::function<void(Status)> done) {
    if (!trayIcon) return done({});
    trayIcon->ShowNotification(U(title), U(text), [done = std::move(done)](uint32_t code) {
        if (code == 0) return done({});
        done(Status::Error("显示通知失败：" + FormatWin32Error(code).utf8_string()));
    });
}
