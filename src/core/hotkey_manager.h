// Owner of every system-wide hotkey of the program. Each owner has a fixed id: 1 the main
// window, 2 the notes, app N is N + 1000 (apps 1 to 19000), rule N is N + 20000 (rules 1 to
// 29151), so no two owners ever share an id and the highest id stays at 0xBFFF.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/hotkey.h"

constexpr int kMainWindowHotkeyId = 1;
constexpr int kNotesHotkeyId = 2;
constexpr int kAppHotkeyIdBase = 1000;
constexpr int kRuleHotkeyIdBase = 20000;
constexpr int64_t kMaxHotkeyAppId = 19000;
constexpr int64_t kMaxHotkeyRuleId = 29151;

// The window the hotkeys are registered on, seen only through its two operations, so this
// library needs no display: the main window builds it with GlobalHotkeyRegistrar, tests script
// it. Registering passes the modifier bits and the toolkit key code unchanged and returns
// whether the system took the combination. Empty functions mean there is no window.
struct HotkeyRegistrar {
    std::function<bool(int id, int modifiers, int keyCode)> register_hotkey;
    std::function<void(int id)> unregister_hotkey;
};

// The system-wide registrations of the window with this handle (wxWindow::GetHandle() as a
// number), through platform/global_hotkey.h.
HotkeyRegistrar GlobalHotkeyRegistrar(uint64_t window);

class HotkeyManager {
public:
    explicit HotkeyManager(HotkeyRegistrar window);
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    // Each register call first drops what the owner held. True: the combination is registered
    // now, or the key is 0 and the owner has no hotkey now. False: the owner has no hotkey.
    bool RegisterMainWindowHotkey(const Hotkey& hotkey);
    bool RegisterNotesHotkey(const Hotkey& hotkey);
    bool RegisterAppHotkey(int64_t appId, const Hotkey& hotkey);
    bool RegisterRuleHotkey(int64_t ruleId, const Hotkey& hotkey);

    void UnregisterMainWindowHotkey();
    void UnregisterNotesHotkey();
    void UnregisterAppHotkey(int64_t appId);
    void UnregisterRuleHotkeys();
    void UnregisterAll();

    // The app (or rule) that holds a hotkey id, for dispatching a press.
    std::optional<int64_t> AppForHotkeyId(int hotkeyId) const;
    std::optional<int64_t> RuleForHotkeyId(int hotkeyId) const;

    // While the user types a combination into a hotkey field the system must not take it away:
    // Suspend gives every combination back to the system, Resume takes them again (one taken
    // elsewhere meanwhile stays off). What is registered or unregistered in between counts as
    // usual; nested calls count.
    void Suspend();
    void Resume();

private:
    using IdToOwner = std::unordered_map<int, int64_t>;
    using OwnerToId = std::unordered_map<int64_t, int>;

    bool HasWindow() const;
    bool RegisterHotkeyId(int id, const Hotkey& hotkey);
    void UnregisterHotkeyId(int id);
    bool RegisterFixedHotkey(int id, bool& registered, const Hotkey& hotkey);
    void UnregisterFixedHotkey(int id, bool& registered);
    bool RegisterOwnerHotkey(int64_t owner, int64_t maxOwner, int base, const Hotkey& hotkey,
                             IdToOwner& ownerById, OwnerToId& idByOwner);
    void UnregisterOwnerHotkey(int64_t owner, IdToOwner& ownerById, OwnerToId& idByOwner);
    void UnregisterEvery(IdToOwner& ownerById, OwnerToId& idByOwner);

    HotkeyRegistrar window;
    IdToOwner appByHotkeyId;
    OwnerToId hotkeyIdByApp;
    IdToOwner ruleByHotkeyId;
    OwnerToId hotkeyIdByRule;
    bool mainWindowHotkeyRegistered = false;
    bool notesHotkeyRegistered = false;
    std::unordered_map<int, Hotkey> held;  // every id the program holds, with its combination
    std::unordered_set<int> suspendedIds;  // of those, the ones given back to the system
    int suspensions = 0;
};
