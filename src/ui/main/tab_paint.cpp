/*
 * Paints a strip of tabs from a TabStripView and keeps two caches between paints: measures and
 * text pictures by label, and pictures of the rounded shapes by ChromeKey. Paint draws through two
 * DCs on one surface: pictures go on the buffered DC, direct shapes through a wxGCDC over it, so
 * the graphics context is flushed where their order matters. Tabs come first, then the drop bar,
 * the buttons and the bottom line. DrawTab picks a tab's look, whose image number selects the
 * picture in both caches. LabelWidths fills the same label cache outside a paint.
 */
#include "ui/main/tab_paint.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

#include "ui/kit/owner_drawn.h"

namespace {
// Category names are the user's: an "&" is drawn, not taken for a mnemonic.
constexpr int kEllipsizeFlags = wxELLIPSIZE_FLAGS_EXPAND_TABS;
}  // namespace

// A new map entry starts with width -1, so the first lookup measures it; an empty label's 0 counts
// as measured. The reference holds until the map is cleared. A dc passed in is used with the font
// it already has.
TabStripPainter::MeasuredLabel& TabStripPainter::Measured(const wxString& label, wxDC* dc) {
    MeasuredLabel& m = measured[label];
    if (m.width >= 0) return m;
    if (dc) {
        m.width = dc->GetTextExtent(label).x;
    } else {
        wxClientDC own(&strip);
        own.SetFont(strip.GetFont());
        m.width = own.GetTextExtent(label).x;
    }
    return m;
}

std::vector<int> TabStripPainter::LabelWidths(const std::vector<wxString>& tabs) {
    // With 5 tabs the limit is 36 entries. Clearing comes before the loop, and drops the shown
    // labels' pictures too; their next paint makes them again.
    if (measured.size() > 4 * tabs.size() + 16) measured.clear();  // renamed and deleted categories'
    std::vector<int> widths;
    std::unique_ptr<wxClientDC> dc;
    for (const wxString& label : tabs) {
        // One DC serves all the new labels, and none is made when every width is known.
        if (!measured.count(label) && !dc) {
            dc = std::make_unique<wxClientDC>(&strip);
            dc->SetFont(strip.GetFont());
        }
        widths.push_back(Measured(label, dc.get()).width);
    }
    return widths;
}

void TabStripPainter::Paint(wxAutoBufferedPaintDC& paintDc, const TabStripView& view) {
    paintDc.SetBackground(wxBrush(ThemeBackground));
    paintDc.Clear();
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);
    text.SetFont(strip.GetFont());
    const wxSize client = strip.GetClientSize();
    const TabStripLayout& layout = view.layout;

    if (layout.maxScroll > 0) {  // both: the labels go on the plain DC
        dc.SetClippingRegion(layout.viewportRect);
        paintDc.SetClippingRegion(layout.viewportRect);
    }
    const WindowScale scale = ScaleOf(strip);
    for (size_t i = 0; i < layout.tabRects.size(); ++i) DrawTab(paintDc, dc, text, view, static_cast<int>(i), scale);
    DrawDropBar(dc, view);
    // The clip ends before the buttons and the bottom line, which would otherwise be cut to the
    // tabs' viewport.
    if (layout.maxScroll > 0) {
        dc.DestroyClippingRegion();
        paintDc.DestroyClippingRegion();
    }
    DrawButtons(paintDc, dc, view);

    // A straight 1-pixel line gains nothing from anti-aliasing; the plain DC puts it on the last
    // row exactly (wine's graphics context shifts it one row down, out of the window).
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->Flush();
    paintDc.SetPen(wxPen(ThemeBorder, 1, wxPENSTYLE_SOLID));
    paintDc.DrawLine(0, client.y - 1, client.x, client.y - 1);
}

void TabStripPainter::DrawNavButton(wxDC& dc, const wxRect& rect, bool pointsLeft, bool hovered, bool enabled) {
    // Disabled wins over hovered: a button that cannot scroll does not light up under the pointer.
    const wxColour outline = !enabled ? ThemeBorder : hovered ? ThemeAccent : ThemeBorderStrong;
    dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(enabled && hovered ? ThemeAccentSoft : ThemeSurface));
    dc.DrawRoundedRectangle(rect, strip.FromDIP(8));
    const int cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    // At 100% scale a is 4 and h is 2, so the left arrow runs from (cx+2, cy-4) to its tip at
    // (cx-2, cy) and back to (cx+2, cy+4).
    const int a = strip.FromDIP(4), h = a / 2;
    dc.SetPen(wxPen(enabled ? ThemeAccentText : ThemeBorderStrong, strip.FromDIP(2), wxPENSTYLE_SOLID));
    if (pointsLeft) {
        dc.DrawLine(cx + h, cy - a, cx - h, cy);
        dc.DrawLine(cx - h, cy, cx + h, cy + a);
    } else {
        dc.DrawLine(cx - h, cy - a, cx + h, cy);
        dc.DrawLine(cx + h, cy, cx - h, cy + a);
    }
}

void TabStripPainter::DrawChrome(wxDC& paintDc, wxGCDC& dc, ChromeKey key, const wxRect& rect,
                                 const std::function<void(wxDC&, const wxRect&)>& draw) {
    const WindowScale scale = ScaleOf(strip);
    // Pen widths and corner radii follow the scale but are not in the key, so an equal size at
    // another scale must not reuse a picture.
    if (scale != chromeScale) {
        chrome.clear();
        chromeScale = scale;
    }
    // Must stay ahead of the lookup below, whose reference a clear would leave dangling.
    if (chrome.size() > 64) chrome.clear();  // sizes of tabs renamed or gone
    key.width = rect.width;
    key.height = rect.height;
    DrawnPicture& picture = chrome[key];
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->Flush();  // what was drawn before it
    if (picture.Draw(paintDc, rect.GetPosition())) return;
    // The picture is drawn at the origin but the fallback at the real place, so draw must work
    // from the rect it is given.
    const bool made =
        picture.Make(paintDc, rect.GetSize(), ThemeBackground, [&](wxGCDC& on) { draw(on, wxRect(rect.GetSize())); });
    if (!made || !picture.Draw(paintDc, rect.GetPosition())) draw(dc, rect);  // no picture: in place
}

void TabStripPainter::DrawTab(wxDC& paintDc, wxGCDC& dc, PaintText& text, const TabStripView& view, int index,
                              const WindowScale& scale) {
    const wxRect& r = view.layout.tabRects[static_cast<size_t>(index)];
    TabLook look;
    // The order decides when states overlap: a selected tab under the pointer or a dragged tile
    // keeps its selected look. Each look needs its own image number, below the size of
    // MeasuredLabel::images.
    if (index == view.selection) {
        look = {ThemeAccent, ThemeAccent, *wxWHITE, 1};
    } else if (index == view.dropHighlight) {
        look = {ThemeAccentSoft, ThemeAccent, ThemeAccentText, 2};
    } else if (index == view.hoverIndex) {
        look = {ThemeAccentSoft, ThemeAccentSoft, ThemeAccentText, 3};
    }
    if (look.fill != ThemeBackground || look.outline != ThemeBackground) {  // a plain tab is its label alone
        DrawChrome(paintDc, dc, {.shape = Chrome::Pill, .tabLook = look.image}, r, [&](wxDC& on, const wxRect& at) {
            on.SetPen(wxPen(look.outline, 1, wxPENSTYLE_SOLID));
            on.SetBrush(wxBrush(look.fill));
            on.DrawRoundedRectangle(at, at.height / 2.0);
        });
    }
    if (index == view.selection && view.focused) {
        // Around the pill: inside it, on the accent fill, a ring would hardly show.
        const wxRect ring = wxRect(r).Inflate(strip.FromDIP(2));
        dc.SetPen(wxPen(ThemeAccent, strip.FromDIP(1), wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(ring, ring.height / 2.0);
    }
    DrawLabel(paintDc, dc, text, view, index, look, scale);
}

void TabStripPainter::DrawLabel(wxDC& paintDc, wxGCDC& dc, PaintText& text, const TabStripView& view, int index,
                                const TabLook& look, const WindowScale& scale) {
    const wxRect& r = view.layout.tabRects[static_cast<size_t>(index)];
    const wxString& label = view.tabs[static_cast<size_t>(index)];
    MeasuredLabel& m = Measured(label, &paintDc);
    // At 100% scale a 100-pixel tab leaves 80 for text, while a 24-pixel one gets the minimum of
    // 10 instead of 4.
    const int maxWidth = std::max(strip.FromDIP(10), r.width - strip.FromDIP(20));
    // shownFor starts at -1, which no maxWidth equals, so the first paint comes through here. All
    // the looks' images go, since they show the old text.
    if (m.shownFor != maxWidth) {
        m.shown = text.EllipsizeEnd(label, maxWidth, kEllipsizeFlags);
        m.shownExtent = text.Extent(m.shown);
        m.shownFor = maxWidth;
        for (DrawnPicture& image : m.images) image.Clear();
    }
    // The label as a picture on the tab's fill: copied, not laid out and drawn as text again.
    if (m.imagesScale != scale) {
        for (DrawnPicture& image : m.images) image.Clear();
        m.imagesScale = scale;
    }
    DrawnPicture& image = m.images[look.image];
    const wxPoint at(r.x + (r.width - m.shownExtent.x) / 2, r.y + (r.height - m.shownExtent.y) / 2);
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->Flush();  // the pill first
    if (image.Draw(paintDc, at)) return;
    // An empty text still gets a 1 by 1 picture, so no zero-sized one is asked for. The look's
    // fill lies behind the text, which is why each look needs its own image.
    const bool made = image.Make(paintDc, m.shown.empty() ? wxSize(1, 1) : m.shownExtent, look.fill, [&](wxGCDC& on) {
        PaintText onImage(on, on);
        onImage.SetFont(strip.GetFont());
        onImage.Draw(m.shown, 0, 0, look.ink);
    });
    if (!made || !image.Draw(paintDc, at)) text.Draw(m.shown, at.x, at.y, look.ink);  // no picture: in place
}

void TabStripPainter::DrawDropBar(wxGCDC& dc, const TabStripView& view) {
    const std::vector<wxRect>& tabRects = view.layout.tabRects;
    const int dropIndex = view.drop.index;
    // No bar without a dragged tab, for a slot outside the tabs, or on the dragged tab itself.
    if (view.draggedIndex < 0 || dropIndex < 0 || dropIndex >= static_cast<int>(tabRects.size()) ||
        dropIndex == view.draggedIndex)
        return;
    const wxRect& r = tabRects[dropIndex];
    // The line lies equally far out on either side: at 100% scale a tab covering 100 to 149 gets
    // it at 97 or 152.
    const int x = view.drop.after ? r.x + r.width + strip.FromDIP(3) - 1 : r.x - strip.FromDIP(3);
    dc.SetPen(wxPen(ThemeAccent, strip.FromDIP(3), wxPENSTYLE_SOLID));
    dc.DrawLine(x, r.y - strip.FromDIP(3), x, r.y + r.height + strip.FromDIP(3) - 1);
}

void TabStripPainter::DrawButtons(wxDC& paintDc, wxGCDC& dc, const TabStripView& view) {
    const TabStripLayout& layout = view.layout;
    if (layout.maxScroll > 0) {
        // With maxScroll 120, offset 0 turns the left button off and offset 120 the right one.
        const bool leftOn = layout.scrollOffset > 0, rightOn = layout.scrollOffset < layout.maxScroll;
        const bool hoverLeft = view.hoverLeft, hoverRight = view.hoverRight;
        DrawChrome(paintDc, dc, {.shape = Chrome::LeftButton, .hovered = hoverLeft, .enabled = leftOn},
                   layout.scrollLeftRect,
                   [&](wxDC& on, const wxRect& at) { DrawNavButton(on, at, true, hoverLeft, leftOn); });
        DrawChrome(paintDc, dc, {.shape = Chrome::RightButton, .hovered = hoverRight, .enabled = rightOn},
                   layout.scrollRightRect,
                   [&](wxDC& on, const wxRect& at) { DrawNavButton(on, at, false, hoverRight, rightOn); });
    }
    const wxRect& add = layout.addButtonRect;
    if (add.width <= 0 || add.height <= 0) return;
    const bool hoverAdd = view.hoverAdd;
    // Whatever changes the drawing must be in the key, as hoverAdd is here; otherwise the first
    // picture made would be shown for both states.
    DrawChrome(paintDc, dc, {.shape = Chrome::AddButton, .hovered = hoverAdd}, add, [&](wxDC& on, const wxRect& at) {
        on.SetPen(wxPen(hoverAdd ? ThemeAccent : ThemeBorderStrong, 1, wxPENSTYLE_SOLID));
        on.SetBrush(wxBrush(hoverAdd ? ThemeAccentSoft : ThemeSurface));
        on.DrawRoundedRectangle(at, strip.FromDIP(8));
        const int cx = at.x + at.width / 2;
        const int cy = at.y + at.height / 2;
        const int a = strip.FromDIP(5);
        on.SetPen(wxPen(ThemeAccentText, strip.FromDIP(2), wxPENSTYLE_SOLID));
        on.DrawLine(cx - a, cy, cx + a + 1, cy);
        on.DrawLine(cx, cy - a, cx, cy + a + 1);
    });
}
