/*
 * Turns a key combination into display text and decides whether it may serve as a global hotkey.
 * HotkeyToText writes the modifiers and leaves the key to KeyName, which tries fixed names, then
 * number ranges, then a numeric fallback. ValidateHotkey returns an empty string for acceptance
 * and otherwise the sentence to show. The functions keep no state.
 */
#include "core/hotkey.h"

#include "core/wx_text.h"
#include "platform/system_name.h"

namespace {

const char* FixedKeyName(int key) {
    switch (key) {
        case 8: return "Backspace";
        case 9: return "Tab";
        case 13: return "Enter";
        case 27: return "Esc";
        case 32: return "Space";
        case 127: return "Delete";
        case 312: return "End";
        case 313: return "Home";
        case 314: return "Left";
        case 315: return "Up";
        case 316: return "Right";
        case 317: return "Down";
        case 322: return "Insert";
        case 334: return "*";
        case 335: return "+";
        case 337: return "-";
        case 338: return ".";
        case 339: return "/";
        case 366: return "PageUp";
        case 367: return "PageDown";
        case 387: return "Num*";
        case 388: return "Num+";
        case 390: return "Num-";
        case 391: return "Num.";
        case 392: return "Num/";
        default: return nullptr;
    }
}

wxString KeyName(int key) {
    // Must come before the ranges: 32 lies within the printable one and would show as a blank
    // instead of "Space".
    if (const char* name = FixedKeyName(key)) return wxString::FromAscii(name);
    // Code 340 gives F1 and 363 gives F24.
    if (IsFunctionKey(key)) return wxString::Format("F%d", key - 339);
    if (key >= 324 && key <= 333) return wxString::Format("Num%d", key - 324);
    if (key >= 32 && key <= 126) {
        // ASCII upper case only: the locale must not change a key's name.
        return wxString(static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key));
    }
    return wxString::Format("Key(%d)", key);
}

}  // namespace

// Keeps the four modifier bits: 18, which is 16 + 2, becomes 2.
int NormalizeModifiers(int modifiers) { return modifiers & 15; }

bool IsFunctionKey(int keyCode) { return keyCode >= 340 && keyCode <= 363; }

bool IsModifierKey(int keyCode) {
    return keyCode == 306 || keyCode == 307 || keyCode == 308 || keyCode == 393 || keyCode == 394 ||
           keyCode == 395;
}

// Modifiers 3 with key 32 give "Ctrl+Alt+Space".
wxString HotkeyToText(const Hotkey& hotkey) {
    if (hotkey.key == 0) return U("未设置");
    wxString text;
    // Always Ctrl, Alt, Shift, Win: the order people read, not the bit order.
    if (hotkey.modifiers & 2) text += "Ctrl+";
    if (hotkey.modifiers & 1) text += "Alt+";
    if (hotkey.modifiers & 4) text += "Shift+";
    if (hotkey.modifiers & 8) text += U(platform::LogoKeyName() + "+");
    return text + KeyName(hotkey.key);
}

wxString ValidateHotkey(const Hotkey& hotkey) {
    if (hotkey.key == 0) return U("请按下快捷键组合。");
    if (IsModifierKey(hotkey.key)) return U("快捷键不能只包含修饰键。");
    // Comes before the modifier test, so Esc is refused even together with Ctrl.
    if (hotkey.key == 27) return U("Esc 用于取消输入，不能设置为快捷键。");
    // Masked first, so a stray higher bit alone does not pass for a modifier.
    if (NormalizeModifiers(hotkey.modifiers) != 0 || IsFunctionKey(hotkey.key)) return wxString();
    return wxString::Format(U("请至少包含 Ctrl、Alt、Shift 或 %s 修饰键（F1-F24 可以单独使用）。"),
                            U(platform::LogoKeyName()));
}
