/*
 * Keeps one table of registered combinations, which registering, unregistering and pressing all
 * share. A press reaches the handler only for an id in that table.
 */
#include "fake_global_hotkey.h"

#include "platform/global_hotkey.h"

namespace fake_platform {

GlobalHotkeyState& GlobalHotkeys() {
    static GlobalHotkeyState state;
    return state;
}

void ResetGlobalHotkeys() { GlobalHotkeys() = GlobalHotkeyState{}; }

bool PressGlobalHotkey(int id) {
    GlobalHotkeyState& s = GlobalHotkeys();
    if (s.registered.count(id) == 0) return false;
    // Without a handler the press still counts as delivered.
    if (s.handler) s.handler(id);
    return true;
}

}  // namespace fake_platform

namespace platform {

bool RegisterGlobalHotkey(uint64_t, int id, int modifiers, int keyCode) {
    auto& s = fake_platform::GlobalHotkeys();
    ++s.registerCalls;
    // Only the low four bits of the modifiers count: 16387 and 3 with the same key are one
    // combination.
    const std::pair<int, int> combination{modifiers & 15, keyCode};
    if (s.takenElsewhere.count(combination) != 0) return false;
    for (const auto& [other, held] : s.registered)
        if (held == combination && other != id) return false;
    // An id registered again swaps its old combination for the new one; a refused call returns
    // earlier and leaves the old one in place.
    s.registered[id] = combination;
    return true;
}

void UnregisterGlobalHotkey(uint64_t, int id) {
    auto& s = fake_platform::GlobalHotkeys();
    ++s.unregisterCalls;
    s.registered.erase(id);
}

void SetGlobalHotkeyHandler(std::function<void(int id)> handler) {
    fake_platform::GlobalHotkeys().handler = std::move(handler);
}

}  // namespace platform
