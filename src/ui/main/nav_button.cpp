/*
 * Paints a sidebar button and turns input into a call of the stored handler. PushButtonInput
 * tracks hover and press and runs the lambda given to it in the constructor. OnPaint combines that
 * state with active_ to choose highlight, colours and font weight, then draws back to front:
 * background, highlight, icon, label, focus ring. DrawIcon works from the icon rectangle's centre
 * in DIP-scaled steps, so the shapes follow the display's scale.
 */
#include "ui/main/nav_button.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <utility>

#include "ui/kit/ellipsis.h"
#include "ui/kit/theme.h"

NavButton::NavButton(wxWindow* parent, const wxString& label, NavButtonKind kind)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator,
                "control"),
      label_(label),
      kind_(kind),
      input_(this, [this] {
          // input_ is declared last in the class, so onClick_ is constructed before this lambda
          // can run and destroyed after input_ is gone.
          if (!onClick_) return;
          // No tooltip while the click's work runs: a dialog it opens leaves the pointer resting
          // on the button, where GTK would show the tooltip again over the window behind it.
          const wxString tip = GetToolTipText();
          // The text had to be copied first, because unsetting deletes the tooltip object that
          // holds it.
          UnsetToolTip();
          onClick_();
          if (!GetToolTip() && !tip.empty()) SetToolTip(tip);  // unless the click gave a new one
      }) {
    // wxAutoBufferedPaintDC in OnPaint requires this style. The background is then not erased
    // beforehand, so OnPaint has to cover the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    // OnPaint's offsets depend on this height: inside the 1 DIP inset the icon covers 9 to 29 DIP
    // and the label starts at 34, which leaves 21 DIP for its text.
    SetMinSize(FromDIP(wxSize(58, 56)));
    Bind(wxEVT_PAINT, &NavButton::OnPaint, this);
    RepaintOnResize(this);
}

NavButton::~NavButton() = default;

// Replaces the previous handler; an empty function makes clicks do nothing.
void NavButton::SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

void NavButton::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    Refresh();
}

void NavButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeSurface);  // the sidebar is white
    wxGCDC dc(paintDc);

    const wxRect rect = GetClientRect().Deflate(FromDIP(1));
    const bool lit = active_ || input_.Hovered() || input_.Pressed();
    if (lit) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        // Active or pressed wins over hover, so moving the pointer over the active button does not
        // change its fill.
        dc.SetBrush(wxBrush(active_ || input_.Pressed() ? ThemeAccentSoft : ThemeHover));
        dc.DrawRoundedRectangle(rect, FromDIP(8));
    }

    const int iconSide = FromDIP(20);
    const wxRect iconRect(rect.x + (rect.width - iconSide) / 2, rect.y + FromDIP(8), iconSide, iconSide);
    DrawIcon(dc, iconRect, lit ? ThemeAccentText : ThemeTextMuted);

    wxFont font = GetFont();
    // One point below the control's font but at least 8: 10 becomes 9, while 8 stays 8. Bold is
    // applied before any measuring because it widens the text.
    font.SetPointSize(std::max(font.GetPointSize() - 1, 8));
    if (active_) font.MakeBold();
    PaintText text(paintDc, dc);
    text.SetFont(font);
    wxString label = label_;
    wxSize extent;
    // The 6 DIP keep the label off the highlight's rounded sides. A shortened label has to be
    // measured again, or it would be centred by the width of the full text.
    if (!FitsUnshortened(paintDc, label, rect.width - FromDIP(6), extent)) {
        label = text.EllipsizeEnd(label_, rect.width - FromDIP(6), wxELLIPSIZE_FLAGS_DEFAULT);
        extent = text.Extent(label);
    }
    const int textWidth = extent.x;
    text.Draw(label, rect.x + (rect.width - textWidth) / 2, rect.y + FromDIP(33),
              active_ ? ThemeAccentText : ThemeTextMuted);

    if (HasFocus() && IsEnabled()) DrawFocusRing(dc, this, rect);  // a disabled one keeps none
}

void NavButton::DrawIcon(wxDC& dc, const wxRect& r, const wxColour& colour) const {
    auto d = [this](int dip) { return FromDIP(dip); };
    const int cx = r.x + r.width / 2;
    const int cy = r.y + r.height / 2;
    const wxPen pen(colour, d(2), wxPENSTYLE_SOLID);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);

    switch (kind_) {
        case NavButtonKind::Apps: {  // apps: a two-by-two grid of filled squares
            const int s = d(6), g = d(3);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            // With s = 6 and g = 3, left is cx - 7 and right is cx + 2, so the first square ends
            // at cx - 2 and three pixels stay free. right equals left + s + g, as bottom does from
            // top.
            const int left = cx - g / 2 - s, right = cx - g / 2 + g;
            const int top = cy - g / 2 - s, bottom = top + s + g;
            for (int x : {left, right}) {
                for (int y : {top, bottom}) dc.DrawRoundedRectangle(x, y, s, s, d(2));
            }
            break;
        }
        case NavButtonKind::Notes: {  // notes: a white page with three text lines
            const int w = d(15), h = d(18);
            const int left = cx - w / 2, top = cy - h / 2;
            dc.SetBrush(wxBrush(ThemeSurface));
            dc.DrawRoundedRectangle(left, top, w, h, d(2));
            const int x1 = left + d(4), x2 = left + w - d(4) - 1;
            dc.DrawLine(x1, top + d(5), x2, top + d(5));
            dc.DrawLine(x1, top + d(9), x2, top + d(9));
            dc.DrawLine(x1, top + d(13), x1 + (x2 - x1) / 2, top + d(13));
            break;
        }
        case NavButtonKind::Automation: {  // automation: a filled lightning bolt
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            // The points run round the outline in order; swapping two would make the edges cross.
            // The tips use r's top and bottom, the rest is placed from the centre.
            const wxPoint bolt[] = {{cx + d(2), r.y},
                                    {cx - d(7), cy + d(1)},
                                    {cx - d(1), cy + d(1)},
                                    {cx - d(4), r.y + r.height - 1},
                                    {cx + d(7), cy - d(1)},
                                    {cx + d(1), cy - d(1)}};
            dc.DrawPolygon(6, bolt);
            break;
        }
        case NavButtonKind::Menu:  // menu: three lines, the middle one shorter
            dc.DrawLine(cx - d(9), cy - d(5), cx + d(9), cy - d(5));
            dc.DrawLine(cx - d(9), cy, cx + d(9) - d(4), cy);
            dc.DrawLine(cx - d(9), cy + d(5), cx + d(9), cy + d(5));
            break;
        case NavButtonKind::Pin: {  // pin: a ring on a short needle with a base bar
            const int top = cy - d(8), q = d(3);
            dc.DrawEllipse(cx - q, top + d(3) - q, 2 * q, 2 * q);
            dc.DrawLine(cx, top + d(6), cx, top + d(13));
            dc.DrawLine(cx - d(4), top + d(13), cx + d(4), top + d(13));
            break;
        }
        case NavButtonKind::Settings:
        default:  // settings: three slider lines with round knobs
            // The knobs step to the right from line to line: at 1:1 scale their centres are cx -
            // 5, cx - 1 and cx + 3. Each is drawn after its line and filled, so that the line does
            // not show through it.
            for (int i = 0; i < 3; ++i) {
                const int y = cy - d(6) + i * d(6);
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawLine(cx - d(9), y, cx + d(9), y);
                dc.SetBrush(wxBrush(ThemeSurface));
                dc.DrawCircle(cx - d(9) + d(4 + 4 * i), y, d(2));
            }
            break;
    }
}
