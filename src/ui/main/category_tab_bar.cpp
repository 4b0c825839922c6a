/*
 * Turns mouse and keyboard input on a row of category tabs into callbacks and keeps the state its
 * painter draws. Label widths, client size and scroll offset go through LayoutTabs into strip,
 * which hit tests, scrolling and painting all read, so a change to one of the three needs a new
 * layout before strip is used. A left press only records a tab; movement may turn it into a drag,
 * and the release decides between reorder, button and selection. The labels change only through
 * SetTabs, so a reorder is merely reported.
 */
#include "ui/main/category_tab_bar.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <utility>

#include "core/wx_text.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

CategoryTabBar::CategoryTabBar(wxWindow* parent)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxNO_BORDER,
                wxDefaultValidator, "control") {
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the background from
    // being erased separately, which would flicker.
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
        // The range check matters even for selection 0, which is also its value when there are no
        // tabs.
        if (!onContextMenu || selection < 0 || selection >= static_cast<int>(strip.tabRects.size())) return;
        const wxRect& tab = strip.tabRects[static_cast<size_t>(selection)];
        // GetBottom is the last row inside the tab: with y 4 and height 30 it is 33, so the menu
        // opens at 34.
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
        painter.ForgetLabels();  // the font was scaled
        // Empty widths no longer match the tab count, which makes the next LayoutTabs measure
        // again.
        labelWidths.clear();
        event.Skip();
    });
}

CategoryTabBar::~CategoryTabBar() {
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture.
    if (HasCapture()) ReleaseMouse();
}

void CategoryTabBar::MeasureLabels() { labelWidths = painter.LabelWidths(tabs); }

// Forgets the press and any tab drag. It neither releases the capture nor repaints; callers do
// that, and copy out beforehand what they still need.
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
    // Equal labels alone are not enough to return: leftover hover, press or drop state still has
    // to be cleared below.
    if (labels == tabs && idle) return;
    tabs = labels;
    // Measured explicitly because LayoutTabs notices only a changed count: renaming one of three
    // tabs would leave 3 widths for 3 tabs, and the old ones would stay in use.
    MeasureLabels();
    // An index past the end falls back to the first tab: selection 4 becomes 0 when three tabs
    // remain.
    if (selection < 0 || selection >= static_cast<int>(tabs.size())) selection = 0;
    hoverIndex = -1;
    dropHighlight = -1;
    hoverAdd = hoverLeft = hoverRight = false;
    // A drag in progress ends here, since its indices may now mean other tabs.
    if (HasCapture()) ReleaseMouse();
    ResetPress();
    LayoutTabs();
    EnsureSelectionVisible();
    Refresh();
}

void CategoryTabBar::SetSelection(int index) {
    const int selectionBefore = selection, offsetBefore = scrollOffset;
    // The empty case is separate because std::clamp is undefined when the upper bound, here -1, is
    // below the lower one.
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
    // Scrolled tabs can reach beyond the viewport, where the scroll buttons must win over a tab
    // lying beneath them.
    if (strip.maxScroll > 0 && !strip.viewportRect.Contains(clientPoint)) return -1;
    for (size_t i = 0; i < strip.tabRects.size(); ++i) {
        if (strip.tabRects[i].Contains(clientPoint)) return static_cast<int>(i);
    }
    return -1;
}

// Callbacks are optional: each is tested before it is called, and setting one replaces the former.
void CategoryTabBar::SetOnSelect(std::function<void(int)> callback) { onSelect = std::move(callback); }
void CategoryTabBar::SetOnAdd(std::function<void()> callback) { onAdd = std::move(callback); }
void CategoryTabBar::SetOnContextMenu(std::function<void(int, const wxPoint&)> callback) {
    onContextMenu = std::move(callback);
}
void CategoryTabBar::SetOnReorder(std::function<void(int, int, bool)> callback) {
    onReorder = std::move(callback);
}

// Converts the height again for the present DPI. The parent is not laid out here, so the caller
// has to do that.
void CategoryTabBar::RefreshHeight() {
    SetMinSize(wxSize(-1, FromDIP(38)));
    InvalidateBestSize();
    Refresh();
}

void CategoryTabBar::LayoutTabs() {
    if (labelWidths.size() != tabs.size()) MeasureLabels();
    strip = LayoutTabStrip(labelWidths, GetClientSize(), scrollOffset, [this](int d) { return FromDIP(d); });
    // Takes back the clamped offset, so that a strip that has become shorter does not keep
    // scrolling from a position past its end. Without tabs the former offset stays.
    if (!strip.tabRects.empty()) scrollOffset = strip.scrollOffset;
}

// Reads strip, so LayoutTabs must have run for the current tabs and size. The tab rectangles
// depend on the offset, hence the second layout after a change.
void CategoryTabBar::EnsureSelectionVisible() {
    if (strip.maxScroll <= 0 || selection < 0 || selection >= static_cast<int>(strip.tabRects.size())) return;
    const int offset = ScrollOffsetToShow(strip, selection);
    if (offset != scrollOffset) {
        scrollOffset = offset;
        LayoutTabs();
    }
}

void CategoryTabBar::ScrollBy(int delta) {
    if (strip.maxScroll < 1) return;
    // With offset 30 and delta -90 the sum is -60, which is clamped to 0. At either end nothing
    // changes and no repaint follows.
    const int offset = std::clamp(scrollOffset + delta, 0, strip.maxScroll);
    if (offset == scrollOffset) return;
    scrollOffset = offset;
    LayoutTabs();
    Refresh();
}

void CategoryTabBar::UpdateDropTarget(const wxPoint& p) {
    // Cleared first, so that a pointer outside the bar or the viewport leaves no target and a
    // release there moves nothing.
    dropIndex = -1;
    dropAfter = false;
    if (tabs.empty() || !GetClientRect().Contains(p)) return;
    if (strip.maxScroll > 0 && !strip.viewportRect.Contains(p)) return;
    const int delta = TabAutoScrollDelta(strip, p, [this](int d) { return FromDIP(d); });
    // Scrolling comes before the slot search because it lays the tabs out again; the slot must
    // match the moved rectangles. It advances only with mouse motion, as no timer drives it.
    if (delta != 0) ScrollBy(delta);
    const TabDropSlot slot = FindTabDropSlot(strip.tabRects, p);
    dropIndex = slot.index;
    dropAfter = slot.after;
}

void CategoryTabBar::OnSize(wxSizeEvent& event) {
    LayoutTabs();
    // A narrower bar can push the selected tab out of view.
    EnsureSelectionVisible();
    Refresh();
    event.Skip();
}

void CategoryTabBar::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_LEFT && key != WXK_RIGHT) {
        // wxWANTS_CHARS delivers Tab to this handler instead of moving the focus, so navigation
        // has to be done here.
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
    // The buttons act on release; a press on them must not start a tab drag.
    if (strip.addButtonRect.Contains(p) || strip.scrollLeftRect.Contains(p) || strip.scrollRightRect.Contains(p))
        return;
    const int index = HitTest(p);
    if (index < 0) return;
    SetFocus();
    // Selection waits for the release, because this press may still become a drag.
    pressedIndex = index;
    pressPoint = p;
    dropIndex = -1;
    tabDragging = false;
    dropAfter = false;
}

void CategoryTabBar::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // The button is checked too: a press released outside the bar before capture leaves
    // pressedIndex set, and that must not start a drag on return.
    if (pressedIndex >= 0 && event.LeftIsDown()) {
        if (!tabDragging && IsTabDragStart(pressPoint, p, [this](int d) { return FromDIP(d); })) {
            tabDragging = true;
            // Captured only once a drag has begun, so that motion and release outside the bar
            // still arrive here.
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
    const bool overAdd = strip.addButtonRect.Contains(p);
    // A scroll button lights up only while it can move the strip: the left one not at offset 0,
    // the right one not at maxScroll.
    const bool overLeft = strip.maxScroll > 0 && scrollOffset > 0 && strip.scrollLeftRect.Contains(p);
    const bool overRight = strip.maxScroll > 0 && scrollOffset < strip.maxScroll && strip.scrollRightRect.Contains(p);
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
    // Released before any callback runs, since a dialog opened by one could not get the mouse
    // otherwise.
    if (HasCapture()) ReleaseMouse();
    const bool wasDragging = tabDragging;
    // Copied because ResetPress clears them.
    const int from = pressedIndex, to = dropIndex;
    const bool after = dropAfter;
    ResetPress();
    const wxPoint p = event.GetPosition();

    if (wasDragging) {
        Refresh();
        // A release outside the bar or on the dragged tab itself cancels. Indices refer to the
        // order before the move: tab 0 dropped after tab 2 reports (0, 2, true).
        if (to >= 0 && to != from && GetClientRect().Contains(p) && onReorder) onReorder(from, to, after);
        return;
    }
    if (strip.addButtonRect.Contains(p)) {
        if (onAdd) RunModalFrom(this, onAdd);  // the name prompt
        return;
    }
    if (strip.maxScroll > 0 && strip.scrollLeftRect.Contains(p)) {
        // The step is in DIPs, so at 150 % scaling on Windows it is 135 pixels; ScrollBy stops it
        // at the ends.
        ScrollBy(-FromDIP(90));
        return;
    }
    if (strip.maxScroll > 0 && strip.scrollRightRect.Contains(p)) {
        ScrollBy(FromDIP(90));
        return;
    }
    const int index = HitTest(p);
    if (index < 0) return;
    SetFocus();
    // Clicking the selected tab only takes the focus; onSelect is not called again.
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

// wxWidgets requires this handler from any window that captures the mouse. The capture is already
// gone, so nothing is released, and the drag ends without a reorder.
void CategoryTabBar::OnCaptureLost(wxMouseCaptureLostEvent&) {
    ResetPress();
    Refresh();
}

void CategoryTabBar::OnRightUp(wxMouseEvent& event) {
    const int index = HitTest(event.GetPosition());
    if (index < 0) return;
    // The tab is selected before its menu opens, so onSelect runs ahead of onContextMenu.
    if (index != selection) {
        selection = index;
        Refresh();
        if (onSelect) onSelect(index);
    }
    if (onContextMenu) onContextMenu(index, ClientToScreen(event.GetPosition()));
}

void CategoryTabBar::OnMouseWheel(wxMouseEvent& event) {
    // When all tabs fit, the wheel event is passed on; otherwise the bar consumes it, even at an
    // end.
    if (strip.maxScroll == 0) {
        event.Skip();
        return;
    }
    if (event.GetWheelDelta() != 0) {
        ScrollBy(TabWheelScrollDelta(event.GetWheelRotation(), event.GetWheelDelta(),
                                     [this](int d) { return FromDIP(d); }));
    }
}

void CategoryTabBar::OnPaint(wxPaintEvent&) {
    // Repeated here so that widths cleared by a DPI change are measured again before the painter
    // uses them.
    LayoutTabs();
    wxAutoBufferedPaintDC paintDc(this);
    painter.Paint(paintDc, {.tabs = tabs,
                            .layout = strip,
                            .selection = selection,
                            .hoverIndex = hoverIndex,
                            .dropHighlight = dropHighlight,
                            .hoverAdd = hoverAdd,
                            .hoverLeft = hoverLeft,
                            .hoverRight = hoverRight,
                            .focused = HasFocus(),
                            .draggedIndex = tabDragging ? pressedIndex : -1,
                            .drop = {dropIndex, dropAfter}});
}
