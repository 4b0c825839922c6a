/*
 * Paints the shared background of the rows and tracks which one lies under the mouse. A mouse move
 * turns the y position into a row index, keeps it in hoverRow_ and repaints when it changes;
 * OnDrawBackground reads that index together with the selection. ResetRows changes the row count
 * and drops the hover index with it. The shapes come from free functions that take the DIP
 * conversion as an argument, so they need no window.
 */
#include "ui/kit/row_list_box.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/utils.h>

#include "ui/kit/theme.h"

RowFonts MakeRowFonts(const wxFont& base) {
    RowFonts fonts;
    fonts.title = base;
    fonts.title.SetPointSize(base.GetPointSize() + 1);
    fonts.title.SetWeight(wxFONTWEIGHT_BOLD);
    fonts.meta = base;
    // A base of 9 points gives a title of 10 and a meta and badge of 8. From a base of 8 down the
    // meta stays at 8, so a base of 6 has a title of 7 below a meta of 8.
    fonts.meta.SetPointSize(std::max(8, base.GetPointSize() - 1));
    fonts.badge = fonts.meta;
    fonts.badge.SetWeight(wxFONTWEIGHT_BOLD);
    return fonts;
}

wxRect RowHighlightRect(const wxRect& row, const DipFn& dip) {
    wxRect inner = row;
    inner.Deflate(dip(7), dip(4));
    return inner;
}

wxRect RowAccentBarRect(const wxRect& highlight, const DipFn& dip) {
    // At 100% scaling a row 60 high has a highlight of 52 and a bar of 32, starting 14 below the
    // row's top. The highlight must be taller than 20 DIP for the bar to have any height.
    return wxRect(highlight.x + dip(4), highlight.y + dip(10), dip(3), highlight.height - dip(20));
}

RowListBox::RowListBox(wxWindow* parent)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxASCII_STR(wxVListBoxNameStr)) {
    SetBackgroundColour(ThemeSurface);
    SetForegroundColour(ThemeText);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_MOTION, &RowListBox::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &RowListBox::OnMouseLeave, this);
    // The toolkit repaints the chosen row when the focus comes and goes; without one, the first
    // row carries the focus mark.
    auto focusChanged = [this](wxFocusEvent& event) {
        if (GetSelection() == wxNOT_FOUND && GetItemCount() > 0) RefreshRow(0);
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focusChanged);
    Bind(wxEVT_KILL_FOCUS, focusChanged);
}

RowListBox::~RowListBox() = default;

void RowListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeSurface));
    dc.DrawRectangle(rect);
    const bool selected = IsSelected(n);
    const DipFn dip = [this](int d) { return FromDIP(d); };
    const wxRect inner = RowHighlightRect(rect, dip);
    // Selection wins over hover: a chosen row under the mouse keeps the accent fill.
    if (selected || static_cast<int>(n) == hoverRow_) {
        dc.SetBrush(wxBrush(selected ? ThemeAccentSoft : ThemeHover));
        dc.DrawRoundedRectangle(inner, FromDIP(6));
    }
    if (selected) {
        dc.SetBrush(wxBrush(ThemeAccent));
        dc.DrawRoundedRectangle(RowAccentBarRect(inner, dip), FromDIP(2));
    }
    // The focus mark, in the row's margin: around the chosen row, or the first while none is.
    if (HasFocus() && (selected || (n == 0 && GetSelection() == wxNOT_FOUND))) {
        dc.SetPen(wxPen(ThemeAccent, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Inflate changes its rectangle in place, hence the copy. Two DIP outwards still leaves 5
        // at the sides and 2 above and below inside the row.
        dc.DrawRoundedRectangle(wxRect(inner).Inflate(FromDIP(2)), FromDIP(8));
    }
}

void RowListBox::ResetRows(size_t count) {
    // The old index may lie past the new count or name another row; the next mouse move finds it
    // again.
    hoverRow_ = -1;
    SetItemCount(count);
    Refresh();
}

void RowListBox::OnMouseMove(wxMouseEvent& event) {
    int row = -1;
    int y = event.GetPosition().y;
    // The list scrolls by whole rows, so the first visible one starts at y 0. With rows 40 high, y
    // 95 goes to 55, 15, then -25: the third visible row. Below the last row the result stays -1.
    for (size_t n = GetVisibleRowsBegin(); n < GetItemCount(); ++n) {
        y -= static_cast<int>(OnMeasureItem(n));
        if (y < 0) {
            row = static_cast<int>(n);
            break;
        }
    }
    // Most moves stay within one row, and repainting for those would redraw the list for nothing.
    if (row != hoverRow_) {
        hoverRow_ = row;
        Refresh();
    }
    event.Skip();
}

void RowListBox::OnMouseLeave(wxMouseEvent& event) {
    if (hoverRow_ != -1) {
        hoverRow_ = -1;
        Refresh();
    }
    event.Skip();
}
