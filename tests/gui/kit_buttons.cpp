// CardButton, CardPanel and PillLabel: their colours by state, clicks, keys and sizes.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "kit_fixture.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/pill_label.h"
#include "ui/main/nav_button.h"

namespace {

using kittest::Click;
using kittest::SendKey;
using kittest::SendMouse;

// A parent that counts how often it is asked to lay out its children.
struct CountingPanel : wxPanel {
    explicit CountingPanel(wxWindow* parent) : wxPanel(parent) {}
    bool Layout() override {
        ++layouts;
        return wxPanel::Layout();
    }
    int layouts = 0;
};

class KitCardButton : public kittest::KitFrame {
protected:
    CardButton* Make(ButtonVariant variant, const wxString& label = "Save", ButtonSize size = ButtonSize::Normal,
                     ButtonGlyph glyph = ButtonGlyph::None) {
        auto* button = new CardButton(host, 4711, label, variant, size, glyph);
        Place(button, wxSize(120, 40));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            clicks.push_back(e.GetId());
            EXPECT_NE(e.GetEventObject(), nullptr);
        });
        return button;
    }
    // A point inside the fill, clear of the label and of the focus ring.
    static constexpr int kFillX = 7, kFillY = 20;
    std::vector<int> clicks;
};

TEST_F(KitCardButton, FillBorderAndTextFollowTheState) {
    struct Case {
        ButtonVariant variant;
        bool hover, press, disabled;
        wxColour fill;
    };
    const Case cases[] = {
        {ButtonVariant::Primary, false, false, false, ThemeAccent},
        {ButtonVariant::Primary, true, false, false, ThemeAccentHover},
        {ButtonVariant::Primary, true, true, false, ThemeAccentPressed},
        {ButtonVariant::Primary, false, true, false, ThemeAccentPressed},
        {ButtonVariant::Secondary, false, false, false, ThemeSurface},
        {ButtonVariant::Secondary, true, false, false, ThemeHover},
        {ButtonVariant::Secondary, true, true, false, ThemeAccentSoft},
        {ButtonVariant::Primary, false, false, true, ThemeSurfaceAlt},
        {ButtonVariant::Secondary, true, false, true, ThemeSurfaceAlt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << static_cast<int>(c.variant) << " hover " << c.hover
                                        << " press " << c.press << " disabled " << c.disabled);
        CardButton* button = Make(c.variant);
        if (c.hover) SendMouse(button, wxEVT_ENTER_WINDOW, {5, 5});
        if (c.press) SendMouse(button, wxEVT_LEFT_DOWN, {5, 5}, true);
        if (c.disabled) button->Enable(false);
        const wxImage shot = guitest::CaptureClient(button);
        EXPECT_PIXEL(shot, kFillX, kFillY, c.fill);
        EXPECT_PIXEL(shot, 0, 0, ThemeBackground);  // outside the rounded corner: the parent
        if (button->HasCapture()) button->ReleaseMouse();
        button->Destroy();
    }
}

TEST_F(KitCardButton, ClicksNeedPressAndReleaseInside) {
    CardButton* button = Make(ButtonVariant::Primary);
    Click(button, {10, 10}, {60, 20});
    EXPECT_EQ(clicks, std::vector<int>{4711});
    EXPECT_FALSE(button->HasCapture());

    // Pressed, dragged outside and released there: no click, and it paints released again.
    SendMouse(button, wxEVT_LEFT_DOWN, {10, 10}, true);
    EXPECT_TRUE(button->HasCapture());
    SendMouse(button, wxEVT_LEAVE_WINDOW, {130, 10}, true);
    EXPECT_PIXEL(guitest::CaptureClient(button), kFillX, kFillY, ThemeAccentPressed);
    SendMouse(button, wxEVT_LEFT_UP, {130, 10});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_PIXEL(guitest::CaptureClient(button), kFillX, kFillY, ThemeAccent);

    // A release without a press of its own is no click either.
    SendMouse(button, wxEVT_LEFT_UP, {60, 20});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(KitCardButton, LosingTheCaptureDropsThePress) {
    CardButton* button = Make(ButtonVariant::Secondary);
    SendMouse(button, wxEVT_LEFT_DOWN, {10, 10}, true);
    kittest::LoseCapture(button);
    // Released: the plain fill, or the hover fill when wine's own pointer, which follows the real
    // one with nothing to wait for, still lies over the button; never the pressed one.
    const wxColour fill = guitest::PixelAt(guitest::CaptureClient(button), kFillX, kFillY);
    EXPECT_TRUE(guitest::ColourNear(fill, ThemeSurface) || guitest::ColourNear(fill, ThemeHover))
        << guitest::ColourText(fill);
    SendMouse(button, wxEVT_LEFT_UP, {60, 20});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KitCardButton, DestroyedWhilePressedItGivesTheMouseBack) {
    CardButton* button = Make(ButtonVariant::Primary);
    SendMouse(button, wxEVT_LEFT_DOWN, {10, 10}, true);
    ASSERT_TRUE(button->HasCapture());
    delete button;  // a toolkit assertion would fail the test
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(KitCardButton, EnterAndSpaceClickOnceTabMovesOnOtherKeysPassOn) {
    CardButton* button = Make(ButtonVariant::Secondary);
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_RETURN));
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_SPACE));
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(SendKey(button, wxEVT_KEY_DOWN, WXK_TAB));  // the button moves the focus on itself
    EXPECT_TRUE(SendKey(button, wxEVT_KEY_DOWN, WXK_TAB, wxMOD_CONTROL));
    EXPECT_TRUE(SendKey(button, wxEVT_KEY_DOWN, 'A'));
    EXPECT_EQ(clicks.size(), 2u);
}

// A dialog that a click opens disables the button, which so never sees the pointer leave for the
// dialog: once the dialog is gone the button looks as before the hover (the pointer is elsewhere).
TEST_F(KitCardButton, ADialogOpenedByAClickLeavesNoHoverLookBehind) {
    struct Case {
        const char* name;
        std::function<wxWindow*(std::function<void()> onClick)> make;
        wxPoint probe;  // inside the fill, clear of label, icon and focus ring
    };
    const Case cases[] = {
        {"card button",
         [&](std::function<void()> onClick) {
             auto* button = Make(ButtonVariant::Secondary);
             button->Bind(wxEVT_BUTTON, [onClick](wxCommandEvent&) { onClick(); });
             return button;
         },
         {kFillX, kFillY}},
        {"sidebar button",
         [&](std::function<void()> onClick) {
             auto* button = Place(new NavButton(host, "Settings", NavButtonKind::Settings), wxSize(58, 56));
             button->SetOnClick(std::move(onClick));
             return button;
         },
         {8, 30}},  // beside the icon, above the label
    };
    host->SetBackgroundColour(ThemeSurface);  // the sidebar's, clearly apart from the hover fill
    for (const Case& c : cases) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (byKey ? " by key" : " by mouse"));
            int opened = 0;
            wxWindow* control = c.make([&] {
                ++opened;
                kittest::ShowModalDialog(frame);
            });
            const auto look = [&] { return guitest::PixelAt(guitest::CaptureClient(control), c.probe.x, c.probe.y); };
            const wxColour rest = look();
            SendMouse(control, wxEVT_ENTER_WINDOW, {5, 5});
            ASSERT_FALSE(guitest::ColourNear(look(), rest)) << "no hover look to lose";
            if (byKey) {
                SendKey(control, wxEVT_KEY_DOWN, WXK_RETURN);
            } else {
                Click(control, {10, 10}, {10, 10});
            }
            EXPECT_EQ(opened, 1);
            EXPECT_TRUE(guitest::PumpUntil([&] { return guitest::ColourNear(look(), rest); }))
                << guitest::ColourText(look());
            control->Destroy();
        }
    }
}

// With the pointer over the button when the click returns, the hover look stays.
TEST_F(KitCardButton, AClickLeavesTheHoverLookWhileThePointerIsOverTheButton) {
    CardButton* button = Make(ButtonVariant::Secondary);
    int opened = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        ++opened;
        kittest::ShowModalDialog(frame);
    });
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(button->GetScreenRect().GetTopLeft() + wxPoint(kFillX, kFillY)));
    ASSERT_TRUE(guitest::PumpUntil([&] {
        return guitest::ColourNear(guitest::PixelAt(guitest::CaptureClient(button), kFillX, kFillY), ThemeHover);
    }));
    SendKey(button, wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(opened, 1);
    guitest::PumpQueued(*button);
    EXPECT_PIXEL(guitest::CaptureClient(button), kFillX, kFillY, ThemeHover);
    ASSERT_TRUE(mouse.MoveTo(frame->GetScreenRect().GetBottomRight() + wxPoint(80, 80)));
}

TEST_F(KitCardButton, FocusRingAppearsInsideTheButton) {
    CardButton* button = Make(ButtonVariant::Secondary, wxString());
    button->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return button->HasFocus(); }));
    const wxImage shot = guitest::CaptureClient(button);
    // The dotted ring runs 4 pixels in from the edge (1 + 3 DIP): accent dots along its top.
    int dots = 0;
    for (int y = 3; y <= 6; ++y) {
        dots = std::max(dots, guitest::CountPixelsNear(shot, wxRect(12, y, 88, 1), ThemeAccent, 40));
    }
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 80);  // dotted, not solid
    EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(12, 10, 88, 20), ThemeAccent, 40), 0);
}

TEST_F(KitCardButton, SizeFollowsTheLabelAndFont) {
    CardButton* primary =
        new CardButton(host, wxID_ANY, "Go", ButtonVariant::Primary, ButtonSize::Normal, ButtonGlyph::None);
    CardButton* small =
        new CardButton(host, wxID_ANY, "Go", ButtonVariant::Secondary, ButtonSize::Small, ButtonGlyph::None);
    EXPECT_TRUE(primary->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(small->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_EQ(primary->GetFont().GetPointSize(), host->GetFont().GetPointSize() + 1);
    EXPECT_EQ(small->GetFont().GetPointSize(), host->GetFont().GetPointSize());
    wxClientDC dc(small);
    dc.SetFont(small->GetFont());
    const wxSize text = dc.GetTextExtent("Go");
    EXPECT_EQ(small->GetMinSize(), wxSize(text.x + 20, std::max(30, text.y + 12)));
    EXPECT_EQ(small->GetBestSize(), small->GetMinSize());

    auto* glyph =
        new CardButton(host, wxID_ANY, wxString(), ButtonVariant::Secondary, ButtonSize::Small, ButtonGlyph::Refresh);
    EXPECT_EQ(glyph->GetMinSize(), wxSize(30, 30));
}

TEST_F(KitCardButton, SetTextLaysOutTheParentOnlyWhenTheLabelChanges) {
    auto* parent = new CountingPanel(host);
    auto* button =
        new CardButton(parent, wxID_ANY, "Short", ButtonVariant::Secondary, ButtonSize::Small, ButtonGlyph::None);
    const int widthBefore = button->GetMinSize().x;
    parent->layouts = 0;
    button->SetText("Short");
    EXPECT_EQ(parent->layouts, 0);
    button->SetText("A much longer label");
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_GT(button->GetMinSize().x, widthBefore);
}

TEST_F(KitCardButton, GlyphsAreDrawnInTheTextColour) {
    for (ButtonGlyph glyph : {ButtonGlyph::Pin, ButtonGlyph::Refresh}) {
        SCOPED_TRACE(static_cast<int>(glyph));
        CardButton* button = Make(ButtonVariant::Secondary, wxString(), ButtonSize::Small, glyph);
        button->SetSize(wxSize(30, 30));
        const wxImage shot = guitest::CaptureClient(button);
        // The pin's head sits 4 DIP above the centre; the arrow's arc passes 6 DIP left of it.
        const wxPoint probe = glyph == ButtonGlyph::Pin ? wxPoint(15, 11) : wxPoint(9, 15);
        EXPECT_PIXEL(shot, probe.x, probe.y, ThemeText);
        EXPECT_PIXEL(shot, 6, 6, ThemeSurface);
        button->Destroy();
    }
}

using KitCardPanel = kittest::KitFrame;

TEST_F(KitCardPanel, BorderAndShadowAreOptional) {
    struct Case {
        wxColour border;
        bool shadow;
    };
    // (A bordered card's shadow shows only as the last pixel row, which wine's graphics context
    // covers with the outline; the borderless card shows it on every renderer.)
    for (const Case& c : {Case{ThemeBorder, false}, Case{wxColour(), true}}) {
        SCOPED_TRACE(c.shadow);
        auto* card = Place(new CardPanel(host, ThemeSurface, c.border, 6, c.shadow), wxSize(200, 100));
        EXPECT_EQ(card->GetBackgroundColour(), ThemeSurface);
        const wxImage shot = guitest::CaptureClient(card);
        EXPECT_PIXEL(shot, 100, 50, ThemeSurface);
        EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(0, 50, 4, 1), ThemeBorder, 2) > 0, c.border.IsOk());
        EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(100, 95, 1, 5), ThemeShadow, 2) > 0, c.shadow);
        EXPECT_PIXEL(shot, 0, 0, ThemeBackground);
        card->Destroy();
    }
}

using KitPillLabel = kittest::KitFrame;

TEST_F(KitPillLabel, StylesSizesAndColours) {
    auto* accent = Place(new PillLabel(host, "v12", 0), wxSize(60, 24));
    auto* neutral = Place(new PillLabel(host, "v12", 1), wxSize(60, 24), wxPoint(20, 60));
    EXPECT_EQ(accent->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(neutral->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(accent->GetFont().GetPointSize(), std::max(host->GetFont().GetPointSize() - 1, 8));
    wxClientDC dc(accent);
    dc.SetFont(accent->GetFont());
    EXPECT_EQ(accent->GetMinSize(), wxSize(dc.GetTextExtent("v12").x + 20, 24));

    EXPECT_PIXEL(guitest::CaptureClient(accent), 14, 12, ThemeAccentSoft);
    const wxImage plain = guitest::CaptureClient(neutral);
    EXPECT_PIXEL(plain, 14, 12, ThemeSurfaceAlt);
    EXPECT_GT(guitest::CountPixelsNear(plain, wxRect(30, 0, 1, 4), ThemeBorder), 0);
}

TEST_F(KitPillLabel, CornersShowAWhiteParentAndTextWidthChangesRelayout) {
    auto* parent = Place(new CountingPanel(host), wxSize(200, 100));
    parent->SetBackgroundColour(*wxWHITE);
    auto* pill = Place(new PillLabel(parent, "3", 0), wxSize(60, 24), wxPoint(10, 10));
    EXPECT_PIXEL(guitest::CaptureClient(pill), 1, 1, *wxWHITE);
    parent->layouts = 0;
    pill->SetText("3");
    EXPECT_EQ(parent->layouts, 0);
    pill->SetText("300");
    EXPECT_EQ(parent->layouts, 1);
    pill->SetText("400");  // digits are all of one width: the same size
    EXPECT_EQ(parent->layouts, 1);
    pill->SetText("4000");
    EXPECT_EQ(parent->layouts, 2);
}

TEST_F(KitPillLabel, ClickingItLeavesTheFocusWhereItWas) {
    auto* text = Place(new wxTextCtrl(host, wxID_ANY), wxSize(100, 30), wxPoint(20, 100));
    auto* pill = Place(new PillLabel(host, "tag", 1), wxSize(60, 24));
    EXPECT_FALSE(pill->AcceptsFocus());
    text->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return text->HasFocus(); }));
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(pill->ClientToScreen(wxPoint(30, 12))));
    ASSERT_TRUE(mouse.Click());
    guitest::PumpQueued(*frame);  // a focus change the click started has come by then
    EXPECT_TRUE(text->HasFocus());
}

}  // namespace
