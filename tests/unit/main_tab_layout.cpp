// Category tab strip geometry: fitting and overflowing strips, scrolling, hits and drop slots.
#include <gtest/gtest.h>

#include "ui/main/tab_layout.h"

namespace {

// Computes tab strips from given label widths and passes the resulting layouts on to the
// scrolling, hit and drag functions. At 96 dpi one DIP is one pixel, so the expected numbers can
// be read as pixels. A layout belongs to one scroll offset: after ScrollOffsetToShow returns a new
// one, the strip has to be laid out again before its rectangles are used.
const DipFn k100 = [](int d) { return ScaleDip(d, 96); };

TEST(KitTabLayout, NothingIsLaidOutWithoutTabsOrRoom) {
    // The first size has room but gets no tabs; the others get one tab but lack width, height or
    // enough height.
    for (const wxSize& client : {wxSize(400, 38), wxSize(0, 38), wxSize(400, 0), wxSize(400, 5)}) {
        const std::vector<int> widths = client == wxSize(400, 38) ? std::vector<int>{} : std::vector<int>{30};
        const TabStripLayout layout = LayoutTabStrip(widths, client, 0, k100);
        EXPECT_TRUE(layout.tabRects.empty());
        EXPECT_TRUE(layout.addButtonRect.IsEmpty());
        EXPECT_EQ(layout.maxScroll, 0);
    }
}

TEST(KitTabLayout, TabsThatFitAreFollowedByTheAddButton) {
    // Labels 30 and 200 wide: tabs of 54 and 150 + 24 = 174, 28 high, centred in 38.
    const TabStripLayout layout = LayoutTabStrip({30, 200}, wxSize(400, 38), 50, k100);
    ASSERT_EQ(layout.tabRects.size(), 2u);
    EXPECT_EQ(layout.tabRects[0], wxRect(0, 5, 54, 28));
    EXPECT_EQ(layout.tabRects[1], wxRect(59, 5, 174, 28));
    EXPECT_EQ(layout.addButtonRect, wxRect(54 + 5 + 174 + 5, 5, 28, 28));
    EXPECT_EQ(layout.maxScroll, 0);
    EXPECT_EQ(layout.scrollOffset, 0);  // forced to 0 while the tabs fit
    EXPECT_TRUE(layout.scrollLeftRect.IsEmpty());
    // The add button's 28 px and its 5 px gap are kept out of the viewport even when the tabs end
    // well before the edge.
    EXPECT_EQ(layout.viewportRect, wxRect(0, 5, 400 - 28 - 5, 28));
}

TEST(KitTabLayout, OverflowAddsScrollButtonsAndMovesAddToTheEdge) {
    // Three tabs of 100 (76 + 24) need 310; 300 - 33 = 267 are available.
    const TabStripLayout layout = LayoutTabStrip({76, 76, 76}, wxSize(300, 38), 1000, k100);
    EXPECT_EQ(layout.scrollLeftRect, wxRect(0, 5, 20, 28));
    // Each scroll button takes 20 px and a 5 px gap, which leaves 217, so the largest offset is
    // 310 - 217 = 93.
    const int viewW = 267 - 2 * 25;
    EXPECT_EQ(layout.viewportRect, wxRect(25, 5, viewW, 28));
    EXPECT_EQ(layout.scrollRightRect, wxRect(20 + 10 + viewW, 5, 20, 28));
    EXPECT_EQ(layout.addButtonRect, wxRect(272, 5, 28, 28));
    EXPECT_EQ(layout.maxScroll, 310 - viewW);
    EXPECT_EQ(layout.scrollOffset, layout.maxScroll);  // clamped
    // Tab rectangles already include the scroll offset, so this one starts at 25 - 93 = -68, left
    // of the viewport.
    EXPECT_EQ(layout.tabRects[0].x, 25 - layout.maxScroll);
}

TEST(KitTabLayout, ScrollingBringsTheSelectionIntoView) {
    const TabStripLayout start = LayoutTabStrip({76, 76, 76}, wxSize(300, 38), 0, k100);
    EXPECT_EQ(ScrollOffsetToShow(start, 0), 0);
    const int toLast = ScrollOffsetToShow(start, 2);
    const TabStripLayout scrolled = LayoutTabStrip({76, 76, 76}, wxSize(300, 38), toLast, k100);
    // Scrolling goes only as far as needed: the last tab ends flush with the viewport instead of
    // moving to its left edge.
    EXPECT_EQ(scrolled.tabRects[2].GetRight(), scrolled.viewportRect.GetRight());
    EXPECT_EQ(ScrollOffsetToShow(scrolled, 0), 0);
    EXPECT_EQ(ScrollOffsetToShow(scrolled, 9), toLast);  // not a tab: unchanged
}

TEST(KitTabLayout, HitsOutsideTheViewportMissWhileScrolling) {
    const TabStripLayout layout = LayoutTabStrip({76, 76, 76}, wxSize(300, 38), 0, k100);
    EXPECT_EQ(HitTestTabStrip(layout, {30, 10}), 0);
    // The second tab starts at 25 + 100 + 5 = 130, so this is its first column.
    EXPECT_EQ(HitTestTabStrip(layout, {130, 10}), 1);
    EXPECT_EQ(HitTestTabStrip(layout, {10, 10}), -1);   // on the left scroll button
    EXPECT_EQ(HitTestTabStrip(layout, {30, 2}), -1);    // above the tabs
    const TabStripLayout fit = LayoutTabStrip({30}, wxSize(300, 38), 0, k100);
    // The tab covers x 0 to 53 and y 5 to 32, so this is its last pixel and x 54 already misses.
    EXPECT_EQ(HitTestTabStrip(fit, {53, 32}), 0);
    EXPECT_EQ(HitTestTabStrip(fit, {54, 20}), -1);
}

TEST(KitTabLayout, DropSlots) {
    const std::vector<wxRect> tabs = {{0, 5, 54, 28}, {59, 5, 100, 28}};
    struct Case {
        int x;
        int index;
        bool after;
    };
    // The first tab is 54 wide with its middle at 27: 27 still means before it, 28 after it.
    const Case cases[] = {
        {10, 0, false},  {27, 0, false}, {28, 0, true},  {53, 0, true},
        {56, 1, false},  // in the gap: before the next tab
        {110, 1, true},  {400, 1, true},                 // right of all tabs: after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const TabDropSlot slot = FindTabDropSlot(tabs, {c.x, 10});
        EXPECT_EQ(slot.index, c.index);
        EXPECT_EQ(slot.after, c.after);
    }
    EXPECT_EQ(FindTabDropSlot({}, {10, 10}).index, -1);
}

TEST(KitTabLayout, DragThresholdWheelAndWrap) {
    EXPECT_FALSE(IsTabDragStart({10, 10}, {13, 10}, k100));
    // Both directions count together: 2 + 2 starts a drag, while 3 px along one axis does not.
    EXPECT_TRUE(IsTabDragStart({10, 10}, {12, 12}, k100));
    EXPECT_EQ(TabWheelScrollDelta(120, 120, k100), -72);
    EXPECT_EQ(TabWheelScrollDelta(-240, 120, k100), 144);
    // Half a notch scrolls nothing, and a wheel delta of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(TabWheelScrollDelta(60, 120, k100), 0);
    EXPECT_EQ(TabWheelScrollDelta(120, 0, k100), 0);
    EXPECT_EQ(WrapTabIndex(0, -1, 3), 2);
    EXPECT_EQ(WrapTabIndex(2, 1, 3), 0);
    EXPECT_EQ(WrapTabIndex(1, 1, 3), 2);

    const TabStripLayout layout = LayoutTabStrip({76, 76, 76}, wxSize(300, 38), 0, k100);
    const wxRect& v = layout.viewportRect;
    // The zone at each end of the viewport is 18 px deep: an offset of 17 still scrolls, 18 does
    // not.
    EXPECT_EQ(TabAutoScrollDelta(layout, {v.x + 17, 10}, k100), -36);
    EXPECT_EQ(TabAutoScrollDelta(layout, {v.x + 18, 10}, k100), 0);
    EXPECT_EQ(TabAutoScrollDelta(layout, {v.GetRight() - 17, 10}, k100), 36);
    // The point is at the very edge, but the tabs fit, so there is nothing to scroll.
    EXPECT_EQ(TabAutoScrollDelta(LayoutTabStrip({30}, wxSize(300, 38), 0, k100), {1, 10}, k100), 0);
}

}  // namespace
