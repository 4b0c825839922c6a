// Keyboard state the toolkit does not report in its key events.
#pragma once

#include <cstdint>

namespace platform {

// True while a Windows (Super) key is held for the key press being handled. wxMSW never sets the
// Win modifier in key events, and wxGTK sets it only when the keymap names that key Meta.
bool IsWinKeyDown();

// Takes the character of the key press being handled off the queue of window (a native window
// handle). Windows queues it before the press is handled: a menu that the press opens would take
// it as its own Enter or Space and close at once. Nothing where the toolkit queues none.
void DropQueuedCharacter(uint64_t window);

}  // namespace platform
