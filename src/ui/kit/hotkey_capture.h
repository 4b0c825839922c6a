// What the hotkey field does with one key press, decided without a window.
#pragma once

#include "core/hotkey.h"

enum class HotkeyCaptureAction {
    Clear,   // the value becomes {0, 0}; the key is consumed
    Ignore,  // a modifier key on its own: consumed, nothing changes
    PassOn,  // a plain key: left to the dialog (Tab, Enter, letters)
    Refuse,  // not acceptable: the bell, the value stays; consumed
    Accept,  // the value becomes the candidate; consumed
};

struct HotkeyCapture {
    HotkeyCaptureAction action = HotkeyCaptureAction::PassOn;
    Hotkey value;  // the candidate, for Accept
};

// modifiers: the toolkit's modifier flags of the press (Alt 1, Ctrl 2, Shift 4, Win 8).
HotkeyCapture DecideHotkeyCapture(int modifiers, int keyCode);
