/*
 * Registers and releases system-wide hotkeys for the main window, the notes, apps and rules, and
 * tells which app or rule a pressed id belongs to. The public calls go through the fixed-id or the
 * owner helpers, and these through RegisterHotkeyId and UnregisterHotkeyId, which keep the record
 * of held ids. A pair of maps per owner kind translates between ids and owners in both directions.
 * Suspend and Resume work on the held ids alone and leave those maps and the two flags untouched.
 */
#include "core/hotkey_manager.h"

#include <utility>

#include <wx/log.h>

#include "platform/global_hotkey.h"

HotkeyRegistrar GlobalHotkeyRegistrar(uint64_t window) {
    // The handle is captured as a plain number, so the registrar does not keep the window alive.
    return HotkeyRegistrar{[window](int id, int modifiers, int keyCode) {
                               return platform::RegisterGlobalHotkey(window, id, modifiers, keyCode);
                           },
                           [window](int id) { platform::UnregisterGlobalHotkey(window, id); }};
}

// Inside the parentheses window is the parameter, which hides the member of the same name.
HotkeyManager::HotkeyManager(HotkeyRegistrar window) : window(std::move(window)) {}

HotkeyManager::~HotkeyManager() { UnregisterAll(); }

bool HotkeyManager::HasWindow() const {
    return window.register_hotkey && window.unregister_hotkey;
}

// A refused combination would otherwise make the toolkit log (and show) the system's error;
// the callers report refusals in their own words.
bool HotkeyManager::RegisterHotkeyId(int id, const Hotkey& hotkey) {
    if (!HasWindow()) return false;
    wxLogNull quiet;
    if (!window.register_hotkey(id, hotkey.modifiers, hotkey.key)) return false;
    // Recorded only after the system agreed. During a suspension the new id is registered at once
    // and stays out of suspendedIds, so Resume does not register it a second time.
    held[id] = hotkey;
    return true;
}

void HotkeyManager::UnregisterHotkeyId(int id) {
    if (!HasWindow()) return;
    // Both records are cleared, which keeps suspendedIds a subset of held; Resume relies on this
    // when it calls held.at.
    held.erase(id);
    if (suspendedIds.erase(id) != 0) return;  // the system holds it no longer
    wxLogNull quiet;
    window.unregister_hotkey(id);
}

void HotkeyManager::Suspend() {
    // Only the outermost call acts; nested ones just raise the count.
    if (++suspensions != 1 || !HasWindow()) return;
    wxLogNull quiet;
    for (const auto& [id, hotkey] : held) {
        if (suspendedIds.insert(id).second) window.unregister_hotkey(id);
    }
}

void HotkeyManager::Resume() {
    // A Resume without a matching Suspend stops at the first test, so the count cannot go below
    // zero. After two Suspends the first Resume leaves 1 and registers nothing.
    if (suspensions == 0 || --suspensions != 0 || !HasWindow()) return;
    wxLogNull quiet;
    for (const int id : suspendedIds) {
        const Hotkey& hotkey = held.at(id);
        // A combination refused now leaves held, so a later Suspend does not try to release it.
        if (!window.register_hotkey(id, hotkey.modifiers, hotkey.key)) held.erase(id);
    }
    suspendedIds.clear();
}

bool HotkeyManager::RegisterFixedHotkey(int id, bool& registered, const Hotkey& hotkey) {
    // Frees the id first, since the new combination uses the same one.
    UnregisterFixedHotkey(id, registered);
    if (hotkey.key == 0) return true;
    if (!RegisterHotkeyId(id, hotkey)) return false;
    registered = true;
    return true;
}

void HotkeyManager::UnregisterFixedHotkey(int id, bool& registered) {
    if (!registered) return;
    UnregisterHotkeyId(id);
    registered = false;
}

bool HotkeyManager::RegisterOwnerHotkey(int64_t owner, int64_t maxOwner, int base,
                                        const Hotkey& hotkey, IdToOwner& ownerById,
                                        OwnerToId& idByOwner) {
    UnregisterOwnerHotkey(owner, ownerById, idByOwner);
    if (hotkey.key == 0) return true;
    // Tested before the cast, so the value fits an int. The limits also keep the ranges apart: app
    // 19000 gets id 20000 and rule 1 gets 20001.
    if (owner < 1 || owner > maxOwner) return false;
    const int id = static_cast<int>(owner) + base;
    if (!RegisterHotkeyId(id, hotkey)) return false;
    // Both maps are written only after success and together, so each stays the mirror of the
    // other.
    ownerById[id] = owner;
    idByOwner[owner] = id;
    return true;
}

void HotkeyManager::UnregisterOwnerHotkey(int64_t owner, IdToOwner& ownerById,
                                          OwnerToId& idByOwner) {
    const auto it = idByOwner.find(owner);
    if (it == idByOwner.end()) return;
    // The id is read through the iterator here and on the next line, so the entry itself has to be
    // erased last.
    UnregisterHotkeyId(it->second);
    ownerById.erase(it->second);
    idByOwner.erase(it);
}

void HotkeyManager::UnregisterEvery(IdToOwner& ownerById, OwnerToId& idByOwner) {
    // Safe to call inside the loop, because it changes held and suspendedIds but not the map being
    // walked.
    for (const auto& [id, owner] : ownerById) UnregisterHotkeyId(id);
    ownerById.clear();
    idByOwner.clear();
}

bool HotkeyManager::RegisterMainWindowHotkey(const Hotkey& hotkey) {
    return RegisterFixedHotkey(kMainWindowHotkeyId, mainWindowHotkeyRegistered, hotkey);
}

bool HotkeyManager::RegisterNotesHotkey(const Hotkey& hotkey) {
    return RegisterFixedHotkey(kNotesHotkeyId, notesHotkeyRegistered, hotkey);
}

bool HotkeyManager::RegisterAppHotkey(int64_t appId, const Hotkey& hotkey) {
    return RegisterOwnerHotkey(appId, kMaxHotkeyAppId, kAppHotkeyIdBase, hotkey, appByHotkeyId,
                               hotkeyIdByApp);
}

bool HotkeyManager::RegisterRuleHotkey(int64_t ruleId, const Hotkey& hotkey) {
    return RegisterOwnerHotkey(ruleId, kMaxHotkeyRuleId, kRuleHotkeyIdBase, hotkey,
                               ruleByHotkeyId, hotkeyIdByRule);
}

void HotkeyManager::UnregisterMainWindowHotkey() {
    UnregisterFixedHotkey(kMainWindowHotkeyId, mainWindowHotkeyRegistered);
}

void HotkeyManager::UnregisterNotesHotkey() {
    UnregisterFixedHotkey(kNotesHotkeyId, notesHotkeyRegistered);
}

void HotkeyManager::UnregisterAppHotkey(int64_t appId) {
    UnregisterOwnerHotkey(appId, appByHotkeyId, hotkeyIdByApp);
}

void HotkeyManager::UnregisterRuleHotkeys() { UnregisterEvery(ruleByHotkeyId, hotkeyIdByRule); }

void HotkeyManager::UnregisterAll() {
    UnregisterMainWindowHotkey();
    UnregisterNotesHotkey();
    UnregisterRuleHotkeys();
    UnregisterEvery(appByHotkeyId, hotkeyIdByApp);
}

// Gives nullopt for any id that is not an app's, including those of the main window, the notes and
// the rules.
std::optional<int64_t> HotkeyManager::AppForHotkeyId(int hotkeyId) const {
    const auto it = appByHotkeyId.find(hotkeyId);
    if (it == appByHotkeyId.end()) return std::nullopt;
    return it->second;
}

std::optional<int64_t> HotkeyManager::RuleForHotkeyId(int hotkeyId) const {
    const auto it = ruleByHotkeyId.find(hotkeyId);
    if (it == ruleByHotkeyId.end()) return std::nullopt;
    return it->second;
}
