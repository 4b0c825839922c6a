// Proves the GUI test set-up on both builds: a real frame, a simulated click, a pixel probe of
// a drawn bitmap and a message box answered by the test hook.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/testing.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "gui_test.h"
#include "core/wx_text.h"

TEST(Harness, SimulatedClickReachesButtonAndMessageBoxIsAnswered) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, U("测试窗口"), wxPoint(40, 40),
                              wxSize(320, 200));
    auto* button = new wxButton(frame, wxID_ANY, U("确定"), wxPoint(20, 20),
                                wxSize(120, 40));
    int answer = 0;
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        ++clicks;
        answer = wxMessageBox(U("继续吗？"), U("确认"),
                              wxYES_NO | wxNO_DEFAULT, frame);
    });
    ASSERT_TRUE(guitest::BringToTop(*frame));
    ASSERT_TRUE(guitest::PumpUntil([&] { return frame->IsShownOnScreen() && button->IsShownOnScreen(); }));
    ASSERT_TRUE(guitest::PumpQueued(*frame));  // the sizing that follows the showing is done

    guitest::RealMouse mouse;
    const wxPoint centre = button->ClientToScreen(wxPoint(60, 20));
    wxTEST_DIALOG(
        {
            // A loaded machine can drop the click: it is given again until one arrives.
            ASSERT_TRUE(guitest::RepeatInputUntil([&] { if (mouse.MoveTo(centre)) mouse.Click(); },
                                                  [&] { return clicks >= 1; }));
        },
        wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(answer, wxYES);
    frame->Destroy();
}

TEST(Harness, DrawnPixelsCanBeProbed) {
    wxBitmap bmp(40, 40, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(wxColour(243, 245, 250)));
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(37, 99, 235)));
        dc.DrawRectangle(10, 10, 20, 20);
    }
    const wxImage img = bmp.ConvertToImage();
    EXPECT_EQ(wxColour(img.GetRed(20, 20), img.GetGreen(20, 20), img.GetBlue(20, 20)),
              wxColour(37, 99, 235));
    EXPECT_EQ(wxColour(img.GetRed(2, 2), img.GetGreen(2, 2), img.GetBlue(2, 2)),
              wxColour(243, 245, 250));
}
