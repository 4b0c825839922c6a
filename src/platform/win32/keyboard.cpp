#include "platform/keyboard.h"

#include <windows.h>

namespace platform {

// The key state that belongs to the message being handled (not the live state).
bool IsWinKeyDown() {
    return (GetKeyState(VK_LWIN) & 0x8000) != 0 || (GetKeyState(VK_RWIN) & 0x8000) != 0;
}

void DropQueuedCharacter(uint64_t window) {
    MSG message;
    PeekMessageW(&message, reinterpret_cast<HWND>(window), WM_CHAR, WM_CHAR, PM_REMOVE);
}

}  // namespace platform
