// The main window's global hotkeys: the show-window and notes hotkeys it holds, registering them
// with every app hotkey, dispatching a press, and telling whether a combination is already taken
// by the window, an app or an automation rule. It reaches the window through its Host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <wx/string.h>

#include "core/hotkey.h"
#include "core/result.h"
#include "store/app_entry.h"

class AppCatalog;
class HotkeyManager;
struct HotkeyRegistrar;

class FrameHotkeys {
public:
    // What the hotkeys ask of the main window.
    struct Host {
        std::function<void()> showMainWindow;
        std::function<void()> openNotes;
        // The apps workspace's catalog: the apps whose hotkeys are registered and checked.
        std::function<const AppCatalog&()> catalog;
        std::function<void(const AppEntry& entry)> launch;
        // Runs the rule; finished gets what the run did, now or once its action answered.
        std::function<Status(int64_t ruleId, std::function<void(const Status&)> finished)> triggerRule;
        // The stored hotkey rule (other than excludedRuleId) that holds the hotkey; empty when none.
        std::function<std::string(const Hotkey& hotkey, int64_t excludedRuleId)> ruleConflict;
        // Some hotkeys could not be registered: the list of what they were for.
        std::function<void(const wxString& failures)> registrationFailed;
        std::function<void(const wxString& text)> setStatusLine;
    };

    FrameHotkeys(HotkeyRegistrar registrar, Host host);
    ~FrameHotkeys();

    HotkeyManager& Manager() const { return *manager; }
    const Hotkey& ShowWindowHotkey() const { return showWindowHotkey; }
    const Hotkey& NotesHotkey() const { return notesHotkey; }
    // The window hotkeys as stored; registered by RegisterAllHotkeys or the manager.
    void SetWindowHotkeys(const Hotkey& showWindow, const Hotkey& notes);
    // Registers the main window's previous hotkey (notes false) or the notes one again, or none
    // where it had none.
    void RestoreRegistration(bool notes, const Hotkey& previous);

    void RegisterAllHotkeys();
    // What a press of the hotkey id stands for; reached from the hotkey event, or directly where
    // the system delivers presses by id.
    void DispatchHotkey(int id);
    wxString CheckAppHotkey(const Hotkey& hotkey, int64_t appId) const;
    wxString CheckShowWindowHotkey(const Hotkey& hotkey) const;
    wxString CheckNotesHotkey(const Hotkey& hotkey) const;
    wxString CheckRuleHotkey(const Hotkey& hotkey, int64_t ruleId) const;

private:
    // The conflict found so far, else the stored hotkey rule (other than excludedRuleId) that holds it.
    wxString WithRuleConflict(const wxString& conflict, const Hotkey& hotkey, int64_t excludedRuleId) const;

    Host host;
    std::unique_ptr<HotkeyManager> manager;
    Hotkey showWindowHotkey;
    Hotkey notesHotkey;
};
