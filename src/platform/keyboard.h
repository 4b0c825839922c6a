// Keyboard state the toolkit does not report in its key events.
#pragma once

namespace platform {

// True while a Windows (Super) key is held for the key press being handled. wxMSW never sets the
// Win modifier in key events, and wxGTK sets it only when the keymap names that key Meta.
bool IsWinKeyDown();

}  // namespace platform
