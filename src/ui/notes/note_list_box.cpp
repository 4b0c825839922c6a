#include "ui/notes/note_list_box.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>

#include "core/wx_text.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_geometry.h"
#include "ui/notes/note_text.h"

// Measures only a part of the preview: a preview cut that still overflows ends in the same
// ellipsis as the whole content would. Most characters are several pixels wide, so a cut at one
// per 4 pixels mostly does; when it fits, the cut at one per pixel, which no character is
// narrower than, always does.
wxString FittedRowMeta(const Note& note, wxDC& dc, int width) {
    const size_t shortCut = static_cast<size_t>(width) / 4 + 1;
    const wxString meta = NoteRowMeta(note, shortCut);
    wxString fitted = wxControl::Ellipsize(meta, dc, wxELLIPSIZE_END, width);
    if (fitted == meta && note.content.size() > shortCut)
        fitted = wxControl::Ellipsize(NoteRowMeta(note, static_cast<size_t>(width) + 1), dc, wxELLIPSIZE_END, width);
    return fitted;
}

NoteListBox::NoteListBox(wxWindow* parent) : RowListBox(parent) {
    const RowFonts fonts = MakeRowFonts(GetFont());
    titleFont_ = fonts.title;
    metaFont_ = fonts.meta;
    badgeFont_ = fonts.badge;
}

NoteListBox::~NoteListBox() = default;

void NoteListBox::SetNotes(std::vector<Note> notes) {
    notes_ = std::move(notes);
    ResetRows(notes_.size());
}

void NoteListBox::SetNote(size_t n, Note note) {
    if (n >= notes_.size()) return;
    notes_[n] = std::move(note);
    RefreshRow(n);
}

wxCoord NoteListBox::OnMeasureItem(size_t) const { return FromDIP(76); }

void NoteListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= notes_.size()) return;
    const Note& note = notes_[n];
    const DipFn dip = [this](int d) { return FromDIP(d); };
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxString badgeText = wxString::Format("v%d", note.version);
    dc.SetFont(badgeFont_);
    const RowPill badge = NoteRowBadge(rect, dc.GetTextExtent(badgeText), dip);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeAccentSoft));
    dc.DrawRoundedRectangle(badge.rect, badge.rect.height / 2);
    dc.SetTextForeground(ThemeAccentText);
    dc.DrawText(badgeText, badge.text);

    const int x0 = rect.x + dip(18);
    const int y0 = rect.y + dip(13);
    dc.SetFont(titleFont_);
    dc.SetTextForeground(ThemeText);
    const int titleWidth = NoteRowTitleWidth(rect, badge, dip);
    dc.DrawText(wxControl::Ellipsize(NoteRowTitle(note), dc, wxELLIPSIZE_END, titleWidth), x0, y0 - dip(1));

    dc.SetFont(metaFont_);
    dc.SetTextForeground(ThemeTextMuted);
    const int metaWidth = std::max(dip(20), rect.width - dip(36));
    dc.DrawText(FittedRowMeta(note, dc, metaWidth), x0, rect.y + dip(42));
}
