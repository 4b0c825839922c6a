// NavButton: highlight, icon and label colours by state, clicks and keys.
#include <gtest/gtest.h>
#include <wx/dcclient.h>

#include "kit_fixture.h"
#include "ui/main/nav_button.h"

namespace {

using kittest::SendKey;
using kittest::SendMouse;

class KitNavButton : public kittest::KitFrame {
protected:
    void SetUp() override {
        KitFrame::SetUp();
        host->SetBackgroundColour(ThemeSurface);  // the sidebar is white
    }
    NavButton* Make(NavButtonKind kind, const wxString& label = "Apps") {
        return Place(new NavButton(host, label, kind), wxSize(58, 56));
    }
    // Button rect 1..56, icon 20x20 at x 19, y 9: its centre is (29, 19).
    static constexpr int kCx = 29, kCy = 19;
};

TEST_F(KitNavButton, HighlightAndIconColourByState) {
    struct Case {
        bool active, hover, press;
        wxColour highlight, icon;
    };
    const Case cases[] = {
        {false, false, false, ThemeSurface, ThemeTextMuted},
        {true, false, false, ThemeAccentSoft, ThemeAccentText},
        {false, true, false, ThemeHover, ThemeAccentText},
        {false, true, true, ThemeAccentSoft, ThemeAccentText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.hover << c.press);
        NavButton* button = Make(NavButtonKind::Apps);
        button->SetActive(c.active);
        if (c.hover) SendMouse(button, wxEVT_ENTER_WINDOW, {5, 5});
        if (c.press) SendMouse(button, wxEVT_LEFT_DOWN, {5, 5}, true);
        const wxImage shot = guitest::CaptureClient(button);
        EXPECT_PIXEL(shot, 8, 45, c.highlight);  // clear of the label and focus ring
        EXPECT_PIXEL(shot, kCx - 4, kCy - 4, c.icon);  // inside the top-left square
        if (button->HasCapture()) button->ReleaseMouse();
        button->Destroy();
    }
}

TEST_F(KitNavButton, ActiveLabelIsBoldAndLongLabelsAreShortened) {
    // The active label is bold and accent-coloured: more accent pixels than a muted one has.
    NavButton* active = Make(NavButtonKind::Notes, "Notes");
    active->SetActive(true);
    NavButton* idle = Place(new NavButton(host, "Notes", NavButtonKind::Notes), wxSize(58, 56), wxPoint(100, 20));
    auto labelPixels = [](const wxImage& shot, const wxColour& colour) {
        int n = 0;
        for (int y = 34; y < 55; ++y) {
            for (int x = 2; x < 56; ++x) n += guitest::ColourNear(guitest::PixelAt(shot, x, y), colour, 10);
        }
        return n;
    };
    EXPECT_GT(labelPixels(guitest::CaptureClient(active), ThemeAccentText), 5);
    EXPECT_EQ(labelPixels(guitest::CaptureClient(idle), ThemeAccentText), 0);
    EXPECT_GT(labelPixels(guitest::CaptureClient(idle), ThemeTextMuted), 5);

    // A label wider than the button ends in an ellipsis and stays inside the button.
    NavButton* wide =
        Place(new NavButton(host, "Automation workspace", NavButtonKind::Automation), wxSize(58, 56), wxPoint(200, 20));
    const wxImage shot = guitest::CaptureClient(wide);
    for (int y = 34; y < 55; ++y) {
        EXPECT_PIXEL(shot, 1, y, ThemeSurface);
        EXPECT_PIXEL(shot, 56, y, ThemeSurface);
    }
}

TEST_F(KitNavButton, ClickEnterAndSpaceCallTheHandler) {
    NavButton* button = Make(NavButtonKind::Menu);
    int clicks = 0;
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_RETURN));  // no handler: consumed all the same
    button->SetOnClick([&] { ++clicks; });
    kittest::Click(button, {20, 20}, {30, 30});
    EXPECT_EQ(clicks, 1);
    kittest::Click(button, {20, 20}, {80, 30});  // released outside: nothing
    EXPECT_EQ(clicks, 1);
    SendMouse(button, wxEVT_LEFT_UP, {30, 30});  // no press of its own: nothing
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_RETURN));
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_SPACE));
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_TAB));  // the button moves the focus on itself
}

TEST_F(KitNavButton, SetActiveRepaintsOnlyOnChange) {
    NavButton* button = Make(NavButtonKind::Pin);
    kittest::PaintCounter paints(button);
    paints.Repaints();
    button->SetActive(false);
    EXPECT_EQ(paints.Repaints(), 0);
    button->SetActive(true);
    EXPECT_GT(paints.Repaints(), 0);
}

TEST_F(KitNavButton, UnknownKindsDrawTheSettingsIcon) {
    // The settings icon's middle slider line runs through (cx + 8, cy); no other icon has ink there.
    for (int kind : {0, 1, 2, 3, 4, 5, 7}) {
        NavButton* button = Make(static_cast<NavButtonKind>(kind));
        const wxImage shot = guitest::CaptureClient(button);
        const bool ink = !guitest::ColourNear(guitest::PixelAt(shot, kCx + 8, kCy), ThemeSurface, 30);
        EXPECT_EQ(ink, kind >= 5) << kind;
        button->Destroy();
    }
}

}  // namespace
