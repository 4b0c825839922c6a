/*
 * Adds sibling clipping to a native window; the entry frame and check box calls do nothing here.
 */
#include "platform/native_style.h"

#include <windows.h>

namespace platform {

void ClearNativeEntryFrame(uint64_t) {}
void ShowCheckBoxesOnSelection(uint64_t) {}

void ClipSiblingsAbove(uint64_t toolkitHandle) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(toolkitHandle));
    if (!window) return;
    // ORed into the current style, so its other bits stay.
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_CLIPSIBLINGS);
}

}  // namespace platform
