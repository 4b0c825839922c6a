// The main window's construction in both start modes, the start-up warning, closing to the tray,
// the real exit, workspaces, the pin and the window-wide keys.
#include <functional>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include "fake_platform/fake_foreground.h"
#include "main_frame_fixture.h"
#include "platform/error_text.h"
#include "ui/kit/icons.h"
#include "ui/main/main_frame_logic.h"

namespace {

// Sends a key through the window's key hook; true when the hook consumed it.
bool HookKey(MainFrame& f, int key, bool ctrl = false, bool alt = false, bool shift = false) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.SetControlDown(ctrl);
    event.SetAltDown(alt);
    event.SetShiftDown(shift);
    event.SetEventObject(&f);
    f.ProcessWindowEvent(event);
    return !event.GetSkipped();
}

bool FocusIsInside(const wxWindow* ancestor) {
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
        if (w == ancestor) return true;
    }
    return false;
}

}  // namespace

TEST_F(MainFrameTest, FreshStartOpensOnTheDefaults) {
    MainFrame& f = Open();
    EXPECT_TRUE(f.IsShown());
    EXPECT_EQ(f.GetTitle(), U("泽德 - Zendrik"));
    EXPECT_TRUE(f.GetWindowStyleFlag() & wxFRAME_NO_TASKBAR);
    EXPECT_NE(MainFrameProbe::Tray(f), nullptr);
    EXPECT_EQ(MainFrameProbe::TileSize(f), 64);
    EXPECT_TRUE(MainFrameProbe::DoubleClick(f));
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Apps);

    const wxRect area = wxDisplay(&f).GetClientArea();
    EXPECT_EQ(f.GetSize(), wxSize(std::min(f.FromDIP(1000), area.width - f.FromDIP(40)),
                                  std::min(f.FromDIP(660), area.height - f.FromDIP(40))));
    ASSERT_EQ(AppsPanelProbe::CategoryPages(f.AppsWorkspace()).size(), 1u);
    TileCanvas* page = MainFrameProbe::ShownPage(f);
    EXPECT_EQ(page, AppsPanelProbe::CategoryPages(f.AppsWorkspace())[0]);
    EXPECT_EQ(page->TileCount(), 0);
    EXPECT_EQ(page->EmptyText(), U("该分类下还没有应用。"));
    EXPECT_EQ(MainFrameProbe::Status(f), U("未分类 · ") + wxString::Format(U("共 %d 个应用"), 0));
    // Both window hotkeys are registered at start-up.
    EXPECT_EQ(fake_platform::GlobalHotkeys().registered.at(1), std::make_pair(3, 32));
    EXPECT_EQ(fake_platform::GlobalHotkeys().registered.at(2), std::make_pair(3, 78));
}

TEST_F(MainFrameTest, NormalStartRestoresTheLastCategory) {
    const int64_t tools = AddCategory("Tools");
    AddCategory("Games");
    AddApp("Editor", MakeFile("editor.exe"), tools);
    struct Case {
        std::string stored;
        int page;
        int64_t category;
    };
    const Case cases[] = {{std::to_string(tools), 1, tools}, {"999", 0, 1}, {"", 0, 1}};
    for (const Case& c : cases) {
        settings.Set("last_category_id", c.stored);
        MainFrame& f = Open();
        EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), c.page) << c.stored;
        EXPECT_EQ(MainFrameProbe::Tabs(f)->GetSelection(), c.page) << c.stored;
        EXPECT_EQ(MainFrameProbe::Category(f), c.category) << c.stored;
        Close();
        EXPECT_EQ(Setting("last_category_id"), std::to_string(c.category));
    }
}

TEST_F(MainFrameTest, HiddenStartStaysInTheTrayAndKeepsTheStoredGeometry) {
    settings.Set("main_window_x", "60");
    settings.Set("main_window_y", "50");
    settings.Set("main_window_width", "820");
    settings.Set("main_window_height", "560");
    settings.Set("last_workspace", "notes");
    fake_platform::GlobalHotkeys().takenElsewhere.insert({3, 32});

    {
        wxTestingModalHook noBoxes;  // a hidden start never shows its warnings: any box fails
        Open(true);
        ASSERT_TRUE(guitest::PumpQueued(*frame));  // where a shown start queues its warnings
        noBoxes.CheckUnmetExpectations();
    }
    MainFrame& f = *frame;
    EXPECT_FALSE(f.IsShown());
    EXPECT_EQ(MainFrameProbe::Status(f), U("程序已在系统托盘运行"));
    EXPECT_FALSE(MainFrameProbe::StartupMessage(f).empty());
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Notes);
    EXPECT_EQ(fake_platform::GlobalHotkeys().registered.count(2), 1u);

    // Ending without ever showing the window leaves the stored rectangle alone.
    Close();
    EXPECT_EQ(Setting("main_window_x"), "60");
    EXPECT_EQ(Setting("main_window_width"), "820");
    EXPECT_EQ(Setting("last_workspace"), "notes");

    // The first show applies it.
    MainFrame& again = Open(true);
    again.ShowMainWindow();
    EXPECT_TRUE(again.IsShown());
    EXPECT_EQ(again.GetSize(), wxSize(820, 560));
}

// A rectangle saved on a larger desktop (or at another scale) comes back inside the work area of
// its display, title bar and all.
TEST_F(MainFrameTest, AStoredRectangleLargerThanTheWorkAreaOpensInsideIt) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    settings.Set("main_window_x", std::to_string(area.x - 10));
    settings.Set("main_window_y", std::to_string(area.y - 80));
    settings.Set("main_window_width", std::to_string(area.width + 600));
    settings.Set("main_window_height", std::to_string(area.height + 400));
    MainFrame& f = Open();
    EXPECT_TRUE(area.Contains(f.GetRect()))
        << "at " << f.GetRect().x << "," << f.GetRect().y << " " << f.GetRect().width << "x" << f.GetRect().height;
}

TEST_F(MainFrameTest, NormalStartWarnsOnceAboutHotkeysThatFailed) {
    fake_platform::GlobalHotkeys().takenElsewhere.insert({3, 32});
    AddApp("First", MakeFile("first.exe"), 1, Hotkey{3, 'A'});
    AddApp("Tom & Jerry", MakeFile("second.exe"), 1, Hotkey{3, 'A'});
    AddApp("Bare letter", MakeFile("third.exe"), 1, Hotkey{0, 'B'});
    appdlg::SeenBox seen;
    wxTEST_DIALOG(
        {
            Open();
            // The box opens once the constructor has returned (slow builds take a while).
            guitest::PumpUntil([&] { return !seen.caption.empty(); });
        },
        appdlg::ExpectBox(wxID_OK, wxString(), wxString(), &seen));
    EXPECT_EQ(seen.message,
              HotkeyFailureList({U("主窗口"), U("Tom & Jerry"), U("Bare letter")}) + HotkeyFailureFooter());
    EXPECT_EQ(seen.caption, U("快捷键"));
    EXPECT_TRUE(seen.style & wxICON_WARNING);
    EXPECT_EQ(fake_platform::GlobalHotkeys().registered.count(1), 0u);
}

TEST_F(MainFrameTest, CloseHidesToTheTrayAndSavesTheState) {
    const int64_t tools = AddCategory("Tools");
    MainFrame& f = Open();
    f.SetSize(wxSize(900, 600));
    MainFrameProbe::SelectTab(f, 1);
    EXPECT_FALSE(f.Close());  // refused: the window only hides
    EXPECT_FALSE(f.IsShown());
    EXPECT_FALSE(f.IsBeingDeleted());
    EXPECT_NE(MainFrameProbe::Tray(f), nullptr);
    EXPECT_EQ(Setting("main_window_width"), "900");
    EXPECT_EQ(Setting("main_window_height"), "600");
    EXPECT_EQ(Setting("last_workspace"), "apps");
    EXPECT_EQ(Setting("last_category_id"), std::to_string(tools));
    EXPECT_EQ(fake_platform::GlobalHotkeys().registered.size(), 2u);  // hotkeys stay
}

// Without a notification area nothing would bring a hidden window back but its hotkey: the
// window keeps its taskbar entry, closing minimises it and the hidden start shows it minimised.
TEST_F(MainFrameTest, WithoutANotificationAreaTheWindowIsMinimisedInsteadOfHidden) {
    fake_platform::NotificationAreaAvailable() = false;
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden start" : "normal start");
        MainFrame& f = Open(hidden);
        EXPECT_FALSE(f.HasFlag(wxFRAME_NO_TASKBAR));
        if (!hidden) {
            EXPECT_FALSE(f.Close());
        }
        EXPECT_TRUE(f.IsShown());
        EXPECT_FALSE(f.IsBeingDeleted());
#ifdef __WINDOWS__
        EXPECT_TRUE(guitest::PumpUntil([&] { return f.IsIconized(); }));
#endif  // without a window manager Xvfb has nothing that minimises
        f.ShowMainWindow();
        EXPECT_TRUE(guitest::PumpUntil([&] { return !f.IsIconized(); }));
        Close();
    }
    fake_platform::NotificationAreaAvailable() = true;
    EXPECT_TRUE(Open().HasFlag(wxFRAME_NO_TASKBAR));
}

TEST_F(MainFrameTest, TheWindowGetsItsIconsOnceItHasPaintedOrAtOnceWhenStartedMinimised) {
    const size_t sizes = BuildAppIconBundle().GetIconCount();
    ASSERT_GT(sizes, 0u);
    MainFrame& shown = Open();
    EXPECT_TRUE(guitest::PumpUntil([&] { return shown.GetIcons().GetIconCount() == sizes; }));
    Close();

    MainFrame& tray = Open(true);
    ASSERT_TRUE(guitest::PumpQueued(tray));
    EXPECT_TRUE(tray.GetIcons().IsEmpty());  // nothing has shown the window yet
    tray.ShowMainWindow();
    EXPECT_TRUE(guitest::PumpUntil([&] { return tray.GetIcons().GetIconCount() == sizes; }));
    Close();

    fake_platform::NotificationAreaAvailable() = false;
    EXPECT_EQ(Open(true).GetIcons().GetIconCount(), sizes);
    fake_platform::NotificationAreaAvailable() = true;
}

TEST_F(MainFrameTest, ClosingWhileMinimisedKeepsTheStoredRectangle) {
    MainFrame& f = Open();
    f.Iconize(true);
    if (!guitest::PumpUntil([&] { return f.IsIconized(); }, 5000)) {
        GTEST_SKIP() << "no window manager here to minimise the window";
    }
    settings.Set("main_window_width", "777");
    f.Close();
    EXPECT_EQ(Setting("main_window_width"), "777");
    EXPECT_EQ(Setting("last_workspace"), "apps");
}

// While a modal dialog of the program is open, every way of showing the window brings the dialog
// to the front instead and changes nothing behind it: a hidden window stays hidden (its about box
// has no parent) and the workspace stays as it was.
TEST_F(MainFrameTest, EveryWayOfShowingTheWindowBringsAnOpenDialogForwardInstead) {
    MainFrame& f = Open(true);
    struct Way {
        const char* name;
        std::function<void()> show;
    };
    const Way ways[] = {
        {"tray icon click",
         [&] {
             wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DOWN, MainFrameProbe::Tray(f));
             MainFrameProbe::Tray(f)->ProcessEvent(click);
         }},
        {"show command (tray menu, second start, automation)", [&] { f.Commands().showMainWindow(); }},
        {"open notes", [&] { f.Commands().openNotes(); }},
        {"open automation", [&] { f.Commands().openAutomation(); }},
        {"main-window hotkey", [] { fake_platform::PressGlobalHotkey(1); }},
        {"notes hotkey", [] { fake_platform::PressGlobalHotkey(2); }},
    };
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "window shown" : "window hidden");
        if (shown) f.ShowMainWindow();
        wxDialog dialog(shown ? &f : nullptr, wxID_ANY, "dialog");
        const auto dialogHandle = reinterpret_cast<uint64_t>(dialog.GetHandle());
        appdlg::RunModal(dialog, [&] {
            for (const Way& way : ways) {
                fake_platform::ForegroundRequests().clear();
                way.show();
                EXPECT_EQ(f.IsShown(), shown) << way.name;
                EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Apps) << way.name;
                EXPECT_EQ(fake_platform::ForegroundRequests(), std::vector<uint64_t>{dialogHandle}) << way.name;
            }
        });
    }
    // With the dialog gone they show the window again.
    f.Hide();
    f.Commands().openNotes();
    EXPECT_TRUE(f.IsShown());
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Notes);
}

TEST_F(MainFrameTest, ExitClosesForGoodAndReleasesTheHotkeys) {
    MainFrame& f = Open();
    wxWeakRef<wxWindow> alive(&f);
    frame = nullptr;  // the toolkit deletes it from here on
    f.ExitApp();
    EXPECT_TRUE(guitest::PumpUntil([&] { return !alive; }));
    EXPECT_TRUE(fake_platform::GlobalHotkeys().registered.empty());
    EXPECT_EQ(Setting("last_workspace"), "apps");
}

TEST_F(MainFrameTest, TheShutDownHandlerComesAfterAllThatShowsAndBeforeTheAppsPageIsFreed) {
    AddApp("Editor", MakeFile("editor.exe"), 1, Hotkey{3, 'E'});
    MainFrame& f = Open();
    ASSERT_FALSE(fake_platform::GlobalHotkeys().registered.empty());
    wxWeakRef<wxWindow> appsPage(&f.AppsWorkspace());
    int calls = 0;
    bool appsPageAlive = false;
    bool hotkeysReleased = false;
    std::string savedWorkspace;
    f.SetOnShutDown([&] {
        ++calls;
        appsPageAlive = appsPage.get() != nullptr;
        hotkeysReleased = fake_platform::GlobalHotkeys().registered.empty();
        savedWorkspace = Setting("last_workspace");
    });
    Close();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(appsPageAlive);
    EXPECT_TRUE(hotkeysReleased);
    EXPECT_EQ(savedWorkspace, "apps");
    EXPECT_FALSE(appsPage);  // a handler that returns leaves the usual destruction to go on
}

TEST_F(MainFrameTest, KeysAndTheExitGoToTheWorkspacesRows) {
    MainFrame& f = Open();
    int offered = 0;
    MainFrameProbe::Row(f, MainFrame::Notes).handleKey = [&](wxKeyEvent& event) {
        ++offered;
        return event.GetKeyCode() == 'S';
    };
    int asked = 0;
    bool stay = true;
    MainFrameProbe::Row(f, MainFrame::Notes).confirmLeave = [&] {
        ++asked;
        return !stay;
    };
    MainFrameProbe::Row(f, MainFrame::Automation).confirmLeave = [] {
        ADD_FAILURE() << "asked without a page";
        return true;
    };

    EXPECT_FALSE(HookKey(f, 'S', true));  // only the current workspace is offered keys
    EXPECT_EQ(offered, 0);
    f.SwitchWorkspace(MainFrame::Notes, false);
    EXPECT_TRUE(HookKey(f, 'S', true));
    EXPECT_FALSE(HookKey(f, 'F', true));  // not the apps page's Ctrl+F here
    EXPECT_EQ(offered, 2);

    // A page that keeps the program running brings its workspace back into view.
    f.SwitchWorkspace(MainFrame::Apps, false);
    f.Hide();
    f.ExitApp();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(f.IsBeingDeleted());
    EXPECT_TRUE(f.IsShown());
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Notes);

    stay = false;
    wxWeakRef<wxWindow> alive(&f);
    frame = nullptr;  // the toolkit deletes it from here on
    f.ExitApp();
    EXPECT_TRUE(guitest::PumpUntil([&] { return !alive; }));
    EXPECT_EQ(asked, 2);
}

// At the smallest size of each workspace every sidebar button shows whole: the navigation area
// scrolls no workspace button away.
TEST_F(MainFrameTest, AtTheMinimumSizeEverySidebarButtonShowsWhole) {
    MainFrame& f = Open();
    for (const MainFrame::WorkspacePage page : {MainFrame::Apps, MainFrame::Notes, MainFrame::Automation}) {
        SCOPED_TRACE(page);
        f.SwitchWorkspace(page, true);
        f.SetSize(f.GetMinSize());
        ASSERT_TRUE(guitest::PumpUntil([&] { return f.GetSize() == f.GetMinSize(); }));
        f.Layout();
        for (const MainFrame::WorkspacePage row : {MainFrame::Apps, MainFrame::Notes, MainFrame::Automation}) {
            const wxWindow* button = MainFrameProbe::Row(f, row).button;
            const wxWindow* area = button->GetParent();
            EXPECT_GE(button->GetPosition().y, 0) << row;
            EXPECT_LE(button->GetRect().GetBottom(), area->GetClientSize().y - 1) << row;
        }
        const wxWindow* settingsButton = MainFrameProbe::SettingsButton(f);
        EXPECT_LE(settingsButton->GetRect().GetBottom(), settingsButton->GetParent()->GetClientSize().y - 1);
    }
}

TEST_F(MainFrameTest, WorkspacesFollowTheirMinimumSizes) {
    MainFrame& f = Open();
    f.SetSize(wxSize(500, 390));
    f.SwitchWorkspace(MainFrame::Notes, true);
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Notes);
    // The minimum height is the workspace's, or more where the sidebar needs it (below).
    EXPECT_EQ(f.GetMinSize().x, f.FromDIP(700));
    EXPECT_GE(f.GetMinSize().y, f.FromDIP(400));
    EXPECT_GE(f.GetSize().x, f.FromDIP(700));
    wxSimplebook* book = MainFrameProbe::WorkspaceBook(f);
    EXPECT_EQ(book->GetPageText(book->GetSelection()), "notes");

    f.SwitchWorkspace(MainFrame::Automation, false);
    EXPECT_EQ(book->GetPageText(book->GetSelection()), "automation");
    EXPECT_EQ(f.GetMinSize(), f.FromDIP(wxSize(820, 520)));
    f.SwitchWorkspace(MainFrame::Apps, false);
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(f.GetMinSize().x, f.FromDIP(480));
    EXPECT_GE(f.GetMinSize().y, f.FromDIP(380));
    EXPECT_EQ(book->GetPageCount(), 3u);  // the pages are kept
    Close();
    EXPECT_EQ(Setting("last_workspace"), "apps");

    struct Case {
        const char* stored;
        MainFrame::WorkspacePage page;
    };
    const Case cases[] = {{"notes", MainFrame::Notes},
                          {"automation", MainFrame::Automation},
                          {"Notes", MainFrame::Apps},
                          {"", MainFrame::Apps}};
    for (const Case& c : cases) {
        settings.Set("last_workspace", c.stored);
        EXPECT_EQ(MainFrameProbe::Page(Open()), c.page) << c.stored;
        Close();
    }
}

TEST_F(MainFrameTest, PinKeepsTheWindowOnTopUntilClickedAgain) {
    MainFrame& f = Open();
    MainFrameProbe::ClickPin(f);
    EXPECT_TRUE(f.GetWindowStyleFlag() & wxSTAY_ON_TOP);
    EXPECT_EQ(MainFrameProbe::PinButton(f)->GetToolTipText(), U("取消主窗口置顶"));
    MainFrameProbe::ClickPin(f);
    EXPECT_FALSE(f.GetWindowStyleFlag() & wxSTAY_ON_TOP);
    EXPECT_EQ(MainFrameProbe::PinButton(f)->GetToolTipText(), U("让主窗口始终显示在最上层"));
}

TEST_F(MainFrameTest, KeyHookServesTheSearchField) {
    AddApp("Alpha", MakeFile("alpha.exe"));
    AddApp("Beta", MakeFile("beta.exe"));
    MainFrame& f = Open();
    wxSearchCtrl* search = MainFrameProbe::Search(f);

    EXPECT_TRUE(HookKey(f, 'F', true));
    EXPECT_TRUE(HookKey(f, 'f', true, false, true));
    EXPECT_FALSE(HookKey(f, 'F', true, true));  // Ctrl+Alt+F is passed on
    EXPECT_FALSE(HookKey(f, 'F'));

    search->SetValue("alp");
    EXPECT_TRUE(MainFrameProbe::Searching(f));
    EXPECT_TRUE(HookKey(f, WXK_ESCAPE));
    EXPECT_EQ(search->GetValue(), "");
    EXPECT_FALSE(MainFrameProbe::Searching(f));
    EXPECT_FALSE(HookKey(f, WXK_ESCAPE, true));

    // Down moves from the search field to the top-left tile, and only from there.
    f.Raise();
    search->SetFocus();
    if (!guitest::PumpUntil([&] { return FocusIsInside(search); }, 5000)) {
        GTEST_SKIP() << "the window did not get the keyboard focus";
    }
    EXPECT_TRUE(HookKey(f, WXK_DOWN));
    TileCanvas* page = MainFrameProbe::ShownPage(f);
    ASSERT_EQ(page->TileCount(), 2);
    EXPECT_TRUE(guitest::PumpUntil([&] { return wxWindow::FindFocus() == page; }));
    EXPECT_EQ(page->FocusedTile(), 0);
    EXPECT_FALSE(HookKey(f, WXK_DOWN));  // on the tiles, Down belongs to the page
}

TEST_F(MainFrameTest, TrayNotificationsBecomeBalloons) {
    MainFrame& f = Open(true);
    std::vector<Status> answers;
    const auto answer = [&](Status s) { answers.push_back(std::move(s)); };
    f.ShowTrayNotification("自动化执行失败", "Tom & Jerry", answer);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]);
    ASSERT_EQ(fake_platform::Balloons().size(), 1u);
    const fake_platform::Balloon& b = fake_platform::Balloons()[0];
    EXPECT_EQ(b.title, "自动化执行失败");
    EXPECT_EQ(b.text, "Tom & Jerry");
    EXPECT_EQ(b.timeoutMs, 5000);
    EXPECT_EQ(b.trayIcon, reinterpret_cast<uintptr_t>(static_cast<wxTaskBarIcon*>(MainFrameProbe::Tray(f))));

    // One the system shows nowhere is a failure in the program's words, with the system's reason.
    fake_platform::BalloonResult() = platform::kErrorNoNotificationService;
    f.ShowTrayNotification("自动化通知", "m", answer);
    fake_platform::BalloonResult() = 0;
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].ErrorText().rfind("显示通知失败：", 0), 0u) << answers[1].ErrorText();
}
