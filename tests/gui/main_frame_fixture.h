// The main window on a fresh database in a temporary program folder, with the fake platform
// (hotkeys, shell, balloons), and probes into the window's and its apps workspace's state.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/simplebook.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "appdlg_modal.h"
#include "automation/engine.h"
#include "core/wx_text.h"
#include "fake_platform/fake_balloon.h"
#include "fake_platform/fake_global_hotkey.h"
#include "fake_platform/fake_shell.h"
#include "gui_test.h"
#include "main_window_stores.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/kit/status_line.h"
#include "ui/main/apps_panel.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/frame_hotkeys.h"
#include "ui/main/main_frame.h"
#include "ui/main/nav_button.h"
#include "ui/main/tile_canvas.h"
#include "ui/main/tray_icon.h"

// The apps workspace's controls, pages and drag state, its drags and its private editing steps.
struct AppsPanelProbe {
    static wxSimplebook* CategoryBook(const AppsPanel& p) { return p.categoryBook; }
    static CategoryTabBar* Tabs(const AppsPanel& p) { return p.tabBar; }
    static wxSearchCtrl* Search(const AppsPanel& p) { return p.searchCtrl; }
    static wxString Status(const AppsPanel& p) { return p.statusText->Text(); }
    static wxWindow* StatusWindow(const AppsPanel& p) { return p.statusText; }
    static void SelectTab(AppsPanel& p, int index) { p.OnTabSelected(index); }
    // Sets the category in the catalog and does not go through OnTabSelected, unlike SelectTab.
    static void SetCategory(AppsPanel& p, int64_t id) { p.catalog.SelectCategory(id); }
    static const std::vector<TileCanvas*>& CategoryPages(const AppsPanel& p) { return p.categoryPages; }
    static TileCanvas* SearchPage(const AppsPanel& p) { return p.searchPage; }
    static size_t TileTextCount(const AppsPanel& p) { return p.tileTexts.Count(); }
    static size_t TileImageCount(const AppsPanel& p) { return p.tileTexts.ImageCount(); }
    // The page on screen.
    static TileCanvas* ShownPage(const AppsPanel& p) { return p.CurrentPage(); }
    // The entries of the shown page's tiles, in page order.
    static std::vector<AppEntry> ShownTiles(const AppsPanel& p) {
        // Holds copies of the entries, so a test can keep the list while the page's tiles are
        // rebuilt.
        std::vector<AppEntry> shown;
        // No current page gives an empty list, so a test that needs tiles should check the count.
        if (const TileCanvas* page = p.CurrentPage()) {
            for (int i = 0; i < page->TileCount(); ++i) shown.push_back(page->TileEntry(i));
        }
        return shown;
    }

    static void AddApp(AppsPanel& p) { p.editor.AddApp(); }
    static void EditApp(AppsPanel& p, const AppEntry& e) { p.editor.EditApp(e); }
    static wxString ValidateApp(const AppsPanel& p, const AppEntry& e, int64_t excludeId) {
        return p.editor.ValidateApp(e, excludeId);
    }
    // The caller owns the menu. It is only built, not popped up, so its items can be examined
    // without a modal menu loop.
    static std::unique_ptr<wxMenu> TileMenu(const AppsPanel& p, const AppEntry& e) { return p.editor.BuildTileMenu(e); }
    static void TileCommand(AppsPanel& p, int id, const AppEntry& e) { p.editor.RunTileMenuCommand(id, e); }
    static std::unique_ptr<wxMenu> AppMenu(const AppsPanel& p) { return p.editor.BuildAppMenu(); }
    static void AppCommand(AppsPanel& p, int id) { p.editor.RunAppMenuCommand(id); }
    static std::unique_ptr<wxMenu> CategoryMenu(const AppsPanel& p) { return p.editor.BuildCategoryMenu(); }
    static void CategoryCommand(AppsPanel& p, int id) { p.editor.RunCategoryMenuCommand(id); }
    static void AddDroppedFiles(AppsPanel& p, const wxArrayString& paths) { p.AddDroppedFiles(paths); }

    // A snapshot of the drag controller's fields. It does not follow a drag that goes on, so call
    // DragState again after each step.
    struct Drag {
        bool dragging;
        int tile;
        int tab;
        int64_t category;
        bool after;
    };
    static Drag DragState(const AppsPanel& p) {
        const TileDragController& d = p.drags;
        // Filled by position, so the order here must match the members of Drag. tile and tab are
        // both int: swapping the two would still compile and give wrong answers.
        return {d.dragging, d.dropTile, d.dropTabIndex, d.dropCategoryId, d.dropAfter};
    }
    static TileDragController& Drags(AppsPanel& p) { return p.drags; }
};

// The window's own state, and short ways to its apps workspace.
struct MainFrameProbe {
    static MainFrame::WorkspacePage Page(const MainFrame& f) { return f.currentPage; }
    static wxSimplebook* WorkspaceBook(const MainFrame& f) { return f.workspaceBook; }
    static const wxString& StartupMessage(const MainFrame& f) { return f.startupMessage; }
    // Borrowed from the window's smart pointer: valid while the window lives and not to be
    // deleted. The same holds for Engine.
    static TrayIcon* Tray(const MainFrame& f) { return f.trayIcon.get(); }
    static AutomationEngine* Engine(const MainFrame& f) { return f.engine.get(); }
    // Asks the object that manages the hotkeys, not the settings, so a test can tell the hotkey in
    // use from the stored one.
    static Hotkey ShowHotkey(const MainFrame& f) { return f.hotkeys->ShowWindowHotkey(); }
    static Hotkey NotesHotkey(const MainFrame& f) { return f.hotkeys->NotesHotkey(); }
    static NavButton* PinButton(const MainFrame& f) { return f.navPin; }
    static NavButton* MenuButton(const MainFrame& f) { return f.navMenu; }
    static NavButton* SettingsButton(const MainFrame& f) { return f.navSettings; }
    static void ClickPin(MainFrame& f) { f.TogglePin(); }
    // A row of the workspace table, to give it the behaviour a real page would bring.
    static Workspace& Row(MainFrame& f, MainFrame::WorkspacePage page) { return f.workspaces[page]; }

    // The calls below reach the apps workspace through this catalog, the panel's public methods or
    // AppsPanelProbe, so a change to the panel's private members touches only that probe.
    static const AppCatalog& Catalog(const MainFrame& f) { return f.AppsWorkspace().Catalog(); }
    static int64_t Category(const MainFrame& f) { return Catalog(f).SelectedCategoryId(); }
    static bool Searching(const MainFrame& f) { return Catalog(f).Searching(); }
    static const std::vector<AppEntry>& Apps(const MainFrame& f) { return Catalog(f).Apps(); }
    static const std::vector<AppPage>& PageApps(const MainFrame& f) { return Catalog(f).PageApps(); }
    static bool TargetMissing(const MainFrame& f, int64_t id) { return Catalog(f).TargetMissing(id); }
    static int TileSize(const MainFrame& f) { return f.AppsWorkspace().TileSize(); }
    static bool DoubleClick(const MainFrame& f) { return f.AppsWorkspace().DoubleClickLaunch(); }
    static wxSimplebook* CategoryBook(const MainFrame& f) { return AppsPanelProbe::CategoryBook(f.AppsWorkspace()); }
    static CategoryTabBar* Tabs(const MainFrame& f) { return AppsPanelProbe::Tabs(f.AppsWorkspace()); }
    static wxSearchCtrl* Search(const MainFrame& f) { return AppsPanelProbe::Search(f.AppsWorkspace()); }
    static wxString Status(const MainFrame& f) { return AppsPanelProbe::Status(f.AppsWorkspace()); }
    static void SelectTab(MainFrame& f, int index) { AppsPanelProbe::SelectTab(f.AppsWorkspace(), index); }
    static TileCanvas* ShownPage(const MainFrame& f) { return AppsPanelProbe::ShownPage(f.AppsWorkspace()); }
    static std::vector<AppEntry> ShownTiles(const MainFrame& f) {
        return AppsPanelProbe::ShownTiles(f.AppsWorkspace());
    }
};

// The stores come from MainWindowStores as a base class, so they are built before the window and
// destroyed after TearDown has deleted it. The window needs them to the end, because its
// destructor saves the state.
class MainFrameTest : public ::testing::Test, protected MainWindowStores {
protected:
    void SetUp() override {
        // The fakes are global and outlive a test. Without these resets a hotkey or balloon left
        // by one test would show up in the next.
        fake_platform::ResetGlobalHotkeys();
        fake_platform::ResetShell();
        fake_platform::Balloons().clear();
        fake_platform::NotificationAreaAvailable() = true;
    }

    // Runs after a failed ASSERT too, so the window goes before the stores it refers to.
    void TearDown() override { Close(); }

    // Store settings, rules and entries before calling this if the window is to start with them.
    // frame holds one window, so call Close before opening another.
    MainFrame& Open(bool hidden = false) {
        frame = new MainFrame(apps, categories, notes, automations, settings, db.Db(), hidden);
        return *frame;
    }

    // Destroys the window as the toolkit does at the end (its destructor saves the state).
    void Close() {
        delete frame;
        // Cleared so that a second Close, such as the one in TearDown, deletes a null pointer,
        // which does nothing.
        frame = nullptr;
        wxTheApp->ProcessIdle();  // deletes a tray icon released by a close
    }

    // A file in the program folder, for targets that exist.
    std::string MakeFile(const std::string& name) {
        const wxString path = programDir.Dir().File(U(name));
        wxFFile(path, "w").Write("x");
        return path.utf8_string();
    }

    // Writes to the store only. The defaults are category 1 and an empty hotkey; an app with keys
    // of its own is given them as in Hotkey{3, 'E'}.
    int64_t AddApp(const std::string& name, const std::string& target, int64_t category = 1, Hotkey hotkey = {}) {
        return AddTestApp(apps, name, target, category, hotkey);
    }
    // Also goes to the store alone: an open window needs a reload to get a page for the new
    // category, for instance through a settings result with categoriesChanged set.
    int64_t AddCategory(const std::string& name) { return AddTestCategory(categories, name); }

    std::string Setting(const std::string& key) { return settings.Get(key, "<none>"); }

    // Owned here and deleted in Close; null while no window is open.
    MainFrame* frame = nullptr;
};
