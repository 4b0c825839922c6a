/*
 * Asks Windows to activate a window; a zero handle is ignored.
 */
#include "platform/foreground.h"

#include <windows.h>

namespace platform {

void BringOwnWindowToForeground(uint64_t window) {
    if (window) ::SetForegroundWindow(reinterpret_cast<HWND>(window));
}

}  // namespace platform
