/*
 * Draws a rounded field behind a borderless search control and keeps its border colour in step
 * with the focus. The constructor creates the control, insets it with a sizer and listens to the
 * focus events of the control and its inner windows. Those events only invalidate the panel;
 * OnPaint then asks the control whether it has the focus and picks the colour.
 */
#include "ui/kit/search_box.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

#include "platform/native_style.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

namespace {

// The focus events of the search control, or of its parts where it is built of several windows
// (the generic control on Windows keeps the focus in an inner text field).
void BindFocusRepaint(wxWindow* window, wxWindow* box) {
    auto repaint = [box](wxFocusEvent& event) {
        box->Refresh();
        event.Skip();
    };
    window->Bind(wxEVT_SET_FOCUS, repaint);
    window->Bind(wxEVT_KILL_FOCUS, repaint);
    // Reaches only the windows that exist at the time of the call, so it must run after the
    // control has been built.
    for (wxWindow* child : window->GetChildren()) BindFocusRepaint(child, box);
}

}  // namespace

SearchBox::SearchBox(wxWindow* parent, int height)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel"),
      search_(nullptr),
      height_(height) {
    // wxAutoBufferedPaintDC needs this style, and it has to be set before the first paint; the
    // system then erases nothing and OnPaint must cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(ThemeBackground);
    search_ = new wxSearchCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxTE_PROCESS_ENTER, wxDefaultValidator, "searchCtrl");
    search_->SetBackgroundColour(ThemeSurface);
    search_->SetForegroundColour(ThemeText);
    search_->ShowCancelButton(true);
    platform::ClearNativeEntryFrame(reinterpret_cast<uintptr_t>(search_->GetHandle()));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // The side margin of 10 DIP keeps the rectangular control clear of the frame's corners, which
    // have a radius of 8.
    sizer->Add(search_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(10));
    SetSizer(sizer);
    RefreshHeight();

    Bind(wxEVT_PAINT, &SearchBox::OnPaint, this);
    BindFocusRepaint(search_, this);
    RepaintOnResize(this);
}

SearchBox::~SearchBox() = default;

void SearchBox::RefreshHeight() {
    SetMinSize(wxSize(-1, FromDIP(height_)));
    InvalidateBestSize();
    Layout();
    // The new minimum height takes effect only when the sizer holding this box runs again, so the
    // parent is laid out too.
    if (GetParent()) GetParent()->Layout();
    Refresh();
}

bool SearchBox::HasFocusInside() const {
    // Climbs from the focused window to the top; with no focus in this program the loop never
    // starts and the answer is false.
    for (const wxWindow* w = FindFocus(); w; w = w->GetParent()) {
        if (w == this) return true;
    }
    return false;
}

void SearchBox::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    wxGCDC dc(paintDc);
    const bool focused = search_->HasFocus();
    dc.SetPen(wxPen(focused ? ThemeAccent : ThemeBorderStrong, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(ThemeSurface));
    // One DIP inwards, so the border line is not cut off at the window's edge.
    dc.DrawRoundedRectangle(GetClientRect().Deflate(FromDIP(1)), FromDIP(8));
}
