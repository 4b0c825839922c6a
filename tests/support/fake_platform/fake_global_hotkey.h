// Fake global hotkeys: behaves like the system (a combination has one holder) and lets a test
// refuse combinations and press registered ones.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace fake_platform {

struct GlobalHotkeyState {
    std::map<int, std::pair<int, int>> registered;  // id -> (modifiers, key code)
    std::set<std::pair<int, int>> takenElsewhere;   // combinations "another program" holds
    int registerCalls = 0;
    int unregisterCalls = 0;
    std::function<void(int)> handler;
};

GlobalHotkeyState& GlobalHotkeys();
void ResetGlobalHotkeys();
// Delivers a press of id to the handler, as the system does for a registered id; false when
// nothing is registered under it.
bool PressGlobalHotkey(int id);

}  // namespace fake_platform
