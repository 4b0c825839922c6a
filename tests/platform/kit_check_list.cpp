// The check lists' boxes as the real toolkit draws them: on the selected row an empty box is as
// plain to see as on the others.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/frame.h>

#include "gui_test.h"
#include "ui/kit/check_list.h"
#include "ui/kit/theme.h"
#include "window_capture.h"

namespace {

// The list as it shows once it stopped changing: a native list sends no paint event to wait for.
wxImage Settled(wxWindow* window) {
    wxImage shown, last;
    int unchanged = 0;
    EXPECT_TRUE(guitest::PumpUntil([&] {
        shown = guitest::CaptureClientAsDrawn(window);
        const bool same = last.IsOk() && shown.GetSize() == last.GetSize() &&
                          std::equal(shown.GetData(), shown.GetData() + 3 * shown.GetWidth() * shown.GetHeight(),
                                     last.GetData());
        unchanged = same ? unchanged + 1 : 0;
        last = shown;
        return unchanged >= 3;
    }));
    return shown;
}

TEST(KitCheckList, AnEmptyBoxShowsOnTheSelectedRow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "check list", wxPoint(0, 0), wxSize(420, 240));
    const wxString rows[] = {"First", "Second", "Third"};
    auto* list = new wxCheckListBox(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, rows,
                                    wxBORDER_NONE | wxLB_SINGLE);
    list->SetBackgroundColour(ThemeSurface);
    ShowBoxesOnSelection(*list);
    frame->Show();
    ASSERT_TRUE(guitest::BringToTop(*frame));
    list->SetSelection(1);
    list->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return list->HasFocus(); }));
    const wxImage shot = Settled(list);

    // The selected row: where the list's right end is not the list's light background.
    const int right = shot.GetWidth() - 6;
    int top = -1, bottom = -1;
    for (int y = 0; y < shot.GetHeight(); ++y) {
        if (guitest::ColourNear(guitest::PixelAt(shot, right, y), ThemeSurface, 24)) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    ASSERT_GE(top, 0) << "no selected row drawn";
    const int height = bottom - top + 1;
    ASSERT_GE(height, 12);
    // Its box, at the row's left end, keeps a light inside (a selected row's label is light too,
    // but it starts to the right of the box).
    const wxRect box(0, top, std::min(height, shot.GetWidth()), height);
    EXPECT_GE(guitest::CountPixelsNear(shot, box, *wxWHITE, 24), (height / 3) * (height / 3))
        << "the empty box is hardly to be seen on the selection";
    frame->Destroy();
}

}  // namespace
