// A global key combination: the toolkit's modifier bits and key code, stored unchanged.
#pragma once

#include <cstdint>

#include <wx/string.h>

struct Hotkey {
    int32_t modifiers = 0;  // 1 Alt, 2 Ctrl, 4 Shift, 8 Win; higher bits are ignored
    int32_t key = 0;        // toolkit key code; 0 means no hotkey

    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

// Display text such as "Ctrl+Alt+Space"; "未设置" when no key is set.
wxString HotkeyToText(const Hotkey& hotkey);
// Empty when the combination may be used as a global hotkey, else the reason.
wxString ValidateHotkey(const Hotkey& hotkey);
int NormalizeModifiers(int modifiers);
bool IsFunctionKey(int keyCode);
bool IsModifierKey(int keyCode);
