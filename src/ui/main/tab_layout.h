// Geometry of the category tab strip: tab rectangles, overflow scrolling, hit tests and drop
// slots, computed without a window.
#pragma once

#include <vector>

#include <wx/gdicmn.h>

#include "ui/kit/dip.h"

struct TabStripLayout {
    std::vector<wxRect> tabRects;  // client coordinates, scroll offset applied
    wxRect addButtonRect;
    wxRect scrollLeftRect;   // zero while the tabs fit
    wxRect scrollRightRect;  // zero while the tabs fit
    wxRect viewportRect;     // where tabs are visible and hit
    int maxScroll = 0;       // 0 while the tabs fit
    int scrollOffset = 0;    // the requested offset, clamped to 0..maxScroll
};

// labelWidths: the measured width of each label. Nothing is laid out without tabs or room.
TabStripLayout LayoutTabStrip(const std::vector<int>& labelWidths, const wxSize& client,
                              int scrollOffset, const DipFn& dip);

// The offset that brings tab index fully into the viewport (the current one when it already is
// or the strip does not scroll).
int ScrollOffsetToShow(const TabStripLayout& layout, int index);

// Index of the first tab containing p, or -1; while scrolling, only inside the viewport.
int HitTestTabStrip(const TabStripLayout& layout, const wxPoint& p);

struct TabDropSlot {
    int index = -1;      // -1: nowhere
    bool after = false;  // drop after index rather than before it
};
// Where a tab dragged to x = p.x would go among the tabs.
TabDropSlot FindTabDropSlot(const std::vector<wxRect>& tabRects, const wxPoint& p);

// The scroll step while a tab is dragged near an edge of an overflowing strip, else 0.
int TabAutoScrollDelta(const TabStripLayout& layout, const wxPoint& p, const DipFn& dip);

// A press becomes a tab drag once the pointer moved 4 DIP, counting both axes together.
bool IsTabDragStart(const wxPoint& press, const wxPoint& now, const DipFn& dip);

// One notch away from the user scrolls 72 DIP to the left; partial notches do nothing.
int TabWheelScrollDelta(int rotation, int wheelDelta, const DipFn& dip);

// Left (step -1) and Right (+1) wrap around the ends.
int WrapTabIndex(int selection, int step, int count);
