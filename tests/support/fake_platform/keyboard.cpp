/*
 * Answers the Win key question from one flag a test sets, and drops no queued characters.
 */
#include "fake_keyboard.h"

#include "platform/keyboard.h"

namespace fake_platform {

bool& WinKeyDown() {
    static bool down = false;
    return down;
}

}  // namespace fake_platform

namespace platform {

bool IsWinKeyDown() { return fake_platform::WinKeyDown(); }

void DropQueuedCharacter(uint64_t) {}

}  // namespace platform
