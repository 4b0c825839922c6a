/*
 * Paints a text badge whose minimum size follows its text. The constructor and SetText both end in
 * UpdateSize, which measures with the control's current font, so the font has to be set before it
 * runs. OnPaint uses the same font and centres the text in whatever client area the layout gave.
 */
#include "ui/kit/pill_label.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>

#include <algorithm>

#include "ui/kit/button_metrics.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

PillLabel::PillLabel(wxWindow* parent, const wxString& text, int style)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                wxDefaultValidator, "control"),
      text_(text),
      style_(style) {
    // wxAutoBufferedPaintDC requires this style; the system then erases nothing, and OnPaint has
    // to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (parent) SetBackgroundColour(parent->GetBackgroundColour());
    wxFont font = GetFont();
    // One point smaller than the default, but not below 8: 9 gives 8, and 8 stays 8.
    font.SetPointSize(std::max(font.GetPointSize() - 1, 8));
    if (style_ == 0) font.MakeBold();
    SetFont(font);
    UpdateSize();
    Bind(wxEVT_PAINT, &PillLabel::OnPaint, this);
    RepaintOnResize(this);
}

PillLabel::~PillLabel() = default;

void PillLabel::SetText(const wxString& text) {
    if (text == text_) return;
    text_ = text;
    UpdateSize();
}

void PillLabel::UpdateSize() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize size = PillLabelMinSize(dc.GetTextExtent(text_).x, [this](int d) { return FromDIP(d); });
    // A text of the same width (a count that keeps its digits) lays nothing out again.
    if (size != GetMinSize()) {
        SetMinSize(size);
        // The toolkit caches the best size, which here is the minimum size, so the cache must be
        // dropped before the parent lays out.
        InvalidateBestSize();
        if (GetParent()) GetParent()->Layout();
    }
    // Needed even when the size is unchanged, since the text may differ.
    Refresh();
}

void PillLabel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);
    text.SetFont(GetFont());
    const wxRect rect = GetClientRect().Deflate(FromDIP(1));
    const bool accent = style_ == 0;
    dc.SetPen(wxPen(accent ? ThemeAccentSoft : ThemeBorder, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(accent ? ThemeAccentSoft : ThemeSurfaceAlt));
    // Half the height as radius makes the ends semicircles: 20 high gives 10.
    dc.DrawRoundedRectangle(rect, rect.height / 2);
    const wxSize extent = text.Extent(text_);
    text.Draw(text_, rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2,
              accent ? ThemeAccentText : ThemeTextMuted);
}
