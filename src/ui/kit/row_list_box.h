// The owner-drawn list boxes' common rows: set-up, the hover row that follows the mouse, and the
// row background (plain, hovered, selected with its accent bar). A list box derives from this,
// draws its own row content and gives its own row height.
#pragma once

#include <cstddef>

#include <wx/font.h>
#include <wx/vlbox.h>

#include "ui/kit/dip.h"

// The rounded fill of a hovered or selected row: the row less 7 DIP left and right, 4 top and bottom.
wxRect RowHighlightRect(const wxRect& row, const DipFn& dip);
// The selected row's accent bar inside that fill: 4 DIP in, 10 DIP from top and bottom, 3 DIP wide.
wxRect RowAccentBarRect(const wxRect& highlight, const DipFn& dip);

// The fonts of a row list: one point larger and bold; one point smaller, not below 8; that bold.
struct RowFonts {
    wxFont title, meta, badge;
};
RowFonts MakeRowFonts(const wxFont& base);

class RowListBox : public wxVListBox {
public:
    explicit RowListBox(wxWindow* parent);
    ~RowListBox() override;

    int HoverRow() const { return hoverRow_; }

protected:
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    // Takes the new row count: no hover row, the count set, the whole list repainted.
    void ResetRows(size_t count);

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);

    int hoverRow_ = -1;
};
