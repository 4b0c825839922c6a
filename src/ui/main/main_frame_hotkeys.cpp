// MainFrame: registering the window and app hotkeys,
// dispatching a press, and telling whether a combination is already taken.
#include "ui/main/main_frame.h"

#include <algorithm>

#include <wx/dialog.h>

#include "automation/engine.h"
#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "platform/foreground.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame_logic.h"

// Registers the window, notes and app hotkeys, in that order. A failure stops nothing: its name is
// collected and the remaining hotkeys are still tried. The apps page must already have its catalog
// loaded, because the app hotkeys are read from there.
void MainFrame::RegisterAllHotkeys() {
    std::vector<wxString> failures;
    if (!hotkeyManager->RegisterMainWindowHotkey(showWindowHotkey)) {
        failures.push_back(U("主窗口"));
    }
    if (!hotkeyManager->RegisterNotesHotkey(notesHotkey)) {
        failures.push_back(U("记事本"));
    }
    for (const AppEntry& app : appsPanel->Catalog().Apps()) {
        // Key 0 means that the app has no hotkey. Skipping it keeps such apps out of the failure
        // list.
        if (app.hotkey.key == 0) continue;
        // ValidateHotkey returns an error text, empty for a usable combination. It is asked first,
        // so an invalid combination is never passed on for registration.
        if (!ValidateHotkey(app.hotkey).empty() || !hotkeyManager->RegisterAppHotkey(app.id, app.hotkey)) {
            failures.push_back(U(app.name));
        }
    }
    if (failures.empty()) return;
    const wxString text = HotkeyFailureList(failures);
    // The startup message gets the footer on where to change the hotkeys; the status line shows
    // the list alone.
    startupMessage = text + HotkeyFailureFooter();
    SetStatusLine(text);
}

void MainFrame::OnHotkey(wxKeyEvent& event) { DispatchHotkey(event.GetId()); }

bool MainFrame::ForwardToModalDialog() {
    wxDialog* modal = nullptr;  // the innermost one, opened last
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        // A later match replaces an earlier one, so the dialog opened last wins. One already being
        // deleted is passed over, as it can no longer take the focus.
        if (dialog != nullptr && dialog->IsModal() && !dialog->IsBeingDeleted()) modal = dialog;
    }
    if (modal != nullptr) {
        modal->Raise();
        platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(modal->GetHandle()));
        return true;
    }
    // A system message box is no dialog of ours, but it disables the window behind it.
    return IsShown() && !IsEnabled();
}

// The two fixed ids are compared first, then the id is looked up among the rules and last among
// the apps. An id that belongs to none of them, or to an app no longer in the catalog, is ignored.
void MainFrame::DispatchHotkey(int id) {
    if (id == kMainWindowHotkeyId) return ShowMainWindow();
    if (id == kNotesHotkeyId) return SwitchWorkspace(Notes, true);
    if (const std::optional<int64_t> ruleId = hotkeyManager->RuleForHotkeyId(id)) {
        if (Status run = engine->TriggerRule(*ruleId); !run) SetStatusLine(U("自动化执行失败：") + U(run.ErrorText()));
        return;
    }
    const std::optional<int64_t> appId = hotkeyManager->AppForHotkeyId(id);
    if (!appId) return;
    const AppEntry* app = appsPanel->Catalog().FindApp(*appId);
    if (!app) return;
    const AppEntry entry = *app;  // the launch may reload the apps
    appsPanel->LaunchEntry(entry);
}

// Returns the conflict text, empty when the combination is free. The app with appId is left out,
// so keeping its present hotkey is no conflict.
wxString MainFrame::CheckAppHotkey(const Hotkey& hotkey, int64_t appId) const {
    return WithRuleConflict(
        HotkeyConflictText(hotkey, appsPanel->Catalog().Apps(), appId, &showWindowHotkey, &notesHotkey), hotkey, 0);
}

// The null pointer leaves out the window's own hotkey, which may be entered again unchanged;
// CheckNotesHotkey does the same for the notes hotkey.
wxString MainFrame::CheckShowWindowHotkey(const Hotkey& hotkey) const {
    return WithRuleConflict(HotkeyConflictText(hotkey, appsPanel->Catalog().Apps(), 0, nullptr, &notesHotkey), hotkey,
                            0);
}

wxString MainFrame::CheckNotesHotkey(const Hotkey& hotkey) const {
    return WithRuleConflict(HotkeyConflictText(hotkey, appsPanel->Catalog().Apps(), 0, &showWindowHotkey, nullptr),
                            hotkey, 0);
}

wxString MainFrame::CheckRuleHotkey(const Hotkey& hotkey, int64_t ruleId) const {
    // Unlike the other checks, which find no app or window conflict for key 0, a rule has to have
    // a hotkey here.
    if (hotkey.key == 0) return U("请设置快捷键。");
    return WithRuleConflict(HotkeyConflictText(hotkey, appsPanel->Catalog().Apps(), 0, &showWindowHotkey, &notesHotkey),
                            hotkey, ruleId);
}

// A conflict already found is returned as it is, so the rules are asked only when apps and windows
// are free of one. Without an engine there are no rules to compare with.
wxString MainFrame::WithRuleConflict(const wxString& conflict, const Hotkey& hotkey, int64_t excludedRuleId) const {
    if (!conflict.empty() || !engine) return conflict;
    return U(engine->FindHotkeyConflict(hotkey, excludedRuleId));
}
