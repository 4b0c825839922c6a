/*
 * Draws the rows of a note's version list. SetVersions keeps its own copy of the versions and
 * resets the row count, and the drawing code then looks up each row by index in that copy. The
 * first entry gets the pill for the latest version, so callers must pass the newest first.
 */
#include "ui/notes/version_list_box.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>

#include "core/wx_text.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_geometry.h"
#include "ui/notes/note_list_box.h"

VersionListBox::VersionListBox(wxWindow* parent) : RowListBox(parent) {
    const RowFonts fonts = MakeRowFonts(GetFont());
    titleFont_ = fonts.title;
    metaFont_ = fonts.meta;
    badgeFont_ = fonts.badge;
}

VersionListBox::~VersionListBox() = default;

void VersionListBox::SetVersions(const std::vector<NoteVersion>& versions) {
    // Stored before the rows are reset, so that a row drawn from then on finds its version.
    versions_ = versions;
    ResetRows(versions_.size());
}

wxCoord VersionListBox::OnMeasureItem(size_t) const { return FromDIP(56); }

void VersionListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= versions_.size()) return;
    const NoteVersion& version = versions_[n];
    const DipFn dip = [this](int d) { return FromDIP(d); };
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // As in the note list: 4 DIP clear of the selected row's accent bar, which ends at 14 DIP.
    const int x0 = rect.x + dip(18);
    const int y0 = rect.y + dip(9);

    // With a 300 pixel row at 100% scaling the label gets 268 pixels; the floor keeps a very
    // narrow row from giving a negative width.
    int labelWidth = std::max(dip(20), rect.width - dip(32));
    if (n == 0) {
        const wxString latest = U("最新");
        dc.SetFont(badgeFont_);
        const RowPill pill = VersionRowPill(rect, dc.GetTextExtent(latest), dip);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ThemeAccentSoft));
        dc.DrawRoundedRectangle(pill.rect, pill.rect.height / 2);
        dc.SetTextForeground(ThemeAccentText);
        dc.DrawText(latest, pill.text);
        // The label ends 8 DIP before the pill.
        labelWidth = std::max(dip(20), pill.rect.x - x0 - dip(8));
    }
    // Set before Ellipsize, which measures with the font selected in dc.
    dc.SetFont(titleFont_);
    dc.SetTextForeground(ThemeText);
    const wxString label = wxString::Format(U("版本 %d"), version.version);
    dc.DrawText(wxControl::Ellipsize(label, dc, wxELLIPSIZE_END, labelWidth), x0, y0 - dip(1));
    dc.SetFont(metaFont_);
    dc.SetTextForeground(ThemeTextMuted);
    dc.DrawText(U(version.saved_at), x0, rect.y + dip(30));
}
