// SearchBox (its frame and focus colour) and HotkeyCtrl (capturing combinations).
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "fake_platform/fake_keyboard.h"
#include "kit_fixture.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/search_box.h"

namespace {

using kittest::SendKey;

using KitSearchBox = kittest::KitFrame;

// The frame is judged by its pixels in three states: focus elsewhere, focus inside, and focus
// elsewhere again. The last state matters because a frame that never let go of the accent would
// pass the first two.
TEST_F(KitSearchBox, BorderTurnsAccentWhileTheInnerControlHasFocus) {
    auto* box = Place(new SearchBox(host, 36), wxSize(300, 36));
    auto* other = Place(new wxTextCtrl(host, wxID_ANY), wxSize(100, 30), wxPoint(20, 100));
    // A width of -1 leaves the width to the layout; only the height of 36 is fixed.
    EXPECT_EQ(box->GetMinSize(), wxSize(-1, 36));
    EXPECT_EQ(box->GetSearchCtrl()->GetName(), "searchCtrl");

    // Focus is parked on a second control first, so that the unfocused colours are taken from a
    // known state and not from whatever had the focus when the frame opened.
    other->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return other->HasFocus(); }));
    EXPECT_FALSE(box->HasFocusInside());
    // The top and bottom outline, looked for in a band of a few pixels.
    const wxRect top(150, 0, 1, 4), bottom(150, 32, 1, 4);
    wxImage shot = guitest::CaptureClient(box);
    EXPECT_GT(guitest::CountPixelsNear(shot, top, ThemeBorderStrong), 0);
    EXPECT_EQ(guitest::CountPixelsNear(shot, top, ThemeAccent), 0);
    // Two points tell the shape: (5, 18) lies at half height, left of the inner control, and shows
    // the box's own fill, while the corner pixel (0, 0) still shows the host's background.
    EXPECT_PIXEL(shot, 5, 18, ThemeSurface);
    EXPECT_PIXEL(shot, 0, 0, ThemeBackground);

    box->GetSearchCtrl()->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return box->HasFocusInside(); }));
    shot = guitest::CaptureClient(box);
    EXPECT_GT(guitest::CountPixelsNear(shot, top, ThemeAccent), 0);
    EXPECT_GT(guitest::CountPixelsNear(shot, bottom, ThemeAccent), 0);

    other->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return other->HasFocus(); }));
    EXPECT_EQ(guitest::CountPixelsNear(guitest::CaptureClient(box), top, ThemeAccent), 0);
}

TEST_F(KitSearchBox, InnerControlStaysCentredWhenStretched) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new SearchBox(host, 36);
    sizer->Add(box, 0, wxEXPAND);
    host->SetSizer(sizer);
    host->Layout();
    EXPECT_EQ(box->GetSize().y, 36);
    // At height 60 the middle of the inner control must lie within one pixel of 30. The tolerance
    // takes up the half pixels that odd heights leave over.
    for (int height : {36, 60}) {
        box->SetSize(wxSize(320, height));
        box->Layout();
        const wxRect inner = box->GetSearchCtrl()->GetRect();
        EXPECT_NEAR(inner.y + inner.height / 2.0, height / 2.0, 1.0) << height;
        EXPECT_EQ(inner.x, 10);
        // GetRight() is the last pixel inside the rectangle, so a margin of 10 in a width of 320
        // puts it at 309, not 310.
        EXPECT_EQ(inner.GetRight(), 320 - 10 - 1);
    }
}

class KitHotkeyCtrl : public kittest::KitFrame {
protected:
    void SetUp() override {
        KitFrame::SetUp();
        // The Windows key state is shared by the whole program, so it is reset both before and
        // after each test; a key left down would add Win to the next test's combinations.
        fake_platform::WinKeyDown() = false;
        field = Place(new HotkeyCtrl(host, wxID_ANY, wxSize(200, 30)), wxSize(200, 30));
        // Bound after the control is built, so the counter covers only what the tests do. They
        // expect 0: a captured or set hotkey must not look like typed text to a listener.
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++textEvents; });
    }
    void TearDown() override {
        fake_platform::WinKeyDown() = false;
        KitFrame::TearDown();
    }
    // True means the control passed the key on, false that it consumed it. The event goes straight
    // to the field, so no focus is needed.
    bool Press(int key, int modifiers = 0) { return SendKey(field, wxEVT_CHAR_HOOK, key, modifiers); }

    const wxString empty = U("\xE7\x82\xB9\xE5\x87\xBB\xE5\x90\x8E\xE6\x8C\x89\xE4\xB8\x8B"
                             "\xE7\xBB\x84\xE5\x90\x88\xE9\x94\xAE");
    HotkeyCtrl* field = nullptr;
    int textEvents = 0;
};

TEST_F(KitHotkeyCtrl, CapturesCombinationsAndShowsThem) {
    EXPECT_EQ(field->GetValue(), empty);
    EXPECT_TRUE(field->GetToolTipText().StartsWith(empty));
    struct Case {
        int key, modifiers;
        Hotkey value;
        const char* text;
    };
    // Hotkey lists its modifiers before its key, the opposite of Case. The modifiers are bits: Alt
    // 1, Ctrl 2, Shift 4, so Ctrl+Alt is 3. F5 is accepted without a modifier, unlike a letter.
    const Case cases[] = {
        {WXK_SPACE, wxMOD_CONTROL | wxMOD_ALT, {3, 32}, "Ctrl+Alt+Space"},
        {'A', wxMOD_SHIFT, {4, 65}, "Shift+A"},
        {WXK_F5, 0, {0, 344}, "F5"},
        {WXK_BACK, wxMOD_CONTROL, {2, 8}, "Ctrl+Backspace"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Press(c.key, c.modifiers)) << c.text;  // consumed
        EXPECT_EQ(field->GetHotkey(), c.value) << c.text;
        EXPECT_EQ(field->GetValue(), c.text);
    }
    EXPECT_EQ(textEvents, 0);
}

TEST_F(KitHotkeyCtrl, ClearsWithEscBackspaceOrDeleteAlone) {
    // Esc clears even with Ctrl held, whereas Ctrl+Backspace is a combination of its own and is
    // captured. The int cast gives the pairs one type, which the braced list needs.
    for (auto [key, modifiers] : {std::pair{WXK_ESCAPE, 0}, std::pair{WXK_ESCAPE, int(wxMOD_CONTROL)},
                                  std::pair{WXK_BACK, 0}, std::pair{WXK_DELETE, 0}}) {
        // Set again in each round; otherwise later keys would be tried on a field that is already
        // empty.
        field->SetHotkey({3, 'K'});
        EXPECT_FALSE(Press(key, modifiers));
        EXPECT_EQ(field->GetHotkey(), Hotkey{}) << key;
        EXPECT_EQ(field->GetValue(), empty);
    }
    EXPECT_EQ(textEvents, 0);
}

TEST_F(KitHotkeyCtrl, ModifiersAloneAndPlainKeysLeaveTheValue) {
    field->SetHotkey({2, 'Q'});
    EXPECT_FALSE(Press(WXK_CONTROL, wxMOD_CONTROL));  // swallowed
    EXPECT_FALSE(Press(WXK_ALT, wxMOD_ALT));
    for (int key : {int('A'), int('5'), int(WXK_TAB), int(WXK_RETURN)}) {
        EXPECT_TRUE(Press(key)) << key;  // passed on: Tab moves on, Enter reaches the dialog
    }
    EXPECT_EQ(field->GetHotkey(), (Hotkey{2, 'Q'}));
    EXPECT_EQ(field->GetValue(), "Ctrl+Q");
}

TEST_F(KitHotkeyCtrl, WindowsKeyHeldCountsAsWin) {
    // The event carries no modifier at all, so the 8 in the result can come only from the
    // platform's key state. Without it a plain E would be passed on and not captured.
    fake_platform::WinKeyDown() = true;
    EXPECT_FALSE(Press('E'));
    EXPECT_EQ(field->GetHotkey(), (Hotkey{8, 'E'}));
    EXPECT_EQ(field->GetValue(), "Win+E");
}

TEST_F(KitHotkeyCtrl, SetHotkeyNormalisesAndRefuses) {
    struct Case {
        Hotkey in, stored;
    };
    // A letter without modifiers is stored as nothing, and so is Alt+Esc. In 18 = 16 + 2 the
    // unknown bit 16 is dropped and Ctrl stays. Modifiers without a key are kept as they are.
    for (const Case& c : {Case{{0, 65}, {0, 0}}, Case{{18, 65}, {2, 65}}, Case{{3, 0}, {3, 0}},
                          Case{{1, 27}, {0, 0}}}) {
        field->SetHotkey(c.in);
        EXPECT_EQ(field->GetHotkey(), c.stored) << c.in.modifiers << "," << c.in.key;
    }
    EXPECT_EQ(field->GetValue(), empty);  // {3, 0} shows as unset
    // Writes the field directly, past the checks of SetHotkey, so the text changes only when
    // UpdateText is called.
    field->hotkey = {3, 'Z'};
    field->UpdateText();
    EXPECT_EQ(field->GetValue(), "Ctrl+Alt+Z");
    EXPECT_EQ(textEvents, 0);
}

TEST_F(KitHotkeyCtrl, EscInADialogClearsTheFieldAndKeepsTheDialogOpen) {
    wxDialog dialog(frame, wxID_ANY, "hotkey", wxPoint(40, 40), wxSize(300, 160));
    auto* inDialog = new HotkeyCtrl(&dialog, wxID_ANY, wxSize(200, 30));
    inDialog->SetHotkey({3, 'K'});
    bool stillOpen = false;
    bool released = false;
    // Queued now, run once ShowModal has its event loop going; the steps need a dialog that is
    // already modal.
    dialog.CallAfter([&] {
        inDialog->SetFocus();
        guitest::PumpUntil([&] { return inDialog->HasFocus(); });
        // Bound before the key is sent, or its release could be missed. Once set, the flag stays
        // set, and Skip lets the release go on to its usual handling.
        inDialog->Bind(wxEVT_KEY_UP, [&](wxKeyEvent& event) {
            released = released || event.GetKeyCode() == WXK_ESCAPE;
            event.Skip();
        });
        wxUIActionSimulator sim;
        sim.MouseMove(inDialog->GetScreenRect().GetPosition() + wxPoint(20, 10));
        // Pressed again only where the press went missing (a second one would close the dialog).
        guitest::RepeatInputUntil([&] { sim.Char(WXK_ESCAPE); }, [&] { return inDialog->GetHotkey().key == 0; }, 5000);
        // The whole key has been handled once its release arrives (a closed dialog gets none).
        guitest::PumpUntil([&] { return released || !dialog.IsModal(); });
        // A close that is still queued takes effect here, before the dialog is asked whether it is
        // modal.
        guitest::PumpQueued(dialog);
        stillOpen = dialog.IsModal();
        dialog.EndModal(wxID_OK);
    });
    guitest::ModalGuard guard(dialog);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(inDialog->GetHotkey(), Hotkey{});
}

}  // namespace
