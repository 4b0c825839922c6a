#include "ui/kit/card_panel.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

CardPanel::CardPanel(wxWindow* parent, const wxColour& background, const wxColour& border,
                     int radius, bool shadow)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel"),
      background_(background),
      border_(border),
      radius_(radius),
      shadow_(shadow) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(background_);  // so that child controls take the card's colour
    // Tab goes to what the card holds and never stops at the card itself, which shows no focus
    // (the notes page's card while no note is open holds nothing that takes it).
    m_container.DisableSelfFocus();
    Bind(wxEVT_PAINT, &CardPanel::OnPaint, this);
    RepaintOnResize(this);
}

CardPanel::~CardPanel() = default;

void CardPanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    wxGCDC dc(paintDc);
    const wxRect card = GetClientRect().Deflate(FromDIP(1));
    const int radius = FromDIP(radius_);
    if (shadow_) {
        // Shows only below the card: two DIP lower and two DIP narrower on each side.
        const wxRect shade(card.x + FromDIP(2), card.y + FromDIP(2), card.width - FromDIP(4), card.height);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ThemeShadow));
        dc.DrawRoundedRectangle(shade, radius);
    }
    dc.SetPen(border_.IsOk() ? wxPen(border_, 1, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background_));
    dc.DrawRoundedRectangle(card, radius);
}
