/*
 * Paints two small controls by hand on a buffered DC: a note glyph whose shapes come from
 * LayOutNoteGlyph, and a pill whose arrow comes from ToggleArrow. Sizes are in DIP and go through
 * FromDIP. The pill takes its hover and press state from input_, which also runs onClick_. A click
 * doesn't flip the pill itself: the arrow and the tooltip change when SetCollapsed is called.
 */
#include "ui/notes/note_controls.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include "core/wx_text.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_geometry.h"

NoteGlyph::NoteGlyph(wxWindow* parent, int side)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                wxASCII_STR(wxControlNameStr)),
      side_(side) {
    // wxAutoBufferedPaintDC in OnPaint needs this style, and OnPaint clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (parent) SetBackgroundColour(parent->GetBackgroundColour());
    SetMinSize(FromDIP(wxSize(side_, side_)));
    // DoGetBestSize returns the minimum size just set, so a best size cached earlier has to be
    // dropped.
    InvalidateBestSize();
    Refresh();
    Bind(wxEVT_PAINT, &NoteGlyph::OnPaint, this);
}

NoteGlyph::~NoteGlyph() = default;

void NoteGlyph::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    const NoteGlyphGeometry g = LayOutNoteGlyph(GetClientSize(), [this](int d) { return FromDIP(d); });
    // The background is already cleared here, so a control without room for the glyph shows as
    // plain background.
    if (g.empty) return;
    wxGCDC dc(paintDc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeShadow));
    // The badge's own shape one DIP lower, drawn first so that the badge covers all but its lower
    // rim.
    wxRect shadow = g.badge;
    shadow.Offset(0, FromDIP(1));
    dc.DrawRoundedRectangle(shadow, g.badgeRadius);
    dc.SetPen(wxPen(ThemeAccentSoft, 1));
    dc.SetBrush(wxBrush(ThemeAccentSoft));
    dc.DrawRoundedRectangle(g.badge, g.badgeRadius);
    dc.SetPen(wxPen(ThemeBorderStrong, 1));
    dc.SetBrush(wxBrush(ThemeSurface));
    dc.DrawRoundedRectangle(g.page, g.pageRadius);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeAccentSoft));
    wxPoint fold[3] = {g.fold[0], g.fold[1], g.fold[2]};
    dc.DrawPolygon(3, fold, 0, 0, wxODDEVEN_RULE);
    dc.SetPen(wxPen(ThemeAccentText, g.lineWidth));
    for (int i = 0; i < 3; ++i) dc.DrawLine(g.lineStartX, g.lineY[i], g.lineEndX[i], g.lineY[i]);
}

SidebarToggle::SidebarToggle(wxWindow* parent)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS,
                wxDefaultValidator, wxASCII_STR(wxControlNameStr)),
      input_(this, [this] {
          // Read at click time, so SetOnClick may come after construction, and a click before it
          // does nothing.
          if (onClick_) onClick_();
      }) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetMinSize(FromDIP(wxSize(18, 44)));
    InvalidateBestSize();
    Refresh();
    Bind(wxEVT_PAINT, &SidebarToggle::OnPaint, this);
    SetToolTip(U("收起左侧列表"));
}

SidebarToggle::~SidebarToggle() = default;

void SidebarToggle::SetCollapsed(bool collapsed) {
    const bool changed = collapsed != collapsed_;
    collapsed_ = collapsed;
    SetToolTip(collapsed_ ? U("展开左侧列表") : U("收起左侧列表"));
    if (changed) Refresh();
}

void SidebarToggle::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    wxGCDC dc(paintDc);
    const wxRect r = GetClientRect().Deflate(FromDIP(1));
    wxColour fill = ThemeAccentSoft;
    wxColour arrow = ThemeAccentText;
    // Pressed is asked first, as a pressed pill is usually hovered too.
    if (input_.Pressed()) {
        fill = ThemeAccentPressed;
        arrow = *wxWHITE;
    } else if (input_.Hovered()) {
        fill = ThemeAccent;
        arrow = *wxWHITE;
    }
    dc.SetPen(wxPen(fill, 1));
    dc.SetBrush(wxBrush(fill));
    // Half the width as radius gives round ends: at 100% scale 18 less 1 on each side is 16, so
    // the radius is 8.
    dc.DrawRoundedRectangle(r, r.width / 2);
    const auto points = ToggleArrow(r, collapsed_, [this](int d) { return FromDIP(d); });
    dc.SetPen(wxPen(arrow, FromDIP(2)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxPoint line[3] = {points[0], points[1], points[2]};
    dc.DrawLines(3, line);
    // The brush is still transparent from the arrow, so this ring leaves the fill and the arrow
    // visible.
    if (HasFocus() && IsEnabled()) {
        const wxRect r2 = wxRect(r).Deflate(FromDIP(2));
        dc.SetPen(wxPen(input_.Hovered() || input_.Pressed() ? *wxWHITE : ThemeAccent, 1, wxPENSTYLE_DOT));
        dc.DrawRoundedRectangle(r2, r2.width / 2);
    }
}
