// Adding, editing, pinning and deleting apps from the main window, with the hotkeys kept in step.
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "core/hotkey_manager.h"
#include "kit_fixture.h"
#include "main_editing_fixture.h"
#include "core/wx_text.h"
#include "fake_platform/fake_file_manager.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/main/app_batch_dialog.h"

using edit::Box;
using edit::Drive;
using edit::ModalScript;
using edit::SeenBox;

namespace {

// The tests drive a MainFrame over stored apps and then compare the stored entries, the hotkeys
// registered with the fake platform and what the window shows. A step that opens a dialog first
// builds a ModalScript with its answers, in the order the dialogs appear, and keeps it in a block
// around the command. The two combinations here share a modifier value and differ in the key, so a
// test can hold one and move to the other.
constexpr Hotkey kCtrlK{2, 'K'};
constexpr Hotkey kCtrlJ{2, 'J'};

// True only when the app's own id is registered with exactly this modifier and key pair. The same
// combination under another app's id, or another combination under this id, gives false.
bool Registered(int64_t appId, const Hotkey& hotkey) {
    const auto& registered = fake_platform::GlobalHotkeys().registered;
    const auto found = registered.find(static_cast<int>(kAppHotkeyIdBase + appId));
    return found != registered.end() && found->second == std::make_pair(hotkey.modifiers, hotkey.key);
}

// Ignores the combination, which is what a check for removal needs: Registered would also be false
// if some other hotkey had been left under the id.
bool AnyRegistered(int64_t appId) {
    return fake_platform::GlobalHotkeys().registered.count(static_cast<int>(kAppHotkeyIdBase + appId)) != 0;
}

// Fills the app dialog and presses OK.
std::function<void(AppDialog&)> Fill(wxString target, wxString name, Hotkey hotkey = {}) {
    // The values are captured by copy because the returned function runs after this call has
    // ended, when the dialog is open.
    return [=](AppDialog& dlg) {
        appdlg::Child<wxTextCtrl>(&dlg, "targetText")->SetValue(target);
        appdlg::Child<wxTextCtrl>(&dlg, "nameText")->SetValue(name);
        appdlg::Child<HotkeyCtrl>(&dlg, "hotkeyField")->SetHotkey(hotkey);
        appdlg::Click(dlg.FindWindow(wxID_OK));
    };
}

}  // namespace

// An empty result means the entry is accepted. excludeId names the app being edited, so its own
// target and its own hotkey do not count as taken; 0 stands for a new app.
TEST_F(EditTest, ValidateAppRefusesInTheOrderOfItsChecks) {
    // tool.exe belongs to a listed app, while other.exe exists but belongs to none, so a case
    // using it gets past the checks of the target.
    const std::string tool = MakeFile("tool.exe"), other = MakeFile("other.exe");
    const int64_t toolId = AddApp("Tool", tool, 1, kCtrlK);
    MainFrame& f = Open();
    const std::string upper = U(tool).Upper().utf8_string();
    // Looks the file up by its upper-case path. Where case matters that path names no file, and
    // the last check of the test would meet a missing target instead of a duplicate.
    const bool caseFolds = wxFileExists(U(upper));  // Windows paths only

    struct Case {
        const char* what;
        std::string name, target;
        int64_t category;
        Hotkey hotkey;
        int64_t excludeId;
        // Empty text expects acceptance; null expects the text the hotkey manager gives for the
        // conflict.
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"no name", "", other, 1, {}, 0, "请输入应用名称。"},
        {"no target", "X", "", 1, {}, 0, "请选择目标文件或文件夹。"},
        {"missing target", "X", tool + ".gone", 1, {}, 0, "目标文件或文件夹不存在。"},
        {"unknown category", "X", other, 99, {}, 0, "请选择有效的分类。"},
        {"listed target", "X", tool, 1, {}, 0, "该应用已经添加过了。"},
        {"own target while editing", "X", tool, 1, {}, toolId, ""},
        {"hotkey of another app", "X", other, 1, kCtrlK, 0, nullptr},
        {"own hotkey while editing", "X", tool, 1, kCtrlK, toolId, ""},
        {"acceptable", "X", other, 1, kCtrlJ, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppEntry e;
        e.name = c.name;
        e.target = c.target;
        e.category_id = c.category;
        e.hotkey = c.hotkey;
        const wxString result = AppsPanelProbe::ValidateApp(f.AppsWorkspace(), e, c.excludeId);
        if (c.expected) EXPECT_EQ(result, U(c.expected));
        else EXPECT_EQ(result, f.Hotkeys().CheckAppHotkey(c.hotkey, 0)) << "the conflict text";
    }
    // Guards the null case above: if the manager reported no conflict, both sides there would be
    // empty and the comparison would pass without proving a refusal.
    EXPECT_FALSE(f.Hotkeys().CheckAppHotkey(kCtrlK, 0).empty());
    if (caseFolds) {
        // The same file spelled in upper case must still be found as already listed.
        AppEntry e;
        e.name = "X";
        e.target = upper;
        EXPECT_EQ(AppsPanelProbe::ValidateApp(f.AppsWorkspace(), e, 0), U("该应用已经添加过了。"));
    }
}

TEST_F(EditTest, AddAppStoresTheEntryInTheShownCategoryAndRegistersItsHotkey) {
    const int64_t tools = AddCategory("Tools");
    // Written before Open, because the window takes the category it shows from this setting. The
    // dialog script picks no category, so the new entry must get it from the window.
    settings.Set("last_category_id", std::to_string(tools));
    const std::string target = MakeFile("tool.exe");
    MainFrame& f = Open();
    {
        ModalScript script({Drive<AppDialog>(Fill(U(target), U("My Tool"), kCtrlK))});
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6399);
    }
    const std::vector<AppEntry> stored = Stored();
    // Stops the test here if the count is wrong, since the lines below index the first entry.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "My Tool");
    EXPECT_EQ(stored[0].category_id, tools);
    EXPECT_EQ(stored[0].hotkey, kCtrlK);
    EXPECT_TRUE(Registered(stored[0].id, kCtrlK));
    EXPECT_EQ(MainFrameProbe::Category(f), tools);
    EXPECT_EQ(MainFrameProbe::ShownTiles(f).size(), 1u) << "reloaded";
}

TEST_F(EditTest, AddAppWithAHotkeyHeldElsewhereKeepsTheAppWithoutIt) {
    const std::string target = MakeFile("tool.exe");
    MainFrame& f = Open();
    // The combination is held outside the application, so the dialog still accepts it and the
    // failure appears only when registration is tried, after OK.
    fake_platform::GlobalHotkeys().takenElsewhere.insert({kCtrlK.modifiers, kCtrlK.key});
    SeenBox seen;
    {
        ModalScript script({Drive<AppDialog>(Fill(U(target), U("Tool"), kCtrlK)), Box(wxID_OK, &seen)});
        AppsPanelProbe::AddApp(f.AppsWorkspace());
    }
    EXPECT_EQ(seen.message, U("快捷键注册失败，可能已被其他程序占用。应用已保存，但没有快捷键。"));
    EXPECT_EQ(seen.caption, U("快捷键"));
    EXPECT_TRUE(seen.style & wxICON_WARNING);
    const std::vector<AppEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // The refused combination is cleared from the stored entry too, so the store does not claim a
    // hotkey that is not registered.
    EXPECT_EQ(stored[0].hotkey, Hotkey{});
    EXPECT_FALSE(AnyRegistered(stored[0].id));
}

// The three edits build on each other: the first must leave name and hotkey alone, the second
// changes only the name, and the third changes only the hotkey.
TEST_F(EditTest, EditAppSavesAndMovesTheHotkeyOrKeepsTheOldOneWhenRefused) {
    const std::string target = MakeFile("tool.exe");
    const int64_t id = AddApp("Tool", target, 1, kCtrlK);
    MainFrame& f = Open();
    ASSERT_TRUE(Registered(id, kCtrlK));
    auto& hotkeys = fake_platform::GlobalHotkeys();

    // Refused: nothing is saved and the old combination still works.
    hotkeys.takenElsewhere.insert({kCtrlJ.modifiers, kCtrlJ.key});
    SeenBox seen;
    {
        ModalScript script({Drive<AppDialog>(Fill(U(target), U("Renamed"), kCtrlJ)), Box(wxID_OK, &seen)});
        AppsPanelProbe::EditApp(f.AppsWorkspace(), StoredApp(id));
    }
    EXPECT_EQ(seen.message, U("快捷键注册失败，可能已被其他程序占用。请换一个组合键。"));
    // The dialog asked for a new name as well, so the old name shows that the whole edit was
    // dropped and not just its hotkey.
    EXPECT_EQ(StoredApp(id).name, "Tool");
    EXPECT_TRUE(Registered(id, kCtrlK));

    // Untouched hotkey: the hotkey manager is not asked.
    const int calls = hotkeys.registerCalls + hotkeys.unregisterCalls;
    {
        ModalScript script({Drive<AppDialog>(Fill(U(target), U("Renamed"), kCtrlK))});
        // The entry is read from the store again for each edit, so it holds what the edit before
        // left there.
        AppsPanelProbe::EditApp(f.AppsWorkspace(), StoredApp(id));
    }
    EXPECT_EQ(StoredApp(id).name, "Renamed");
    // Both counters are summed, so releasing the hotkey and registering it again would be noticed
    // even though the final registration looked the same.
    EXPECT_EQ(hotkeys.registerCalls + hotkeys.unregisterCalls, calls);

    // A free combination replaces the old one.
    hotkeys.takenElsewhere.clear();
    {
        ModalScript script({Drive<AppDialog>(Fill(U(target), U("Renamed"), kCtrlJ))});
        // Goes through the tile command this time, which covers the path from the menu id to the
        // same edit.
        AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6200, StoredApp(id));
    }
    EXPECT_EQ(StoredApp(id).hotkey, kCtrlJ);
    EXPECT_TRUE(Registered(id, kCtrlJ));
}

TEST_F(EditTest, TileMenuOffersThePinToggleByStateAndRunsItsCommands) {
    const std::string file = MakeFile("tool.exe");
    const int64_t id = AddApp("Tool", file);
    MainFrame& f = Open();
    for (const bool pinned : {false, true}) {
        AppEntry e = StoredApp(id);
        // Changed on the copy only; the menu has to follow the entry it is given, not the stored
        // state.
        e.pinned = pinned;
        const std::unique_ptr<wxMenu> menu = AppsPanelProbe::TileMenu(f.AppsWorkspace(), e);
        std::vector<int> ids;
        for (const wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->GetId());
        // The ids and their order are the same in both states; only the label of 6201 differs.
        EXPECT_EQ(ids, (std::vector<int>{6199, 6200, 6201, 6202, wxID_SEPARATOR, 6203}));
        EXPECT_EQ(menu->GetLabelText(6201), U(pinned ? "取消置顶" : "置顶显示"));
    }

    AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6201, StoredApp(id));
    EXPECT_TRUE(StoredApp(id).pinned);
    // The entry is read again so that it carries the pin just stored. With the earlier copy the
    // command would see an unpinned app.
    AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6201, StoredApp(id));
    EXPECT_FALSE(StoredApp(id).pinned);

    // The containing folder: of a file its folder, of a folder target the folder itself.
    auto& opened = fake_platform::FileManager();
    // Clears what was recorded before, so the comparison below sees just the two folders opened
    // here.
    opened.Reset();
    AppEntry folderApp;
    // The target ends with a separator, yet the folder is expected without one. This entry is
    // never stored; the command gets by with its target.
    folderApp.target = (programDir.Dir().Path() + wxFileName::GetPathSeparator()).utf8_string();
    AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6202, StoredApp(id));
    AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6202, folderApp);
    const std::string folder = programDir.Dir().Path().utf8_string();
    EXPECT_EQ(opened.opened, (std::vector<std::string>{folder, folder}));
}

// Closes every popup menu with Escape, pressed by the system's input simulator, as long as one
// is open (a key pressed before the menu holds the keyboard would go to the window).
class MenuCloser : public wxEventFilter {
public:
    MenuCloser() {
        // A filter sees events before their handlers do, whichever window they are sent to, so the
        // flag follows a menu opened from any control.
        wxEvtHandler::AddFilter(this);
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (open) wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        // Repeats every 100 ms, so an Escape that had no effect is followed by another while the
        // menu stays open.
        timer.Start(100);
    }
    // The filter must be taken out before the object is gone, as wxWidgets keeps only a pointer to
    // it.
    ~MenuCloser() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN) open = true;
        if (event.GetEventType() == wxEVT_MENU_CLOSE) open = false;
        // Lets the event go on to its normal handlers; the filter only watches.
        return Event_Skip;
    }

private:
    wxTimer timer;
    bool open = false;
};

// A popup menu holds the pointer, so the control it was opened from never sees the pointer
// leave: each control that opens a menu looks as it did before the hover once the menu is gone.
TEST_F(EditTest, AControlThatOpenedAMenuLosesItsHoverLookWhenTheMenuCloses) {
    const int64_t id = AddApp("Tool", MakeFile("tool.exe"));
    MainFrame& f = Open();
    // The tile must be loaded before the table below is built, because the table reads the
    // rectangle of tile 0.
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen() && MainFrameProbe::ShownTiles(f).size() == 1; }));
    AppsPanel& panel = f.AppsWorkspace();
    const auto same = [](const wxImage& a, const wxImage& b) {
        // Three bytes per pixel, so a 10 by 10 image compares 300 bytes. The size is compared
        // first, which keeps the read of b within its data.
        return a.GetSize() == b.GetSize() && std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    const struct {
        const char* name;
        wxWindow* control;
        std::function<void()> openMenu;
        int y;  // the line probed for a hover; -1 the middle
    } cases[] = {
        {"tile page", MainFrameProbe::ShownPage(f), [&] { panel.Editor().ShowTileMenu(StoredApp(id)); },
         MainFrameProbe::ShownPage(f)->TileRect(0).GetY() + MainFrameProbe::ShownPage(f)->TileRect(0).height / 2},
        {"category tabs", MainFrameProbe::Tabs(f), [&] { panel.Editor().ShowCategoryMenu(MainFrameProbe::Tabs(f)); },
         -1},
        {"menu button", MainFrameProbe::MenuButton(f),
         [&] { panel.Editor().ShowAppMenu(MainFrameProbe::MenuButton(f)); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before any pointer event is sent, so it shows the control without a hover and
        // serves as the look to return to.
        const wxImage rest = guitest::CaptureClient(c.control);
        // The first point along the middle that changes the look (the tab bar hovers a tab or "+").
        bool hovered = false;
        const wxSize size = c.control->GetClientSize();
        // A control 40 pixels high is probed at 20. The tile page gives its own line, because the
        // middle of the page can lie below its single tile.
        const int y = c.y < 0 ? size.y / 2 : c.y;
        // Probes x = 4, 10, 16 and so on, and stops at the first change, which leaves the control
        // hovered when its menu opens.
        for (int x = 4; x < size.x && !hovered; x += 6) {
            kittest::SendMouse(c.control, wxEVT_ENTER_WINDOW, {x, y});
            kittest::SendMouse(c.control, wxEVT_MOTION, {x, y});
            hovered = !same(guitest::CaptureClient(c.control), rest);
        }
        // Without a hover the final comparison would hold from the start and prove nothing.
        ASSERT_TRUE(hovered) << "no hover look to lose";
        {
            // Must exist before the menu opens: showing a popup does not return until the menu is
            // closed, so nothing after that call could close it.
            MenuCloser closer;
            c.openMenu();
        }
        // Waits instead of comparing once, since the repaint can come after the menu has closed.
        EXPECT_TRUE(guitest::PumpUntil([&] { return same(guitest::CaptureClient(c.control), rest); }));
    }
}

TEST_F(EditTest, DeleteAppAsksFirstAndDropsItsHotkey) {
    // An ampersand marks a shortcut letter in wxWidgets labels, so this name shows whether the
    // question prints it unchanged.
    const int64_t id = AddApp("Tool & Co", MakeFile("tool.exe"), 1, kCtrlK);
    MainFrame& f = Open();
    SeenBox seen;
    {
        ModalScript script({Box(wxID_NO, &seen)});
        AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6203, StoredApp(id));
    }
    EXPECT_EQ(seen.message, U("确定要删除「Tool & Co」吗？"));
    EXPECT_EQ(seen.caption, U("删除应用"));
    // With this style No is the default button, so a stray Enter does not delete.
    EXPECT_TRUE(seen.style & wxNO_DEFAULT);
    EXPECT_EQ(Stored().size(), 1u);
    {
        ModalScript script({Box(wxID_YES)});
        AppsPanelProbe::TileCommand(f.AppsWorkspace(), 6203, StoredApp(id));
    }
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(AnyRegistered(id));
    EXPECT_TRUE(MainFrameProbe::ShownTiles(f).empty());
}

TEST_F(EditTest, AppMenuItemsAndTheBatchDialogReloadOnlyAfterChanges) {
    AddApp("Tool", MakeFile("tool.exe"));
    const int64_t gone = AddApp("Gone", MakeFile("gone.exe"), 1, kCtrlK);
    MainFrame& f = Open();
    const std::unique_ptr<wxMenu> menu = AppsPanelProbe::AppMenu(f.AppsWorkspace());
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu->GetMenuItems()) labels.push_back(item->GetItemLabelText());
    EXPECT_EQ(labels, (std::vector<wxString>{U("添加应用..."), U("从开始菜单导入..."), U("批量管理应用...")}));

    // Kept as evidence: the status text has to stay the same when the dialog changed nothing.
    const wxString status = MainFrameProbe::Status(f);
    {
        // Answers whichever dialog comes up with Cancel, without looking inside it.
        ModalScript script({[](wxDialog*) { return static_cast<int>(wxID_CANCEL); }});
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6401);
    }
    EXPECT_EQ(MainFrameProbe::Status(f), status);

    // Deleting one app in the dialog: the pages follow and its hotkey goes.
    ASSERT_TRUE(Registered(gone, kCtrlK));
    {
        ModalScript script({Drive<AppBatchDialog>([](AppBatchDialog& dlg) {
                                auto* list = appdlg::Child<wxCheckListBox>(&dlg, "listBox");
                                ASSERT_NE(list, nullptr);
                                // Finds the row by its text, so the test does not depend on the
                                // order of the list.
                                for (unsigned i = 0; i < list->GetCount(); ++i)
                                    if (list->GetString(i).Contains("Gone")) list->Check(i);
                                // Checking a row in code sends no event, so the one a click would
                                // have caused is sent by hand for the dialog to notice the
                                // selection.
                                wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list->GetId());
                                list->ProcessWindowEvent(toggled);
                                // Leads to a confirmation, which the second answer of the script
                                // accepts.
                                appdlg::Click(dlg.FindWindow("deleteButton"));
                            }),
                            Box(wxID_YES)});
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6401);
    }
    EXPECT_EQ(StoredNames(1), (std::vector<std::string>{"Tool"}));
    EXPECT_FALSE(AnyRegistered(gone));
    EXPECT_EQ(MainFrameProbe::ShownTiles(f).size(), 1u);
    EXPECT_EQ(MainFrameProbe::Status(f), U("应用批量操作已完成。"));
}
