// The main window on a fresh database in a temporary program folder, with the fake platform
// (hotkeys, shell, balloons), and a probe into the window's state.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/simplebook.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "appdlg_modal.h"
#include "fake_platform/fake_balloon.h"
#include "fake_platform/fake_global_hotkey.h"
#include "fake_platform/fake_shell.h"
#include "gui_test.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/main/app_tile.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/main_frame.h"
#include "ui/main/nav_button.h"
#include "ui/main/tray_icon.h"

// Gives GUI tests a main window over real repositories and direct access to that window's private
// state. A test seeds the repositories first, then calls Open, which hands them to a new
// MainFrame, and reads the result back through the static probe functions or the stored settings.
// Closing deletes the window, whose destructor writes its state, so saved values are checked after
// Close. The probe returns references and pointers into the live window for its collections and
// controls, so these must not be used once it is closed.
struct MainFrameProbe {
    static MainFrame::WorkspacePage Page(const MainFrame& f) { return f.currentPage; }
    static int64_t Category(const MainFrame& f) { return f.catalog.SelectedCategoryId(); }
    static bool Searching(const MainFrame& f) { return f.catalog.Searching(); }
    static const std::vector<AppEntry>& Apps(const MainFrame& f) { return f.catalog.Apps(); }
    static const std::vector<std::vector<AppEntry>>& PageApps(const MainFrame& f) {
        return f.catalog.PageApps();
    }
    static const std::unordered_map<AppTile*, AppEntry>& Tiles(const MainFrame& f) {
        return f.tileEntries;
    }
    static bool TargetMissing(const MainFrame& f, int64_t id) {
        return f.catalog.TargetMissing(id);
    }
    static wxSimplebook* CategoryBook(const MainFrame& f) { return f.categoryBook; }
    static wxSimplebook* WorkspaceBook(const MainFrame& f) { return f.workspaceBook; }
    static CategoryTabBar* Tabs(const MainFrame& f) { return f.tabBar; }
    static wxSearchCtrl* Search(const MainFrame& f) { return f.searchCtrl; }
    // GetLabelText strips mnemonic markers, so the result can differ from the raw label where that
    // contains an ampersand.
    static wxString Status(const MainFrame& f) { return f.statusText->GetLabelText(); }
    static const wxString& StartupMessage(const MainFrame& f) { return f.startupMessage; }
    static TrayIcon* Tray(const MainFrame& f) { return f.trayIcon.get(); }
    static Hotkey ShowHotkey(const MainFrame& f) { return f.showWindowHotkey; }
    static Hotkey NotesHotkey(const MainFrame& f) { return f.notesHotkey; }
    static int TileSize(const MainFrame& f) { return f.tileSize; }
    static bool DoubleClick(const MainFrame& f) { return f.doubleClickLaunch; }
    static NavButton* PinButton(const MainFrame& f) { return f.navPin; }
    // Calls the handler directly, so no mouse event passes through the button.
    static void ClickPin(MainFrame& f) { f.TogglePin(); }
    static void SelectTab(MainFrame& f, int index) { f.OnTabSelected(index); }
    // The tiles of the shown page, sorted top to bottom and left to right.
    static std::vector<AppTile*> ShownTiles(const MainFrame& f);
};

// The map holds tiles from more than the current page, so they are filtered by direct parent; a
// tile nested deeper inside the page would not be found.
inline std::vector<AppTile*> MainFrameProbe::ShownTiles(const MainFrame& f) {
    std::vector<AppTile*> tiles;
    wxWindow* page = f.categoryBook->GetCurrentPage();
    for (const auto& [tile, entry] : f.tileEntries) {
        if (tile->GetParent() == page) tiles.push_back(tile);
    }
    // Iteration order of an unordered map is unspecified, so without the sort an index into the
    // result would mean nothing.
    std::sort(tiles.begin(), tiles.end(), [](AppTile* a, AppTile* b) {
        const wxPoint pa = a->GetPosition(), pb = b->GetPosition();
        // Rows compare by exact y: tiles at (90,0), (0,80) and (10,0) come out as (10,0), (90,0),
        // (0,80). One pixel of vertical difference already makes another row.
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    return tiles;
}

inline wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fakes keep their state outside the fixture, so leftovers from an earlier test are
        // cleared before a window can register hotkeys or show balloons.
        fake_platform::ResetGlobalHotkeys();
        fake::ResetShell();
        fake_platform::Balloons().clear();
    }

    void TearDown() override { Close(); }

    MainFrame& Open(bool hidden = false) {
        // The previous pointer is overwritten, so a test that opens a second window calls Close
        // first.
        frame = new MainFrame(apps, categories, notes, automations, settings, db.Db(), hidden);
        return *frame;
    }

    // Destroys the window as the toolkit does at the end (its destructor saves the state).
    void Close() {
        delete frame;
        // Makes a repeated Close harmless: TearDown calls it again after a test's own call, and
        // deleting null does nothing. A test that lets the toolkit delete the window sets this to
        // null itself to avoid a double delete.
        frame = nullptr;
        wxTheApp->ProcessIdle();  // deletes a tray icon released by a close
    }

    // A file in the program folder, for targets that exist.
    std::string MakeFile(const std::string& name) {
        const wxString path = programDir.Dir().File(wxString::FromUTF8(name));
        // The temporary closes the file at the end of the statement, so the content is on disk
        // before the path is returned.
        wxFFile(path, "w").Write("x");
        return path.utf8_string();
    }

    int64_t AddApp(const std::string& name, const std::string& target, int64_t category = 1,
                   Hotkey hotkey = {}) {
        AppEntry entry;
        entry.name = name;
        entry.target = target;
        entry.category_id = category;
        entry.hotkey = hotkey;
        const Result<int64_t> id = apps.Add(entry);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        // A failed insert is recorded without stopping the test, which goes on with id 0.
        return id.Ok() ? id.Value() : 0;
    }

    int64_t AddCategory(const std::string& name) {
        const Result<int64_t> id = categories.Add(name);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        return id.Ok() ? id.Value() : 0;
    }

    std::string Setting(const std::string& key) { return settings.Get(key, "<none>"); }

    // Members are built in this order and destroyed in reverse: the folder outlives the database,
    // and the database outlives the repositories that use it.
    ScopedAppDirectory programDir;
    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    NoteRepository notes{db.Db()};
    AutomationRepository automations{db.Db()};
    SettingsRepository settings{db.Db()};
    MainFrame* frame = nullptr;
};
