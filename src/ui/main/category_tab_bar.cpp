#include "ui/main/category_tab_bar.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/wx_text.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

namespace {
// Category names are the user's: an "&" is drawn, not taken for a mnemonic.
constexpr int kEllipsizeFlags = wxELLIPSIZE_FLAGS_EXPAND_TABS;
// The kinds of CategoryTabBar::chrome, each followed by its looks.
constexpr int kPill = 0, kLeftButton = 4, kRightButton = 8, kAddButton = 12;
}  // namespace

CategoryTabBar::CategoryTabBar(wxWindow* parent)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxNO_BORDER,
                wxDefaultValidator, "control") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetToolTip(U("点击切换分类；拖动标签可调整顺序；拖动应用卡片到标签可移动分类。"));
    wxFont font = GetFont();
    font.SetPointSize(font.GetPointSize() + 1);
    SetFont(font);
    // Set, not inherited: every DC made on the bar asks for both, and a control looks them up in
    // the toolkit's styles each time.
    SetForegroundColour(GetForegroundColour());
    SetBackgroundColour(ThemeBackground);
    SetMinSize(wxSize(-1, FromDIP(38)));
    InvalidateBestSize();
    Refresh();

    Bind(wxEVT_PAINT, &CategoryTabBar::OnPaint, this);
    Bind(wxEVT_SIZE, &CategoryTabBar::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &CategoryTabBar::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &CategoryTabBar::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CategoryTabBar::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CategoryTabBar::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &CategoryTabBar::OnLeaveWindow, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CategoryTabBar::OnCaptureLost, this);
    Bind(wxEVT_RIGHT_UP, &CategoryTabBar::OnRightUp, this);
    // The menu key opens the selected tab's menu below that tab.
    BindKeyboardContextMenu(this, [this] {
        if (!onContextMenu || selection < 0 || selection >= static_cast<int>(tabRects.size())) return;
        const wxRect& tab = tabRects[static_cast<size_t>(selection)];
        onContextMenu(selection, ClientToScreen(wxPoint(tab.x, tab.GetBottom() + 1)));
    });
    Bind(wxEVT_MOUSEWHEEL, &CategoryTabBar::OnMouseWheel, this);
    // The selected tab shows a ring while the bar has the focus.
    auto repaint = [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, repaint);
    Bind(wxEVT_KILL_FOCUS, repaint);
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        measured.clear();  // the font was scaled
        labelWidths.clear();
        event.Skip();
    });
}

CategoryTabBar::~CategoryTabBar() {
    if (HasCapture()) ReleaseMouse();
}

CategoryTabBar::MeasuredLabel& CategoryTabBar::Measured(const wxString& label, wxDC* dc) {
    MeasuredLabel& m = measured[label];
    if (m.width >= 0) return m;
    if (dc) {
        m.width = dc->GetTextExtent(label).x;
    } else {
        wxClientDC own(this);
        own.SetFont(GetFont());
        m.width = own.GetTextExtent(label).x;
    }
    return m;
}

void CategoryTabBar::MeasureLabels() {
    if (measured.size() > 4 * tabs.size() + 16) measured.clear();  // renamed and deleted categories'
    labelWidths.clear();
    std::unique_ptr<wxClientDC> dc;
    for (const wxString& label : tabs) {
        if (!measured.count(label) && !dc) {
            dc = std::make_unique<wxClientDC>(this);
            dc->SetFont(GetFont());
        }
        labelWidths.push_back(Measured(label, dc.get()).width);
    }
}

void CategoryTabBar::ResetPress() {
    pressedIndex = -1;
    dropIndex = -1;
    pressPoint = wxPoint(0, 0);
    tabDragging = false;
    dropAfter = false;
}

void CategoryTabBar::SetTabs(const std::vector<wxString>& labels) {
    // Every search keystroke sets the same tabs again: nothing to measure or repaint then.
    const bool idle = hoverIndex < 0 && dropHighlight < 0 && !hoverAdd && !hoverLeft && !hoverRight &&
                      pressedIndex < 0 && dropIndex < 0 && !HasCapture();
    if (labels == tabs && idle) return;
    tabs = labels;
    MeasureLabels();
    if (selection < 0 || selection >= static_cast<int>(tabs.size())) selection = 0;
    hoverIndex = -1;
    dropHighlight = -1;
    hoverAdd = hoverLeft = hoverRight = false;
    if (HasCapture()) ReleaseMouse();
    ResetPress();
    LayoutTabs();
    EnsureSelectionVisible();
    Refresh();
}

void CategoryTabBar::SetSelection(int index) {
    const int selectionBefore = selection, offsetBefore = scrollOffset;
    selection = tabs.empty() ? 0 : std::clamp(index, 0, static_cast<int>(tabs.size()) - 1);
    LayoutTabs();
    EnsureSelectionVisible();
    if (selection != selectionBefore || scrollOffset != offsetBefore) Refresh();
}

void CategoryTabBar::SetDropHighlight(int index) {
    if (index == dropHighlight) return;
    dropHighlight = index;
    Refresh();
}

int CategoryTabBar::HitTestScreen(const wxPoint& screenPoint) const {
    return HitTest(ScreenToClient(screenPoint));
}

int CategoryTabBar::HitTest(const wxPoint& clientPoint) const {
    if (maxScroll > 0 && !viewportRect.Contains(clientPoint)) return -1;
    for (size_t i = 0; i < tabRects.size(); ++i) {
        if (tabRects[i].Contains(clientPoint)) return static_cast<int>(i);
    }
    return -1;
}

void CategoryTabBar::SetOnSelect(std::function<void(int)> callback) { onSelect = std::move(callback); }
void CategoryTabBar::SetOnAdd(std::function<void()> callback) { onAdd = std::move(callback); }
void CategoryTabBar::SetOnContextMenu(std::function<void(int, const wxPoint&)> callback) {
    onContextMenu = std::move(callback);
}
void CategoryTabBar::SetOnReorder(std::function<void(int, int, bool)> callback) {
    onReorder = std::move(callback);
}

void CategoryTabBar::RefreshHeight() {
    SetMinSize(wxSize(-1, FromDIP(38)));
    InvalidateBestSize();
    Refresh();
}

void CategoryTabBar::LayoutTabs() {
    if (labelWidths.size() != tabs.size()) MeasureLabels();
    const TabStripLayout layout = LayoutTabStrip(labelWidths, GetClientSize(), scrollOffset,
                                                 [this](int d) { return FromDIP(d); });
    tabRects = layout.tabRects;
    addButtonRect = layout.addButtonRect;
    scrollLeftRect = layout.scrollLeftRect;
    scrollRightRect = layout.scrollRightRect;
    viewportRect = layout.viewportRect;
    maxScroll = layout.maxScroll;
    if (!tabRects.empty()) scrollOffset = layout.scrollOffset;
}

void CategoryTabBar::EnsureSelectionVisible() {
    if (maxScroll <= 0 || selection < 0 || selection >= static_cast<int>(tabRects.size())) return;
    TabStripLayout layout;
    layout.tabRects = tabRects;
    layout.viewportRect = viewportRect;
    layout.maxScroll = maxScroll;
    layout.scrollOffset = scrollOffset;
    const int offset = ScrollOffsetToShow(layout, selection);
    if (offset != scrollOffset) {
        scrollOffset = offset;
        LayoutTabs();
    }
}

void CategoryTabBar::ScrollBy(int delta) {
    if (maxScroll < 1) return;
    const int offset = std::clamp(scrollOffset + delta, 0, maxScroll);
    if (offset == scrollOffset) return;
    scrollOffset = offset;
    LayoutTabs();
    Refresh();
}

void CategoryTabBar::UpdateDropTarget(const wxPoint& p) {
    dropIndex = -1;
    dropAfter = false;
    if (tabs.empty() || !GetClientRect().Contains(p)) return;
    if (maxScroll > 0 && !viewportRect.Contains(p)) return;
    TabStripLayout layout;
    layout.viewportRect = viewportRect;
    layout.maxScroll = maxScroll;
    const int delta = TabAutoScrollDelta(layout, p, [this](int d) { return FromDIP(d); });
    if (delta != 0) ScrollBy(delta);
    const TabDropSlot slot = FindTabDropSlot(tabRects, p);
    dropIndex = slot.index;
    dropAfter = slot.after;
}

void CategoryTabBar::OnSize(wxSizeEvent& event) {
    LayoutTabs();
    EnsureSelectionVisible();
    Refresh();
    event.Skip();
}

void CategoryTabBar::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_LEFT && key != WXK_RIGHT) {
        if (!NavigateOnTab(this, event)) event.Skip();
        return;
    }
    if (tabs.empty()) return;
    selection = WrapTabIndex(selection, key == WXK_LEFT ? -1 : 1, static_cast<int>(tabs.size()));
    LayoutTabs();
    EnsureSelectionVisible();
    Refresh();
    if (onSelect) onSelect(selection);
}

void CategoryTabBar::OnLeftDown(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    if (addButtonRect.Contains(p) || scrollLeftRect.Contains(p) || scrollRightRect.Contains(p)) return;
    const int index = HitTest(p);
    if (index < 0) return;
    SetFocus();
    pressedIndex = index;
    pressPoint = p;
    dropIndex = -1;
    tabDragging = false;
    dropAfter = false;
}

void CategoryTabBar::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    if (pressedIndex >= 0 && event.LeftIsDown()) {
        if (!tabDragging && IsTabDragStart(pressPoint, p, [this](int d) { return FromDIP(d); })) {
            tabDragging = true;
            if (!HasCapture()) CaptureMouse();
        }
        if (tabDragging) {
            UpdateDropTarget(p);
            Refresh();
            event.Skip();
            return;
        }
    }
    const int index = HitTest(p);
    const bool overAdd = addButtonRect.Contains(p);
    const bool overLeft = maxScroll > 0 && scrollOffset > 0 && scrollLeftRect.Contains(p);
    const bool overRight = maxScroll > 0 && scrollOffset < maxScroll && scrollRightRect.Contains(p);
    if (index != hoverIndex || overAdd != hoverAdd || overLeft != hoverLeft || overRight != hoverRight) {
        hoverIndex = index;
        hoverAdd = overAdd;
        hoverLeft = overLeft;
        hoverRight = overRight;
        Refresh();
    }
    event.Skip();
}

void CategoryTabBar::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    const bool wasDragging = tabDragging;
    const int from = pressedIndex, to = dropIndex;
    const bool after = dropAfter;
    ResetPress();
    const wxPoint p = event.GetPosition();

    if (wasDragging) {
        Refresh();
        if (to >= 0 && to != from && GetClientRect().Contains(p) && onReorder) onReorder(from, to, after);
        return;
    }
    if (addButtonRect.Contains(p)) {
        if (onAdd) RunModalFrom(this, onAdd);  // the name prompt
        return;
    }
    if (maxScroll > 0 && scrollLeftRect.Contains(p)) {
        ScrollBy(-FromDIP(90));
        return;
    }
    if (maxScroll > 0 && scrollRightRect.Contains(p)) {
        ScrollBy(FromDIP(90));
        return;
    }
    const int index = HitTest(p);
    if (index < 0) return;
    SetFocus();
    if (index == selection) return;
    selection = index;
    Refresh();
    if (onSelect) onSelect(index);
}

void CategoryTabBar::OnLeaveWindow(wxMouseEvent& event) {
    if (!tabDragging && (hoverIndex >= 0 || hoverAdd || hoverLeft || hoverRight)) {
        hoverIndex = -1;
        hoverAdd = hoverLeft = hoverRight = false;
        Refresh();
    }
    event.Skip();
}

void CategoryTabBar::OnCaptureLost(wxMouseCaptureLostEvent&) {
    ResetPress();
    Refresh();
}

void CategoryTabBar::OnRightUp(wxMouseEvent& event) {
    const int index = HitTest(event.GetPosition());
    if (index < 0) return;
    if (index != selection) {
        selection = index;
        Refresh();
        if (onSelect) onSelect(index);
    }
    if (onContextMenu) onContextMenu(index, ClientToScreen(event.GetPosition()));
}

void CategoryTabBar::OnMouseWheel(wxMouseEvent& event) {
    if (maxScroll == 0) {
        event.Skip();
        return;
    }
    if (event.GetWheelDelta() != 0) {
        ScrollBy(TabWheelScrollDelta(event.GetWheelRotation(), event.GetWheelDelta(),
                                     [this](int d) { return FromDIP(d); }));
    }
}

void CategoryTabBar::DrawNavButton(wxDC& dc, const wxRect& rect, bool pointsLeft, bool hovered,
                                   bool enabled) {
    const wxColour outline = !enabled ? ThemeBorder : hovered ? ThemeAccent : ThemeBorderStrong;
    dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(enabled && hovered ? ThemeAccentSoft : ThemeSurface));
    dc.DrawRoundedRectangle(rect, FromDIP(8));
    const int cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    const int a = FromDIP(4), h = a / 2;
    dc.SetPen(wxPen(enabled ? ThemeAccentText : ThemeBorderStrong, FromDIP(2), wxPENSTYLE_SOLID));
    if (pointsLeft) {
        dc.DrawLine(cx + h, cy - a, cx - h, cy);
        dc.DrawLine(cx - h, cy, cx + h, cy + a);
    } else {
        dc.DrawLine(cx - h, cy - a, cx + h, cy);
        dc.DrawLine(cx + h, cy, cx - h, cy + a);
    }
}

void CategoryTabBar::DrawChrome(wxDC& paintDc, wxGCDC& dc, int kind, const wxRect& rect,
                                const std::function<void(wxDC&, const wxRect&)>& draw) {
    const WindowScale scale = ScaleOf(*this);
    if (scale != chromeScale) {
        chrome.clear();
        chromeScale = scale;
    }
    if (chrome.size() > 64) chrome.clear();  // sizes of tabs renamed or gone
    DrawnPicture& picture = chrome[{kind, rect.width, rect.height}];
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->Flush();  // what was drawn before it
    if (picture.Draw(paintDc, rect.GetPosition())) return;
    const bool made = picture.Make(paintDc, rect.GetSize(), ThemeBackground,
                                   [&](wxGCDC& on) { draw(on, wxRect(rect.GetSize())); });
    if (!made || !picture.Draw(paintDc, rect.GetPosition())) draw(dc, rect);  // no picture: in place
}

void CategoryTabBar::OnPaint(wxPaintEvent&) {
    LayoutTabs();
    wxAutoBufferedPaintDC paintDc(this);
    paintDc.SetBackground(wxBrush(ThemeBackground));
    paintDc.Clear();
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);
    text.SetFont(GetFont());
    const wxSize client = GetClientSize();

    if (maxScroll > 0) {  // both: the labels go on the plain DC
        dc.SetClippingRegion(viewportRect);
        paintDc.SetClippingRegion(viewportRect);
    }
    const bool focused = HasFocus();
    const WindowScale scale = ScaleOf(*this);
    for (size_t i = 0; i < tabRects.size(); ++i) DrawTab(paintDc, dc, text, static_cast<int>(i), focused, scale);
    DrawDropBar(dc);
    if (maxScroll > 0) {
        dc.DestroyClippingRegion();
        paintDc.DestroyClippingRegion();
    }
    DrawButtons(paintDc, dc);

    // A straight 1-pixel line gains nothing from anti-aliasing; the plain DC puts it on the last
    // row exactly (wine's graphics context shifts it one row down, out of the window).
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->Flush();
    paintDc.SetPen(wxPen(ThemeBorder, 1, wxPENSTYLE_SOLID));
    paintDc.DrawLine(0, client.y - 1, client.x, client.y - 1);
}

void CategoryTabBar::DrawTab(wxDC& paintDc, wxGCDC& dc, PaintText& text, int index, bool focused,
                             const WindowScale& scale) {
    const wxRect& r = tabRects[static_cast<size_t>(index)];
    TabLook look;
    if (index == selection) {
        look = {ThemeAccent, ThemeAccent, *wxWHITE, 1};
    } else if (index == dropHighlight) {
        look = {ThemeAccentSoft, ThemeAccent, ThemeAccentText, 2};
    } else if (index == hoverIndex) {
        look = {ThemeAccentSoft, ThemeAccentSoft, ThemeAccentText, 3};
    }
    if (look.fill != ThemeBackground || look.outline != ThemeBackground) {  // a plain tab is its label alone
        DrawChrome(paintDc, dc, kPill + look.image, r, [&](wxDC& on, const wxRect& at) {
            on.SetPen(wxPen(look.outline, 1, wxPENSTYLE_SOLID));
            on.SetBrush(wxBrush(look.fill));
            on.DrawRoundedRectangle(at, at.height / 2.0);
        });
    }
    if (index == selection && focused) {
        // Around the pill: inside it, on the accent fill, a ring would hardly show.
        const wxRect ring = wxRect(r).Inflate(FromDIP(2));
        dc.SetPen(wxPen(ThemeAccent, FromDIP(1), wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(ring, ring.height / 2.0);
    }
    DrawLabel(paintDc, dc, text, index, look, scale);
}

void CategoryTabBar::DrawLabel(wxDC& paintDc, wxGCDC& dc, PaintText& text, int index, const TabLook& look,
                               const WindowScale& scale) {
    const wxRect& r = tabRects[static_cast<size_t>(index)];
    const wxString& label = tabs[static_cast<size_t>(index)];
    MeasuredLabel& m = Measured(label, &paintDc);
    const int maxWidth = std::max(FromDIP(10), r.width - FromDIP(20));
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
    const bool made = image.Make(paintDc, m.shown.empty() ? wxSize(1, 1) : m.shownExtent, look.fill, [&](wxGCDC& on) {
        PaintText onImage(on, on);
        onImage.SetFont(GetFont());
        onImage.Draw(m.shown, 0, 0, look.ink);
    });
    if (!made || !image.Draw(paintDc, at)) text.Draw(m.shown, at.x, at.y, look.ink);  // no picture: in place
}

void CategoryTabBar::DrawDropBar(wxGCDC& dc) {
    if (!tabDragging || dropIndex < 0 || dropIndex >= static_cast<int>(tabRects.size()) || dropIndex == pressedIndex)
        return;
    const wxRect& r = tabRects[dropIndex];
    const int x = dropAfter ? r.x + r.width + FromDIP(3) - 1 : r.x - FromDIP(3);
    dc.SetPen(wxPen(ThemeAccent, FromDIP(3), wxPENSTYLE_SOLID));
    dc.DrawLine(x, r.y - FromDIP(3), x, r.y + r.height + FromDIP(3) - 1);
}

void CategoryTabBar::DrawButtons(wxDC& paintDc, wxGCDC& dc) {
    if (maxScroll > 0) {
        const bool leftOn = scrollOffset > 0, rightOn = scrollOffset < maxScroll;
        DrawChrome(paintDc, dc, kLeftButton + (hoverLeft ? 2 : 0) + (leftOn ? 1 : 0), scrollLeftRect,
                   [&](wxDC& on, const wxRect& at) { DrawNavButton(on, at, true, hoverLeft, leftOn); });
        DrawChrome(paintDc, dc, kRightButton + (hoverRight ? 2 : 0) + (rightOn ? 1 : 0), scrollRightRect,
                   [&](wxDC& on, const wxRect& at) { DrawNavButton(on, at, false, hoverRight, rightOn); });
    }
    if (addButtonRect.width <= 0 || addButtonRect.height <= 0) return;
    DrawChrome(paintDc, dc, kAddButton + (hoverAdd ? 1 : 0), addButtonRect, [&](wxDC& on, const wxRect& at) {
        on.SetPen(wxPen(hoverAdd ? ThemeAccent : ThemeBorderStrong, 1, wxPENSTYLE_SOLID));
        on.SetBrush(wxBrush(hoverAdd ? ThemeAccentSoft : ThemeSurface));
        on.DrawRoundedRectangle(at, FromDIP(8));
        const int cx = at.x + at.width / 2;
        const int cy = at.y + at.height / 2;
        const int a = FromDIP(5);
        on.SetPen(wxPen(ThemeAccentText, FromDIP(2), wxPENSTYLE_SOLID));
        on.DrawLine(cx - a, cy, cx + a + 1, cy);
        on.DrawLine(cx, cy - a, cx, cy + a + 1);
    });
}
