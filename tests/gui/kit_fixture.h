// A shown frame to host one control, and synthetic input sent straight to a window (real input
// needs the X focus, which a display without a window manager hands out unreliably).
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "gui_test.h"
#include "ui/kit/theme.h"
#include "window_capture.h"

namespace kittest {

class KitFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "kit", wxPoint(0, 0), wxSize(600, 420));
        host = new wxPanel(frame, wxID_ANY);
        host->SetBackgroundColour(ThemeBackground);
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(guitest::PumpUntil([this] { return frame->IsShownOnScreen(); }));
        // Keep the real pointer off the controls so that it sends them no enter or leave.
        ASSERT_TRUE(guitest::RealMouse().MoveOff(*frame));
        guitest::PumpQueued(*frame);  // the enter and leave events of the way out come before
        // Wine moves the X pointer after its own cursor, with nothing to wait for: give it the
        // time (a window that still gets the pointer shows a hover, never a pass by chance).
        guitest::RunLoopFor(50);
    }
    void TearDown() override { frame->Destroy(); }

    // Gives the control a fixed place and size on the host.
    template <class T>
    T* Place(T* control, const wxSize& size, const wxPoint& pos = wxPoint(20, 20)) {
        control->SetSize(wxRect(pos, size));
        return control;
    }

    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
};

inline void SendMouse(wxWindow* w, wxEventType type, const wxPoint& pos, bool leftDown = false) {
    wxMouseEvent event(type);
    event.SetPosition(pos);
    event.m_leftDown = leftDown;
    event.SetEventObject(w);
    event.SetId(w->GetId());
    w->HandleWindowEvent(event);
}

inline void Click(wxWindow* w, const wxPoint& down, const wxPoint& up) {
    SendMouse(w, wxEVT_LEFT_DOWN, down, true);
    SendMouse(w, wxEVT_LEFT_UP, up);
}

// Returns whether the handlers passed the key on.
inline bool SendKey(wxWindow* w, wxEventType type, int key, int modifiers = 0) {
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_altDown = (modifiers & wxMOD_ALT) != 0;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.m_metaDown = (modifiers & wxMOD_META) != 0;
    event.SetEventObject(w);
    event.SetId(w->GetId());
    w->HandleWindowEvent(event);
    return event.GetSkipped();
}

inline void LoseCapture(wxWindow* w) {
    // What the toolkit does when another window takes the mouse: release, then tell.
    if (w->HasCapture()) w->ReleaseMouse();
    wxMouseCaptureLostEvent event(w->GetId());
    event.SetEventObject(w);
    w->HandleWindowEvent(event);
}

// Shows a small modal dialog beside parent and ends it once it is on the screen, as a click's
// handler that opens a dialog does: the rest of the program is disabled meanwhile.
inline void ShowModalDialog(wxWindow* parent) {
    wxDialog dialog(parent, wxID_ANY, "modal", parent->GetScreenRect().GetTopRight() + wxPoint(20, 0),
                    wxSize(160, 100));
    dialog.CallAfter([&] {
        EXPECT_TRUE(guitest::PumpUntil([&] { return dialog.IsShownOnScreen(); }));
        dialog.EndModal(wxID_OK);
    });
    guitest::ModalGuard guard(dialog);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}

// Counts the paints of a window; the window's own painting still runs.
struct PaintCounter {
    explicit PaintCounter(wxWindow* w) : window(w) {
        w->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
    }
    int Repaints() {
        paints = 0;
        window->Update();
        guitest::PumpQueued(*window);  // a repaint still due is done by then
        return paints;
    }
    wxWindow* window;
    int paints = 0;
};

}  // namespace kittest
