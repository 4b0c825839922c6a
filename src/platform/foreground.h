// Bringing one of this program's own top-level windows to the foreground.
#pragma once

#include <cstdint>

namespace platform {

// window: the toolkit's native handle of the window (wxWindow::GetHandle()). Windows:
// SetForegroundWindow; Linux: asks the window manager to present it, which it may refuse.
void BringOwnWindowToForeground(uint64_t window);

}  // namespace platform
