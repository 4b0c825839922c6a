/*
 * Computes the tab strip as plain values: LayoutTabStrip turns label widths and a scroll offset
 * into rectangles, and the hit test and scroll functions read that result. Nothing is kept between
 * calls, so the caller stores the offset and lays out again after changing it. Sizes go through
 * dip, while points and rectangles are in client coordinates.
 */
#include "ui/main/tab_layout.h"

#include <algorithm>
#include <cstdlib>

TabStripLayout LayoutTabStrip(const std::vector<int>& labelWidths, const wxSize& client,
                              int scrollOffset, const DipFn& dip) {
    TabStripLayout layout;
    const int W = client.x, H = client.y;
    if (W <= 0 || H <= 0 || labelWidths.empty()) return layout;
    const int tabH = std::min(H - dip(6), dip(28));
    if (tabH <= 0) return layout;  // too low to draw a tab at all
    const int y = (H - tabH) / 2;
    const int pad = dip(12), gap = dip(5), addW = dip(28), arrowW = dip(20);

    std::vector<int> widths;
    widths.reserve(labelWidths.size());
    int total = 0;
    // Long labels are capped before padding: at 1:1 scale a label of 80 gives a tab of 104, one of
    // 200 gives 174.
    for (int w : labelWidths) {
        widths.push_back(std::min(w, dip(150)) + 2 * pad);
        total += widths.back();
    }
    total += gap * (static_cast<int>(widths.size()) - 1);
    const int avail = std::max(W - addW - gap, 0);

    // Example at 1:1 scale: three labels of 100 need 3 * 124 + 2 * 5 = 382, but a client width of
    // 400 leaves 367. Both arrows with their gaps take 50, so the viewport is 317 wide and
    // maxScroll is 65.
    if (total > avail) {
        const int viewW = std::max(dip(24), avail - 2 * (arrowW + gap));
        layout.maxScroll = std::max(total - viewW, 0);
        layout.scrollOffset = std::clamp(scrollOffset, 0, layout.maxScroll);
        layout.scrollLeftRect = wxRect(0, y, arrowW, tabH);
        layout.viewportRect = wxRect(arrowW + gap, y, viewW, tabH);
        layout.scrollRightRect = wxRect(arrowW + 2 * gap + viewW, y, arrowW, tabH);
        layout.addButtonRect = wxRect(W - addW, y, addW, tabH);
    } else {
        layout.scrollOffset = 0;
        layout.viewportRect = wxRect(0, y, avail, tabH);
        // The add button follows the last tab and stops at the right edge.
        layout.addButtonRect = wxRect(std::min(std::max(W - addW, 0), total + gap), y, addW, tabH);
    }

    int x = layout.viewportRect.x - layout.scrollOffset;
    for (int w : widths) {
        layout.tabRects.emplace_back(x, y, w, tabH);
        x += w + gap;
    }
    return layout;
}

int ScrollOffsetToShow(const TabStripLayout& layout, int index) {
    if (layout.maxScroll <= 0 || index < 0 || index >= static_cast<int>(layout.tabRects.size())) {
        return layout.scrollOffset;
    }
    const wxRect& r = layout.tabRects[index];
    const wxRect& v = layout.viewportRect;
    int offset = layout.scrollOffset;
    if (r.x < v.x) {
        offset -= v.x - r.x;
    } else if (r.GetRight() > v.GetRight()) {
        offset += r.GetRight() - v.GetRight();
    }
    return std::clamp(offset, 0, layout.maxScroll);
}

int HitTestTabStrip(const TabStripLayout& layout, const wxPoint& p) {
    // Scrolled tabs keep rectangles that reach under the arrows, so a point there must not count
    // as a hit.
    if (layout.maxScroll > 0 && !layout.viewportRect.Contains(p)) return -1;
    for (size_t i = 0; i < layout.tabRects.size(); ++i) {
        if (layout.tabRects[i].Contains(p)) return static_cast<int>(i);
    }
    return -1;
}

TabDropSlot FindTabDropSlot(const std::vector<wxRect>& tabRects, const wxPoint& p) {
    for (size_t i = 0; i < tabRects.size(); ++i) {
        const wxRect& r = tabRects[i];
        // A point in the gap before a tab, or left of the first one, means before that tab.
        if (p.x < r.x) return {static_cast<int>(i), false};
        // For a tab at 100 with width 50, x = 125 still drops before it and 126 after.
        if (p.x <= r.GetRight()) return {static_cast<int>(i), p.x > r.x + r.width / 2};
    }
    if (tabRects.empty()) return {};
    return {static_cast<int>(tabRects.size()) - 1, true};
}

int TabAutoScrollDelta(const TabStripLayout& layout, const wxPoint& p, const DipFn& dip) {
    if (layout.maxScroll <= 0) return 0;
    const wxRect& v = layout.viewportRect;
    // Points beyond the viewport's edge count too, so scrolling goes on when the pointer leaves
    // it.
    if (p.x < v.x + dip(18)) return -dip(36);
    if (p.x > v.GetRight() - dip(18)) return dip(36);
    return 0;
}

bool IsTabDragStart(const wxPoint& press, const wxPoint& now, const DipFn& dip) {
    return std::abs(now.x - press.x) + std::abs(now.y - press.y) >= dip(4);
}

int TabWheelScrollDelta(int rotation, int wheelDelta, const DipFn& dip) {
    if (wheelDelta == 0) return 0;
    return -(rotation / wheelDelta) * dip(72);
}

int WrapTabIndex(int selection, int step, int count) {
    if (count <= 0) return 0;
    // In C++ the remainder of a negative number is negative: from tab 0 of 5, step -1 gives -1,
    // and adding count makes it 4.
    return ((selection + step) % count + count) % count;
}
