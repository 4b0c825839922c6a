// The notification-area icon: its menu, built anew for each right click, and its left click.
#include <memory>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "main_frame_fixture.h"
#include "ui/main/window_commands.h"

namespace {

// Chooses the item, and lets its command run: the menu runs it once its own call has returned.
void Choose(wxMenu* menu, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(menu);
    menu->ProcessEvent(event);
    // Without this the command would still be queued when Choose returns, and the checks after it
    // would run too early.
    wxTheApp->ProcessPendingEvents();
}

}  // namespace

TEST_F(MainFrameTest, TrayMenuHoldsTheWindowCommandsInOrder) {
    MainFrame& f = Open(true);
    // CreatePopupMenu is called directly, with no popup after which the toolkit would delete the
    // menu, so the test owns it.
    std::unique_ptr<wxMenu> menu(MainFrameProbe::Tray(f)->CreatePopupMenu());
    const wxMenuItemList& items = menu->GetMenuItems();
    struct Item {
        int id;
        wxString label;
    };
    const Item expected[] = {
        {6099, U("显示主窗口")},     {6100, U("打开记事本")}, {6101, U("打开自动化")}, {-1, U("常用应用")},
        {6102, U("暂停全部自动化")}, {wxID_SEPARATOR, ""},    {6104, U("关于")},       {6105, U("退出")}};
    // Stops the test on a mismatch, since the loop below indexes expected once per item and a
    // longer menu would read past its end.
    ASSERT_EQ(items.size(), std::size(expected));
    size_t i = 0;
    for (const wxMenuItem* item : items) {
        const Item& want = expected[i++];
        EXPECT_EQ(item->GetItemLabelText(), want.label);
        // The -1 row is the submenu: its id is not compared, only its kind, which the GetSubMenu
        // call further down relies on.
        if (want.id == -1) {
            ASSERT_TRUE(item->IsSubMenu());
        } else {
            EXPECT_EQ(item->GetId(), want.id) << want.label;
        }
    }
    EXPECT_TRUE(menu->FindItem(6102)->IsCheckable());
    EXPECT_FALSE(menu->IsChecked(6102));

    // Nothing launched yet: the submenu says so, disabled.
    wxMenu* apps = menu->FindItemByPosition(3)->GetSubMenu();
    ASSERT_EQ(apps->GetMenuItemCount(), 1u);
    EXPECT_EQ(apps->FindItemByPosition(0)->GetId(), 6103);
    EXPECT_EQ(apps->FindItemByPosition(0)->GetItemLabelText(), U("暂无常用应用"));
    EXPECT_FALSE(apps->IsEnabled(6103));
}

// Twelve apps get use counts 1 to 12, so the last one made must come first in the menu and the
// four least used must drop out.
TEST_F(MainFrameTest, TrayListsTheEightMostUsedAppsAndLaunchesThem) {
    std::vector<std::string> targets;
    for (int i = 0; i < 12; ++i) {
        targets.push_back(MakeFile("app" + std::to_string(i)));
        const std::string name = i == 11 ? "Tom & Jerry\tCo" : "App " + std::to_string(i);
        const int64_t id = AddApp(name, targets.back());
        db.Exec("UPDATE apps SET use_count = " + std::to_string(i + 1) + " WHERE id = " + std::to_string(id));
    }
    MainFrame& f = Open(true);
    std::unique_ptr<wxMenu> menu(MainFrameProbe::Tray(f)->CreatePopupMenu());
    wxMenu* apps = menu->FindItemByPosition(3)->GetSubMenu();
    ASSERT_EQ(apps->GetMenuItemCount(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // Ids follow the position: 6999 for the first row up to 7006 for the eighth.
        EXPECT_EQ(apps->FindItemByPosition(i)->GetId(), 6999 + static_cast<int>(i));
    }
    // A name's "&" shows as it is, and its tab adds no accelerator.
    EXPECT_EQ(apps->FindItemByPosition(0)->GetItemLabelText(), U("Tom & Jerry Co"));
    EXPECT_EQ(apps->FindItemByPosition(1)->GetItemLabelText(), U("App 10"));

    // 7000 - 6999 = 1, the second row, which is "App 10"; its file is targets[10].
    Choose(apps, 7000);
    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    EXPECT_EQ(fake_platform::ShellRequests()[0].file, targets[10]);
}

TEST_F(MainFrameTest, TrayClicksAndCommandsReachTheWindow) {
    MainFrame& f = Open(true);
    TrayIcon* tray = MainFrameProbe::Tray(f);
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DOWN, tray);
    tray->ProcessEvent(click);
    EXPECT_TRUE(f.IsShown());

    std::unique_ptr<wxMenu> menu(tray->CreatePopupMenu());
    // Hidden first, so that the check below passes only if the command shows the window again.
    f.Hide();
    Choose(menu.get(), 6099);
    EXPECT_TRUE(f.IsShown());
    Choose(menu.get(), 6100);
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Notes);
    Choose(menu.get(), 6101);
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Automation);

    // The weak reference turns null when the window is destroyed, so the wait below can test for
    // that without touching a dead object.
    wxWeakRef<wxWindow> alive(&f);
    frame = nullptr;  // the exit hands the window to the toolkit
    Choose(menu.get(), 6105);
    EXPECT_TRUE(guitest::PumpUntil([&] { return !alive; }));
}

// Works without a main window: each command given only records its name, so the final list shows
// what ran and in what order.
TEST(TrayIcon, MenuRunsTheCommandsItWasGivenAndSkipsEmptyOnes) {
    std::vector<std::string> called;
    WindowCommands commands;
    const auto record = [&called](const char* name) { return [&called, name] { called.push_back(name); }; };
    commands.showMainWindow = record("show");
    commands.openNotes = record("notes");
    commands.togglePaused = record("pause");
    commands.isPaused = [] { return true; };
    commands.exit = record("exit");
    AppEntry app;
    app.name = "Tom & Jerry";
    commands.frequentApps = [app](size_t limit) {
        EXPECT_EQ(limit, 8u);
        return std::vector<AppEntry>{app};
    };
    commands.launch = [&called](const AppEntry& e) { called.push_back("launch " + e.name); };
    TrayIcon tray(commands);
    {
        std::unique_ptr<wxMenu> menu(tray.CreatePopupMenu());
        // The check mark comes from isPaused, which answers true here.
        EXPECT_TRUE(menu->IsChecked(6102));
        // Calling an empty std::function would throw, so the two commands left unset must be
        // skipped and add nothing to the list.
        for (int id : {6099, 6100, 6101, 6102, 6104, 6105}) Choose(menu.get(), id);  // 6101, 6104 empty
        Choose(menu->FindItemByPosition(3)->GetSubMenu(), 6999);
    }
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DOWN, &tray);
    tray.ProcessEvent(click);
    // Six ids leave four entries, then come the launch and the left click's "show". The launch
    // gets the app's name as given, with its plain "&".
    EXPECT_EQ(called, (std::vector<std::string>{"show", "notes", "pause", "exit", "launch Tom & Jerry", "show"}));
    tray.RemoveIcon();
}
