/*
 * Draws the tabs as pills and turns clicks and arrow keys into a selection that it reports through
 * one callback. Labels go in through SetTabs, Relayout measures them into tabRects, and both
 * painting and hit testing use those rectangles. Painting lays out again first, so the mouse
 * handlers work with what was last shown.
 */
#include "ui/settings/tab_strip.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_logic.h"

TabStrip::TabStrip(wxWindow* parent)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator,
                "control") {
    // wxAutoBufferedPaintDC requires this background style; it also keeps the background from
    // being erased before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetMinSize(wxSize(-1, FromDIP(36)));
    Bind(wxEVT_PAINT, &TabStrip::OnPaint, this);
    Bind(wxEVT_MOTION, &TabStrip::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &TabStrip::OnLeaveWindow, this);
    Bind(wxEVT_LEFT_UP, &TabStrip::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &TabStrip::OnKeyDown, this);
    Bind(wxEVT_SIZE, &TabStrip::OnSize, this);
    // The focus mark comes and goes with the focus.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Refresh();
}

TabStrip::~TabStrip() = default;

void TabStrip::SetTabs(const std::vector<wxString>& labels) {
    tabs = labels;
    if (selection < 0 || selection >= static_cast<int>(tabs.size())) selection = 0;
    // The old hover index may mean another tab, or none, among the new labels.
    hoverTab = -1;
    Relayout();
    Refresh();
}

void TabStrip::SetOnChange(std::function<void(int)> callback) { onChange = std::move(callback); }

void TabStrip::SetSelection(int index) {
    // std::clamp needs an upper bound that is not below the lower one, so an empty strip is
    // handled apart.
    selection = tabs.empty() ? 0 : std::clamp(index, 0, static_cast<int>(tabs.size()) - 1);
    Refresh();
}

void TabStrip::Relayout() {
    std::vector<int> widths;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    for (const wxString& label : tabs) widths.push_back(dc.GetTextExtent(label).x);
    tabRects = LayoutSettingsTabs(widths, GetClientSize(), [this](int d) { return FromDIP(d); });
}

void TabStrip::OnPaint(wxPaintEvent&) {
    Relayout();
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeSurface);
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);
    text.SetFont(GetFont());
    for (size_t i = 0; i < tabRects.size() && i < tabs.size(); ++i) {
        const wxRect& r = tabRects[i];
        const int index = static_cast<int>(i);
        // The other tabs' labels in the text colour: muted grey on white read as disabled tabs.
        wxColour fill = ThemeSurface, outline = ThemeBorder, ink = ThemeText;
        if (index == selection) {
            fill = outline = ThemeAccent;
            ink = *wxWHITE;
        } else if (index == hoverTab) {
            fill = outline = ThemeAccentSoft;
            ink = ThemeAccentText;
        }
        dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(fill));
        // A radius of half the height gives fully round ends: 14 for a pill 28 high.
        dc.DrawRoundedRectangle(r, r.height / 2);
        const wxString label = text.EllipsizeEnd(tabs[i], std::max(10, r.width - 16), 0);
        const wxSize extent = text.Extent(label);
        text.Draw(label, r.x + (r.width - extent.x) / 2, r.y + (r.height - extent.y) / 2, ink);
    }
    if (HasFocus()) {
        dc.SetPen(wxPen(ThemeAccent, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(wxRect(GetClientSize()).Deflate(1), 8);
    }
}

void TabStrip::OnMotion(wxMouseEvent& event) {
    const int hit = HitTestSettingsTabs(tabRects, event.GetPosition());
    if (hit != hoverTab) {
        hoverTab = hit;
        Refresh();
    }
    event.Skip();
}

void TabStrip::OnLeaveWindow(wxMouseEvent& event) {
    if (hoverTab != -1) {
        hoverTab = -1;
        Refresh();
    }
    event.Skip();
}

void TabStrip::OnLeftUp(wxMouseEvent& event) {
    const int hit = HitTestSettingsTabs(tabRects, event.GetPosition());
    if (hit < 0) return;
    // A click on the tab that is already selected still takes the focus, but it doesn't call the
    // callback.
    SetFocus();
    if (hit == selection) return;
    selection = hit;
    Refresh();
    // Called after selection is set, so GetSelection gives the new tab inside the callback.
    if (onChange) onChange(selection);
}

void TabStrip::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_LEFT && key != WXK_RIGHT) {
        // Because of wxWANTS_CHARS the Tab key arrives here as an ordinary key, so moving on to
        // the next control has to be done by hand.
        if (!NavigateOnTab(this, event)) event.Skip();
        return;
    }
    const int count = static_cast<int>(tabs.size());
    // Without this the remainder below would divide by zero.
    if (count == 0) return;
    // Wraps around at both ends. With 3 tabs, Left from tab 0 gives (0 + 2) % 3 = 2, and Right
    // from tab 2 gives 0. Adding count - 1 keeps the sum from going negative.
    selection = key == WXK_LEFT ? (selection + count - 1) % count : (selection + 1) % count;
    Refresh();
    if (onChange) onChange(selection);
}

void TabStrip::OnSize(wxSizeEvent& event) {
    // Only a repaint is needed, since OnPaint lays the tabs out for the new size.
    Refresh();
    event.Skip();
}
