// CategoryTabBar: selection by click and keys, the add and scroll buttons, tab drags, the context
// menu and the painted states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "kit_fixture.h"
#include "ui/main/category_tab_bar.h"

namespace {

using kittest::SendKey;
using kittest::SendMouse;

class KitTabBar : public kittest::KitFrame {
protected:
    CategoryTabBar* Make(const std::vector<wxString>& labels, int width = 500) {
        bar = Place(new CategoryTabBar(host), wxSize(width, 38));
        bar->SetTabs(labels);
        bar->SetOnSelect([this](int i) { calls.push_back("select " + std::to_string(i)); });
        bar->SetOnAdd([this] { calls.push_back("add"); });
        bar->SetOnContextMenu([this](int i, const wxPoint& at) {
            calls.push_back("menu " + std::to_string(i));
            menuPoints.push_back(at);
        });
        bar->SetOnReorder([this](int from, int to, bool after) {
            calls.push_back("reorder " + std::to_string(from) + " " + std::to_string(to) + (after ? " after" : " before"));
        });
        return bar;
    }
    // The horizontal extent of tab i on the middle row, found by hit testing.
    std::pair<int, int> TabSpan(int i) const {
        int first = -1, last = -1;
        for (int x = 0; x < bar->GetClientSize().x; ++x) {
            if (bar->HitTest({x, 19}) == i) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
    wxPoint Centre(int i) const {
        const auto [first, last] = TabSpan(i);
        return {(first + last) / 2, 19};
    }
    void Click(const wxPoint& p) { kittest::Click(bar, p, p); }
    void Drag(const wxPoint& from, const wxPoint& to) {
        SendMouse(bar, wxEVT_LEFT_DOWN, from, true);
        SendMouse(bar, wxEVT_MOTION, {from.x + (to.x - from.x) / 2, from.y}, true);
        SendMouse(bar, wxEVT_MOTION, to, true);
        SendMouse(bar, wxEVT_LEFT_UP, to);
    }

    const std::vector<wxString> three = {"Alpha", "Beta", "Gamma"};
    CategoryTabBar* bar = nullptr;
    std::vector<std::string> calls;
    std::vector<wxPoint> menuPoints;
};

TEST_F(KitTabBar, WithoutTabsNothingAnswers) {
    Make({});
    Click({10, 19});
    Click({250, 19});
    SendKey(bar, wxEVT_KEY_DOWN, WXK_LEFT);
    SendKey(bar, wxEVT_KEY_DOWN, WXK_RIGHT);
    SendMouse(bar, wxEVT_RIGHT_UP, {10, 19});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bar->GetSelection(), 0);
    const wxImage shot = guitest::CaptureClient(bar);
    EXPECT_PIXEL(shot, 20, 19, ThemeBackground);
    EXPECT_PIXEL(shot, 250, 37, ThemeBorder);
}

TEST_F(KitTabBar, AClickSelectsOnReleaseAndTheAddButtonFollowsTheTabs) {
    Make(three);
    EXPECT_EQ(bar->GetMinSize().y, 38);
    Click(Centre(1));
    EXPECT_EQ(bar->GetSelection(), 1);
    Click(Centre(1));  // already selected: no callback
    const int addCentre = TabSpan(2).second + 1 + 5 + 14;
    Click({addCentre, 19});
    EXPECT_EQ(calls, (std::vector<std::string>{"select 1", "add"}));
    EXPECT_EQ(bar->HitTest({addCentre, 19}), -1);

    // The wheel is passed on while the tabs fit.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    bar->HandleWindowEvent(wheel);
    EXPECT_TRUE(wheel.GetSkipped());
}

TEST_F(KitTabBar, KeysWrapAroundAndSetSelectionClamps) {
    Make(three);
    EXPECT_FALSE(SendKey(bar, wxEVT_KEY_DOWN, WXK_LEFT));
    EXPECT_EQ(bar->GetSelection(), 2);
    EXPECT_FALSE(SendKey(bar, wxEVT_KEY_DOWN, WXK_RIGHT));
    EXPECT_EQ(bar->GetSelection(), 0);
    EXPECT_TRUE(SendKey(bar, wxEVT_KEY_DOWN, WXK_DOWN));
    EXPECT_EQ(calls, (std::vector<std::string>{"select 2", "select 0"}));

    calls.clear();
    bar->SetSelection(99);
    EXPECT_EQ(bar->GetSelection(), 2);
    bar->SetTabs({"One", "Two"});  // 2 is no longer valid
    EXPECT_EQ(bar->GetSelection(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KitTabBar, LongLabelsAreCappedAtOneHundredFiftyDip) {
    Make({wxString('W', 60), "B"});
    EXPECT_EQ(TabSpan(0), std::make_pair(0, 173));  // 150 + 2 x 12
    EXPECT_EQ(bar->HitTest({176, 19}), -1);         // the gap
}

TEST_F(KitTabBar, OverflowScrollsWithButtonsAndWheel) {
    std::vector<wxString> many;
    for (int i = 0; i < 8; ++i) many.push_back(wxString::Format("Category %d", i));
    Make(many, 300);
    const int W = 300, leftCentre = 10, rightCentre = W - 53 + 10, addCentre = W - 14;
    EXPECT_EQ(bar->HitTest({leftCentre, 19}), -1);  // a scroll button, not a tab
    EXPECT_EQ(bar->HitTest({30, 19}), 0);
    // A tab that stays in view while the strip moves by 90 and then 72 DIP.
    int moving = 1;
    while (TabSpan(moving).first < 25 + 90) ++moving;
    const int start = TabSpan(moving).first;

    // At offset 0 the left button is disabled: drawn with the muted chevron, and it does nothing.
    wxImage shot = guitest::CaptureClient(bar);
    EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(4, 12, 12, 14), ThemeAccentText, 30), 0);
    EXPECT_GT(guitest::CountPixelsNear(shot, wxRect(W - 53, 12, 20, 14), ThemeAccentText, 30), 0);
    Click({leftCentre, 19});
    EXPECT_EQ(TabSpan(moving).first, start);

    Click({rightCentre, 19});  // 90 DIP to the right
    EXPECT_EQ(TabSpan(moving).first, start - 90);
    shot = guitest::CaptureClient(bar);
    EXPECT_GT(guitest::CountPixelsNear(shot, wxRect(4, 12, 12, 14), ThemeAccentText, 30), 0);

    // One notch away from the user scrolls 72 DIP back to the left; handled, not passed on.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetPosition({100, 19});
    bar->HandleWindowEvent(wheel);
    EXPECT_FALSE(wheel.GetSkipped());
    EXPECT_EQ(TabSpan(moving).first, start - 90 + 72);

    Click({addCentre, 19});
    EXPECT_EQ(calls, std::vector<std::string>{"add"});
}

TEST_F(KitTabBar, SelectionIsScrolledIntoView) {
    std::vector<wxString> many;
    for (int i = 0; i < 8; ++i) many.push_back(wxString::Format("Category %d", i));
    Make(many, 300);
    bar->SetSelection(7);
    const auto [first, last] = TabSpan(7);
    EXPECT_GT(first, 0);
    EXPECT_EQ(last, 300 - 53 - 5 - 1);  // the viewport's right edge
    EXPECT_EQ(bar->HitTest({300 - 40, 19}), -1);  // outside the viewport nothing is hit
}

TEST_F(KitTabBar, DraggingATabRequestsAReorder) {
    Make(three);
    const wxPoint a = Centre(0), c = Centre(2);

    // 3 pixels to the right is still a click (on the selected tab: nothing).
    Drag(a, {a.x + 3, a.y});
    EXPECT_TRUE(calls.empty());

    // 2 right and 2 down starts a drag.
    SendMouse(bar, wxEVT_LEFT_DOWN, a, true);
    SendMouse(bar, wxEVT_MOTION, {a.x + 2, a.y + 2}, true);
    EXPECT_TRUE(bar->HasCapture());
    SendMouse(bar, wxEVT_MOTION, {TabSpan(2).second + 20, 19}, true);
    SendMouse(bar, wxEVT_LEFT_UP, {TabSpan(2).second + 20, 19});
    EXPECT_FALSE(bar->HasCapture());

    Drag(c, {TabSpan(0).first + 3, 19});
    Drag(c, {c.x + 6, 19});                // onto itself
    Drag(a, {c.x, 60});                    // released below the bar
    EXPECT_EQ(calls, (std::vector<std::string>{"reorder 0 2 after", "reorder 2 0 before"}));
}

TEST_F(KitTabBar, LosingTheCaptureEndsTheDragWithoutAReorder) {
    Make(three);
    SendMouse(bar, wxEVT_LEFT_DOWN, Centre(0), true);
    SendMouse(bar, wxEVT_MOTION, Centre(2), true);
    kittest::LoseCapture(bar);
    SendMouse(bar, wxEVT_LEFT_UP, Centre(2));  // an ordinary click now: selects tab 2
    EXPECT_EQ(calls, std::vector<std::string>{"select 2"});
}

TEST_F(KitTabBar, RightClickSelectsFirstThenAsksForTheMenu) {
    Make(three);
    SendMouse(bar, wxEVT_RIGHT_UP, Centre(1));
    SendMouse(bar, wxEVT_RIGHT_UP, Centre(1));
    SendMouse(bar, wxEVT_RIGHT_UP, {450, 19});  // empty space
    EXPECT_EQ(calls, (std::vector<std::string>{"select 1", "menu 1", "menu 1"}));
}

// The menu key and Shift+F10 come as a context-menu event without a position: the selected tab's
// menu, just below that tab. The right button's own event (with the pointer's position) asks for
// nothing, as its release already does.
TEST_F(KitTabBar, TheMenuKeyAsksForTheSelectedTabsMenuBelowIt) {
    Make(three);
    bar->SetSelection(2);
    const auto contextMenu = [this](const wxPoint& at) {
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, bar->GetId(), at);
        event.SetEventObject(bar);
        return bar->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_TRUE(contextMenu(bar->ClientToScreen(Centre(1))));
    EXPECT_TRUE(contextMenu(wxDefaultPosition));
    ASSERT_EQ(calls, std::vector<std::string>{"menu 2"});
    const wxPoint at = bar->ScreenToClient(menuPoints.at(0));
    EXPECT_EQ(at.x, TabSpan(2).first);
    EXPECT_GE(at.y, 19);
    EXPECT_LE(at.y, 38);
}

TEST_F(KitTabBar, TabColoursBySelectionHoverAndDropTarget) {
    Make({"Alpha", "Beta", "Gamma", "Delta"});
    bar->SetDropHighlight(2);
    SendMouse(bar, wxEVT_MOTION, Centre(1));
    const wxImage shot = guitest::CaptureClient(bar);
    auto inside = [&](int i) { return wxPoint(TabSpan(i).first + 8, 12); };  // left of the label
    EXPECT_PIXEL(shot, inside(0).x, inside(0).y, ThemeAccent);
    EXPECT_PIXEL(shot, inside(1).x, inside(1).y, ThemeAccentSoft);
    EXPECT_PIXEL(shot, inside(2).x, inside(2).y, ThemeAccentSoft);
    EXPECT_PIXEL(shot, inside(3).x, inside(3).y, ThemeBackground);
    // Only the drop target has an accent outline (its top edge, in a band).
    const int top = 5;
    EXPECT_GT(guitest::CountPixelsNear(shot, wxRect(Centre(2).x, top - 1, 1, 3), ThemeAccent, 20), 0);
    EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(Centre(1).x, top - 1, 1, 3), ThemeAccent, 20), 0);
}

// The name prompt of "+" disables the bar, which so never sees the pointer leave for it: once the
// prompt is gone "+" looks as before the hover (the pointer is elsewhere).
TEST_F(KitTabBar, ThePromptOfTheAddButtonLeavesNoHoverLookBehind) {
    Make(three);
    bar->SetOnAdd([this] { kittest::ShowModalDialog(frame); });
    const wxPoint add(TabSpan(2).second + 1 + 5 + 14, 19);
    const wxPoint probe = add + wxPoint(-8, -8);  // inside the rounded square, clear of the cross
    const auto fill = [&] { return guitest::PixelAt(guitest::CaptureClient(bar), probe.x, probe.y); };
    EXPECT_TRUE(guitest::ColourNear(fill(), ThemeSurface)) << guitest::ColourText(fill());
    SendMouse(bar, wxEVT_ENTER_WINDOW, add);
    SendMouse(bar, wxEVT_MOTION, add);
    ASSERT_TRUE(guitest::ColourNear(fill(), ThemeAccentSoft)) << guitest::ColourText(fill());
    Click(add);
    EXPECT_TRUE(guitest::PumpUntil([&] { return guitest::ColourNear(fill(), ThemeSurface); }))
        << guitest::ColourText(fill());
}

// Tab (a real key press) from a field gives the bar the focus, which a ring around the selected
// tab shows, and only then; Tab on takes focus and ring away.
TEST_F(KitTabBar, TheSelectedTabShowsARingWhileTheBarHasTheFocus) {
    auto* before = Place(new wxTextCtrl(host, wxID_ANY), wxSize(200, 30), wxPoint(20, 80));
    Make(three);
    bar->SetSelection(1);
    const int ringX = TabSpan(1).first - bar->FromDIP(2);
    // The ring's left end, in a small band (renderers differ by a pixel), on the tab's middle row.
    const auto ringPixels = [&] {
        return guitest::CountPixelsNear(guitest::CaptureClient(bar), wxRect(ringX - 1, 16, 3, 7), ThemeAccent, 40);
    };
    guitest::RealMouse mouse;  // a click gives the frame the keyboard where a window manager would
    ASSERT_TRUE(mouse.MoveTo(before->GetScreenRect().GetPosition() + wxPoint(30, 10)));
    ASSERT_TRUE(mouse.Click());
    before->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return before->HasFocus(); }));
    EXPECT_EQ(ringPixels(), 0);
    ASSERT_TRUE(mouse.MoveOff(*frame));

    wxUIActionSimulator sim;
    ASSERT_TRUE(guitest::RepeatInputUntil([&] { sim.Char(WXK_TAB); }, [&] { return bar->HasFocus(); }));
    EXPECT_GT(ringPixels(), 0);
    // The other tabs get none.
    EXPECT_EQ(guitest::CountPixelsNear(guitest::CaptureClient(bar),
                                       wxRect(TabSpan(0).first - bar->FromDIP(2) - 1, 16, 3, 7), ThemeAccent, 40),
              0);
    ASSERT_TRUE(guitest::RepeatInputUntil([&] { sim.Char(WXK_TAB); }, [&] { return !bar->HasFocus(); }));
    EXPECT_EQ(ringPixels(), 0);
}

}  // namespace
