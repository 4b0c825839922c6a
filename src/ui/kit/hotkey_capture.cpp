#include "ui/kit/hotkey_capture.h"

HotkeyCapture DecideHotkeyCapture(int modifiers, int keyCode) {
    const int m = NormalizeModifiers(modifiers);
    constexpr int kEsc = 27, kBackspace = 8, kDelete = 127, kTab = 9, kShift = 4;
    if (keyCode == kEsc || (m == 0 && (keyCode == kBackspace || keyCode == kDelete))) {
        return {HotkeyCaptureAction::Clear, {}};
    }
    if (keyCode == 0 || IsModifierKey(keyCode)) return {HotkeyCaptureAction::Ignore, {}};
    if (m == 0 && !IsFunctionKey(keyCode)) return {HotkeyCaptureAction::PassOn, {}};
    // Shift+Tab moves the focus back, as Tab moves it on: never a hotkey, or the field traps it.
    if (m == kShift && keyCode == kTab) return {HotkeyCaptureAction::PassOn, {}};
    const Hotkey candidate{m, keyCode};
    if (!ValidateHotkey(candidate).empty()) return {HotkeyCaptureAction::Refuse, {}};
    return {HotkeyCaptureAction::Accept, candidate};
}
