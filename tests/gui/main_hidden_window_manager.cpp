// HiddenWindowManager against pretend windows of other programs.
#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/taskbar.h>

#include "core/wx_text.h"
#include "fake_platform/fake_other_windows.h"
#include "gui_test.h"
#include "ui/main/hidden_window_manager.h"

namespace {

using fake_platform::FakeWindow;
using platform::WindowShowMode;

// Checks how windows of other programs are hidden behind tray icons and brought back, using a fake
// table of windows that also records the hide and show calls. Each test starts with window 101 and
// adds what else it needs; changing the table directly plays the part of the window's own program.
// Clicks and the manager's recurring check take effect through the event loop, so those tests pump
// events.
class AppDlgHiddenManager : public ::testing::Test {
protected:
    AppDlgHiddenManager() : owner(new wxFrame(nullptr, wxID_ANY, "owner")) {
        fake_platform::OtherWindows().Reset();
        Add(101, "编辑器");
    }
    ~AppDlgHiddenManager() override {
        // Ends the manager first: its destructor shows the windows still hidden, which needs the
        // fake table, and it was given the owner frame.
        manager.reset();
        owner->Destroy();
        fake_platform::OtherWindows().Reset();
    }

    FakeWindow& Add(uint64_t h, const char* title) {
        // Creates the window or takes the existing one, so a second Add with the same number just
        // changes the title.
        FakeWindow& w = fake_platform::OtherWindows().windows[h];
        w.title = title;
        return w;
    }
    FakeWindow& Window(uint64_t h) { return fake_platform::OtherWindows().windows.at(h); }
    const auto& Hides() { return fake_platform::OtherWindows().hideCalls; }
    const auto& Shows() { return fake_platform::OtherWindows().showCalls; }

    wxFrame* owner;
    // Declared after owner, because members are initialised in this order and the manager needs
    // the frame.
    std::unique_ptr<HiddenWindowManager> manager = std::make_unique<HiddenWindowManager>(owner);
};

}  // namespace

TEST_F(AppDlgHiddenManager, RefusalsLeaveNoEntryBehind) {
    Add(102, "hidden").visible = false;
    // It exists and keeps its default visibility, so it passes the earlier checks and fails only
    // when the hide call itself is refused.
    Add(103, "stubborn").refuseHide = true;
    const struct {
        uint64_t h;
        const char* message;
    } cases[] = {
        {0, "所选窗口不存在或已关闭。"},
        {999, "所选窗口不存在或已关闭。"},
        {102, "所选窗口当前不可见。"},
        {103, "隐藏窗口失败。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        const Status result = manager->HideWindow(c.h);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.ErrorText(), c.message);
        EXPECT_FALSE(manager->IsHidden(c.h));
    }
    EXPECT_EQ(manager->HiddenCount(), 0u);
}

TEST_F(AppDlgHiddenManager, HidingTwiceGivesOneIconAndTheTooltipNamesTheWindow) {
    Add(102, "");
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    // This request succeeds without another hide call, because 101 is managed and still hidden;
    // Hides() below holds it once.
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    ASSERT_TRUE(manager->HideWindow(102).Ok());
    EXPECT_EQ(Hides(), (std::vector<uint64_t>{101, 102}));
    EXPECT_EQ(manager->HiddenCount(), 2u);
    EXPECT_FALSE(Window(101).visible);
    EXPECT_EQ(manager->TooltipOf(101), U("编辑器\n点击恢复窗口"));
    EXPECT_EQ(manager->TooltipOf(102), U("隐藏的窗口\n点击恢复窗口"));
}

TEST_F(AppDlgHiddenManager, WindowShownMeanwhileIsHiddenAfreshOnTheNextRequest) {
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    Window(101).visible = true;  // its own program showed it
    // The entry is stale once the window is visible, so the window is hidden by a second call
    // while the count stays at 1.
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    EXPECT_EQ(Hides().size(), 2u);
    EXPECT_EQ(manager->HiddenCount(), 1u);
    EXPECT_FALSE(Window(101).visible);
}

TEST_F(AppDlgHiddenManager, RestoreBringsTheWindowBackInItsFormerState) {
    Add(102, "max").maximized = true;
    Add(103, "max, then minimized").maximized = true;
    for (uint64_t h : {101, 102, 103}) ASSERT_TRUE(manager->HideWindow(h).Ok());
    // Being minimized counts before being maximized when the window returns: 103 is both and is
    // shown with Restore, 102 is only maximized and is shown with Maximized.
    Window(103).minimized = true;

    for (uint64_t h : {101, 102, 103}) manager->RestoreWindow(h);
    const std::vector<std::pair<uint64_t, WindowShowMode>> expected = {
        {101, WindowShowMode::Normal}, {102, WindowShowMode::Maximized}, {103, WindowShowMode::Restore}};
    EXPECT_EQ(Shows(), expected);
    EXPECT_EQ(manager->HiddenCount(), 0u);

    manager->RestoreWindow(101);  // no longer managed: nothing happens
    EXPECT_EQ(Shows().size(), 3u);
}

TEST_F(AppDlgHiddenManager, ClickAndMenuRestoreOnlyAfterTheirEvent) {
    Add(102, "second");
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    ASSERT_TRUE(manager->HideWindow(102).Ok());

    wxTaskBarIcon* first = manager->TrayIconOf(101);
    ASSERT_NE(first, nullptr);
    // Sent straight to the icon, without a real click. A restore ends the entry and its icon, so
    // it has to wait until the icon's handler has returned; both entries are still there right
    // after the two events.
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DOWN, first);
    first->ProcessEvent(click);
    wxTaskBarIcon* second = manager->TrayIconOf(102);
    wxCommandEvent menu(wxEVT_MENU, 7099);
    second->ProcessEvent(menu);
    EXPECT_EQ(manager->HiddenCount(), 2u) << "restored inside the icon's own handler";

    EXPECT_TRUE(guitest::PumpUntil([&] { return manager->HiddenCount() == 0; }));
    EXPECT_TRUE(Window(101).visible);
    EXPECT_TRUE(Window(102).visible);
}

TEST_F(AppDlgHiddenManager, CheckForgetsClosedAndReshownWindowsWithoutTouchingThem) {
    Add(102, "closed later");
    Add(103, "stays hidden");
    EXPECT_FALSE(manager->Checking()) << "nothing hidden, nothing to check";
    for (uint64_t h : {101, 102, 103}) ASSERT_TRUE(manager->HideWindow(h).Ok());
    EXPECT_TRUE(manager->Checking());
    Window(101).visible = true;
    // One window has reappeared and one is gone from the table. The check drops both entries, from
    // 3 to 1, and makes no show call.
    fake_platform::OtherWindows().windows.erase(102);

    EXPECT_TRUE(guitest::PumpUntil([&] { return manager->HiddenCount() == 1; }));
    EXPECT_TRUE(manager->IsHidden(103));
    EXPECT_TRUE(Shows().empty());

    // A restore of a window that vanished only forgets it.
    fake_platform::OtherWindows().windows.erase(103);
    manager->RestoreWindow(103);
    EXPECT_EQ(manager->HiddenCount(), 0u);
    EXPECT_TRUE(Shows().empty());
    EXPECT_FALSE(manager->Checking()) << "the check stops with the last hidden window";

    // Also when the check itself forgets the last one.
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    EXPECT_TRUE(manager->Checking());
    Window(101).visible = true;
    EXPECT_TRUE(guitest::PumpUntil([&] { return !manager->Checking(); }));
    EXPECT_EQ(manager->HiddenCount(), 0u);
}

TEST_F(AppDlgHiddenManager, EndOfTheManagerShowsEveryHiddenWindow) {
    Add(102, "second");
    ASSERT_TRUE(manager->HideWindow(101).Ok());
    ASSERT_TRUE(manager->HideWindow(102).Ok());
    manager.reset();
    EXPECT_EQ(Shows().size(), 2u);
    EXPECT_TRUE(Window(101).visible);
    EXPECT_TRUE(Window(102).visible);
}

TEST_F(AppDlgHiddenManager, IconIsTheWindowsOwnElseTheProgramsIcon) {
    platform::WindowIconImage image;
    image.width = 3;
    image.height = 2;
    // Four bytes per pixel: 3 * 2 * 4 is 24 bytes.
    image.rgba.assign(3 * 2 * 4, 0x80);
    Window(101).icon = image;
    const wxIcon own = manager->WindowIcon(101);
    ASSERT_TRUE(own.IsOk());
    EXPECT_EQ(own.GetWidth(), 3);
    EXPECT_EQ(own.GetHeight(), 2);

    platform::WindowIconImage broken = image;
    broken.rgba.resize(5);  // shorter than its size says
    Add(102, "broken icon").icon = broken;
    // The window with 5 bytes instead of 24 and the window that does not exist both end at the
    // program's icon, 16 pixels wide.
    for (uint64_t h : {uint64_t{102}, uint64_t{999}}) {
        const wxIcon fallback = manager->WindowIcon(h);
        ASSERT_TRUE(fallback.IsOk());
        EXPECT_EQ(fallback.GetWidth(), 16);
    }
}
