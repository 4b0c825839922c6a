// The exact area a repaint covers, where the toolkit passes on only the rectangle around it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct PaintRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The rectangles a repaint may draw in, in the paint's own coordinates. nativeContext: the
// native context of the paint DC's graphics context (wxGraphicsContext::GetNativeContext()) as a
// number. GTK joins two small areas (a hovered tile and the one left) into the rectangle around
// both; the context's clip still has them apart. None where the toolkit's update region is exact
// already (Windows) or the context has no clip to tell.
std::optional<std::vector<PaintRect>> PaintClipRectangles(uint64_t nativeContext);

// Whether a window's changes are best drawn at once, outside its repaints: where the toolkit
// repaints every window around a changed area too (GTK) and allows drawing straight to the
// screen (X11, not Wayland). False where a repaint covers only the window asked (Windows).
bool DrawsOutsideRepaints();

// Whether a window's vertical scroll bar takes its width from the window's client area while it
// shows (Windows); not where it lies over the contents (GTK's overlay scroll bars).
bool ScrollBarsTakeRoom();

}  // namespace platform
