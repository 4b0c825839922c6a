// System-wide hotkeys of one window. Windows: the toolkit's RegisterHotKey on the window, and a
// press arrives at that window as the toolkit's hotkey event (wxEVT_HOTKEY) carrying the id.
// Linux (X11): a grab of the combination on the root window, also with CapsLock and NumLock on;
// a press calls the handler set below, on the GUI thread, after the current event is done.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// window: the toolkit window's handle (wxWindow::GetHandle()) as a number. modifiers: 1 Alt,
// 2 Ctrl, 4 Shift, 8 Win; keyCode: a toolkit key code. False when the system refuses the
// combination: taken by another program (or by another id of ours), or not a key it knows.
bool RegisterGlobalHotkey(uint64_t window, int id, int modifiers, int keyCode);
void UnregisterGlobalHotkey(uint64_t window, int id);

// Where Linux delivers presses (the id they were registered under). Unused on Windows, where
// the hotkey event reaches the window instead. An empty handler drops presses.
void SetGlobalHotkeyHandler(std::function<void(int id)> handler);

}  // namespace platform
