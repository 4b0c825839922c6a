// Touches on the look of the toolkit's native controls where the toolkit offers no way.
#pragma once

#include <cstdint>

namespace platform {

// Takes the theme's own frame and focus outline off a text field that sits inside a frame the
// program draws itself. toolkitHandle: wxWindow::GetHandle() as a number. Nothing on Windows,
// where a borderless field already draws none.
void ClearNativeEntryFrame(uint64_t toolkitHandle);
// Draws the check boxes of a check list's selected rows as they are elsewhere, a light box with
// the theme's outline and tick, rather than in the selection's colours, where an empty box
// would be a faint outline on the blue. Nothing on Windows, whose check lists draw their boxes
// so already.
void ShowCheckBoxesOnSelection(uint64_t toolkitHandle);
// Lets a sibling raised above the window stay visible where the two overlap. Windows: the window
// leaves its siblings above it out of its painting (WS_CLIPSIBLINGS, which the toolkit never
// sets); elsewhere siblings are drawn in their stacking order already.
void ClipSiblingsAbove(uint64_t toolkitHandle);

}  // namespace platform
