#include "ui/notes/note_list_box.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/graphics.h>

#include "core/wx_text.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_geometry.h"
#include "ui/notes/note_text.h"

wxString FittedTexts::Fit(const wxString& text, const wxDC& dc, int width) {
    Key key{width, text};
    if (auto found = fitted_.find(key); found != fitted_.end()) return found->second;
    if (fitted_.size() >= kMaxTexts) fitted_.clear();
    wxString fitted = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, kRowEllipsizeFlags);
    fitted_.emplace(std::move(key), fitted);
    return fitted;
}

namespace {

// Draws one line of text as dc.DrawText does, but where the DC draws through a graphics context
// (the toolkit's paint DC does), without measuring the text again afterwards for the DC's
// bounding box, which no row needs.
void DrawLine(wxDC& dc, const wxString& text, int x, int y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && text.find('\n') == wxString::npos) {
        if (!text.empty()) gc->DrawText(text, x, y);
        return;
    }
    dc.DrawText(text, x, y);
}

}  // namespace

// Measures only a part of the preview: a preview cut that still overflows ends in the same
// ellipsis as the whole content would. Most characters are several pixels wide, so a cut at one
// per 4 pixels mostly does, and one at one per pixel nearly always. Zero-width spaces and
// combining marks are narrower than a pixel, though: while a cut fits and the content goes on,
// a longer cut is measured, up to the whole content.
wxString FittedRowMeta(const Note& note, int width, const std::function<wxString(const wxString&)>& fit) {
    const size_t perPixel = static_cast<size_t>(width) + 1;
    size_t cut = static_cast<size_t>(width) / 4 + 1;
    wxString meta = NoteRowMeta(note, cut);
    wxString fitted = fit(meta);
    // A cut of as many characters as the content has bytes takes it whole.
    while (fitted == meta && note.content.size() > cut) {
        cut = cut < perPixel ? perPixel : cut * 8;
        meta = NoteRowMeta(note, cut);
        fitted = fit(meta);
    }
    return fitted;
}

wxString FittedRowMeta(const Note& note, const wxDC& dc, int width) {
    return FittedRowMeta(note, width, [&](const wxString& text) {
        return wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, kRowEllipsizeFlags);
    });
}

NoteListBox::NoteListBox(wxWindow* parent) : RowListBox(parent) {
    const RowFonts fonts = MakeRowFonts(GetFont());
    titleFont_ = fonts.title;
    metaFont_ = fonts.meta;
    badgeFont_ = fonts.badge;
    // A font of its own, so that a paint DC does not look the default up in the toolkit's styles.
    SetFont(GetFont());
    Bind(wxEVT_DPI_CHANGED, &NoteListBox::OnDpiChanged, this);
}

NoteListBox::~NoteListBox() = default;

void NoteListBox::SetRows(const std::vector<Note>& notes, std::vector<size_t> rows) {
    notes_ = &notes;
    rows_ = std::move(rows);
    ResetRows(rows_.size());
}

void NoteListBox::OnDpiChanged(wxDPIChangedEvent& event) {
    // The same fonts may measure differently at another scale.
    titles_.Clear();
    metas_.Clear();
    badgeExtents_.clear();
    event.Skip();
}

void NoteListBox::PrepareRows(const std::vector<Note>& notes, size_t begin, size_t end) {
    // A row is as wide as the list's client area (the list has no margins).
    const int width = GetClientSize().x;
    if (width <= 0) return;
    wxClientDC dc(this);
    for (size_t i = begin; i < end && i < notes.size(); ++i) TextsOf(notes[i], dc, width);
}

wxCoord NoteListBox::OnMeasureItem(size_t) const { return FromDIP(76); }

NoteListBox::RowTexts NoteListBox::TextsOf(const Note& note, wxDC& dc, int width) const {
    const DipFn dip = [this](int d) { return FromDIP(d); };
    RowTexts texts;
    texts.badge = wxString::Format("v%d", note.version);
    auto extent = badgeExtents_.find(texts.badge);
    if (extent == badgeExtents_.end()) {
        dc.SetFont(badgeFont_);
        extent = badgeExtents_.emplace(texts.badge, dc.GetTextExtent(texts.badge)).first;
    }
    const wxRect row(0, 0, width, OnMeasureItem(0));
    const int titleWidth = NoteRowTitleWidth(row, NoteRowBadge(row, extent->second, dip), dip);
    dc.SetFont(titleFont_);
    texts.title = titles_.Fit(NoteRowTitle(note), dc, titleWidth);
    dc.SetFont(metaFont_);
    const int metaWidth = std::max(dip(20), width - dip(36));
    texts.meta = FittedRowMeta(note, metaWidth, [&](const wxString& text) { return metas_.Fit(text, dc, metaWidth); });
    return texts;
}

void NoteListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (!notes_ || n >= rows_.size() || rows_[n] >= notes_->size()) return;
    const RowTexts texts = TextsOf(RowNote(n), dc, rect.width);
    const DipFn dip = [this](int d) { return FromDIP(d); };
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const RowPill badge = NoteRowBadge(rect, badgeExtents_.at(texts.badge), dip);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeAccentSoft));
    dc.DrawRoundedRectangle(badge.rect, badge.rect.height / 2);
    dc.SetFont(badgeFont_);
    dc.SetTextForeground(ThemeAccentText);
    DrawLine(dc, texts.badge, badge.text.x, badge.text.y);

    const int x0 = rect.x + dip(18);
    const int y0 = rect.y + dip(13);
    dc.SetFont(titleFont_);
    dc.SetTextForeground(ThemeText);
    DrawLine(dc, texts.title, x0, y0 - dip(1));

    dc.SetFont(metaFont_);
    dc.SetTextForeground(ThemeTextMuted);
    DrawLine(dc, texts.meta, x0, rect.y + dip(42));
}
