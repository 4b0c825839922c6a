/*
 * Draws a push button from its state and turns input into wxEVT_BUTTON. The constructor sets the
 * font and measures the label; input_ then tracks hover and press for OnPaint and calls EmitClick
 * when the button is pushed. A new label is measured again and the parent laid out anew.
 * EscapeClicksCardButton stands apart: it hooks a dialog's keys and sends the same event to a
 * button found by id.
 */
#include "ui/kit/card_button.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dialog.h>
#include <wx/graphics.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ui/kit/button_metrics.h"
#include "ui/kit/theme.h"

namespace {

struct ButtonColours {
    wxColour fill;
    wxColour border;
    wxColour text;
};

// Pressed decides the fill; the secondary border and text follow the hover alone.
ButtonColours ChooseColours(ButtonVariant variant, bool enabled, bool hovered, bool pressed) {
    // Disabled comes before the variant, so both kinds look alike and ignore hover and press.
    if (!enabled) return {ThemeSurfaceAlt, ThemeBorder, ThemeTextMuted};
    if (variant == ButtonVariant::Secondary) {
        const wxColour fill = pressed ? ThemeAccentSoft : hovered ? ThemeHover : ThemeSurface;
        return {fill, hovered ? ThemeAccent : ThemeBorderStrong, hovered ? ThemeAccentText : ThemeText};
    }
    const wxColour fill = pressed ? ThemeAccentPressed : hovered ? ThemeAccentHover : ThemeAccent;
    // The border repeats the fill, so a primary button shows no outline.
    return {fill, fill, *wxWHITE};
}

void DrawPinGlyph(wxDC& dc, const wxWindow* w, int cx, int cy, const wxColour& colour) {
    dc.SetPen(wxPen(colour, w->FromDIP(2), wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour));
    const int r = w->FromDIP(3);
    const int head = cy - w->FromDIP(4);
    dc.DrawEllipse(cx - r, head - r, 2 * r, 2 * r);
    dc.DrawLine(cx, cy - w->FromDIP(1), cx, cy + w->FromDIP(5));
    dc.DrawLine(cx - w->FromDIP(4), cy + w->FromDIP(5), cx + w->FromDIP(4), cy + w->FromDIP(5));
}

// A clockwise arc from 35 to 325 degrees (open on the right) with an arrowhead at its end.
void DrawRefreshGlyph(wxGCDC& dc, const wxWindow* w, const wxRect& rect, const wxColour& colour) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) return;
    const double cx = rect.x + rect.width * 0.5;
    const double cy = rect.y + rect.height * 0.5;
    const double radius = w->FromDIP(6);
    const double start = 35.0 * std::numbers::pi / 180.0;
    const double sweep = 290.0 * std::numbers::pi / 180.0;
    constexpr int kPoints = 29;

    gc->SetPen(wxPen(colour, w->FromDIP(2)));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    wxGraphicsPath arc = gc->CreatePath();
    // The 29 points make 28 straight pieces of about 10.4 degrees each, short enough to look round
    // at this radius. Since y grows downwards, a growing angle runs clockwise.
    for (int i = 0; i < kPoints; ++i) {
        const double a = start + i * sweep / (kPoints - 1);
        const double x = cx + radius * std::cos(a);
        const double y = cy + radius * std::sin(a);
        if (i == 0) {
            arc.MoveToPoint(x, y);
        } else {
            arc.AddLineToPoint(x, y);
        }
    }
    gc->StrokePath(arc);

    const double e = start + sweep;
    const double ex = cx + radius * std::cos(e);
    const double ey = cy + radius * std::sin(e);
    const double c = std::cos(e), s = std::sin(e);
    wxGraphicsPath head = gc->CreatePath();
    // (-s, c) is the direction in which the arc was moving at its end, so the tip lies 0.9 radius
    // further along it. The two base corners lie 0.55 radius outside and inside the arc's end,
    // along the radius (c, s).
    head.MoveToPoint(ex - 0.9 * radius * s, ey + 0.9 * radius * c);
    head.AddLineToPoint(ex + 0.55 * radius * c, ey + 0.55 * radius * s);
    head.AddLineToPoint(ex - 0.55 * radius * c, ey - 0.55 * radius * s);
    head.CloseSubpath();
    gc->SetBrush(wxBrush(colour));
    gc->FillPath(head);
}

}  // namespace

CardButton::CardButton(wxWindow* parent, wxWindowID id, const wxString& label, ButtonVariant variant, ButtonSize size,
                       ButtonGlyph glyph)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator,
                "control"),
      label_(label),
      variant_(variant),
      size_(size),
      glyph_(glyph),
      input_(this, [this] { EmitClick(); }) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    wxFont font = GetFont();
    if (size_ == ButtonSize::Normal) font.SetPointSize(font.GetPointSize() + 1);
    if (variant_ == ButtonVariant::Primary) font.MakeBold();
    SetFont(font);
    // Must follow SetFont: the label is measured in the control's font, and a bold or larger one
    // needs more room.
    UpdateSize();
    Bind(wxEVT_PAINT, &CardButton::OnPaint, this);
    RepaintOnResize(this);
}

CardButton::~CardButton() = default;

bool CardButton::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    SetCursor(wxCursor(enable ? wxCURSOR_HAND : wxCURSOR_ARROW));
    // Fill, text weight and focus ring all depend on the enabled state, so the button is painted
    // again.
    Refresh();
    return changed;
}

void CardButton::SetText(const wxString& label) {
    if (label == label_) return;
    label_ = label;
    UpdateSize();
    // The minimum size may have changed, and the parent's sizer has to give the button its new
    // room.
    if (GetParent()) GetParent()->Layout();
}

void CardButton::UpdateSize() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize text = dc.GetTextExtent(label_);
    SetMinSize(CardButtonMinSize(text, size_, glyph_, label_.empty(),
                                 [this](int d) { return FromDIP(d); }));
    // DoGetBestSize returns the minimum size, so the cached best size is dropped once that has
    // been set.
    InvalidateBestSize();
    Refresh();
}

// A command event climbs from the button to its parents, so a dialog or page can bind it by id.
void CardButton::EmitClick() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void CardButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(this);
    // The corners outside the rounded rectangle stay visible, so the background is painted there
    // first.
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);
    // The weight is changed on a copy. The control keeps its bold font and its measured size, and
    // the button doesn't shrink when disabled.
    wxFont font = GetFont();
    // A disabled primary loses its bold too: in the muted colour a bold label still reads as a
    // button to press.
    if (!IsEnabled()) font.SetWeight(wxFONTWEIGHT_NORMAL);
    text.SetFont(font);

    wxRect rect = GetClientRect().Deflate(FromDIP(1));
    const ButtonColours colours = ChooseColours(variant_, IsEnabled(), input_.Hovered(), input_.Pressed());
    dc.SetPen(wxPen(colours.border, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colours.fill));
    dc.DrawRoundedRectangle(rect, FromDIP(8));

    const int cx = rect.x + rect.width / 2;
    const int cy = rect.y + rect.height / 2;
    if (glyph_ == ButtonGlyph::Pin) {
        DrawPinGlyph(dc, this, cx, cy, colours.text);
    } else if (glyph_ == ButtonGlyph::Refresh) {
        DrawRefreshGlyph(dc, this, rect, colours.text);
    } else {
        const wxSize extent = text.Extent(label_);
        text.Draw(label_, rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2,
                  colours.text);
    }

    // On the accent fill of a primary button an accent ring would not show. A disabled button
    // draws none: GTK leaves the focus on a button disabled while it had it, and tells it nothing
    // when Tab moves on, so a ring drawn then would stay beside the next one.
    if (HasFocus() && IsEnabled())
        DrawFocusRing(dc, this, rect, variant_ == ButtonVariant::Primary ? *wxWHITE : wxNullColour);
}

void EscapeClicksCardButton(wxDialog& dialog) {
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
        // Skipped from the start, so that each early return leaves Esc to the toolkit. It is taken
        // back below only once a CardButton is about to be clicked.
        event.Skip();
        const int escape = dialog.GetEscapeId();
        if (event.GetKeyCode() != WXK_ESCAPE || escape == wxID_NONE) return;
        // The toolkit's order: the escape id, or for wxID_ANY cancel, then the affirmative id.
        std::vector<int> ids{escape};
        if (escape == wxID_ANY) ids = {wxID_CANCEL, dialog.GetAffirmativeId()};
        // The first usable button wins: for wxID_ANY with a disabled cancel button, the loop goes
        // on to the affirmative one.
        for (const int id : ids) {
            wxWindow* button = dialog.FindWindow(id);
            if (!button || !button->IsEnabled() || !button->IsShown()) continue;
            if (dynamic_cast<wxButton*>(button)) return;  // the toolkit clicks its own buttons
            if (!dynamic_cast<CardButton*>(button)) continue;
            event.Skip(false);
            // The same event as EmitClick sends, so handlers can't tell Esc from a click.
            wxCommandEvent click(wxEVT_BUTTON, id);
            click.SetEventObject(button);
            button->HandleWindowEvent(click);
            return;
        }
    });
}
