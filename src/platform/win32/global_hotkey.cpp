// Global hotkeys through the toolkit's RegisterHotKey on the window; it passes the modifier bits
// as they are and maps the key code to a virtual key. Presses arrive at the window as the
// toolkit's hotkey event.
#include "platform/global_hotkey.h"

#include <wx/window.h>
#include <wx/msw/private.h>

namespace platform {
namespace {

wxWindow* WindowOf(uint64_t window) {
    return window == 0 ? nullptr : wxFindWinFromHandle(reinterpret_cast<HWND>(window));
}

}  // namespace

bool RegisterGlobalHotkey(uint64_t window, int id, int modifiers, int keyCode) {
    wxWindow* w = WindowOf(window);
    return w != nullptr && w->RegisterHotKey(id, modifiers, keyCode);
}

void UnregisterGlobalHotkey(uint64_t window, int id) {
    if (wxWindow* w = WindowOf(window)) w->UnregisterHotKey(id);
}

void SetGlobalHotkeyHandler(std::function<void(int id)>) {}

}  // namespace platform
