// FrameHotkeys: registering the window and app hotkeys, dispatching a press, and telling whether
// a combination is already taken.
#include "ui/main/frame_hotkeys.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "ui/main/app_catalog.h"
#include "ui/main/main_frame_logic.h"

FrameHotkeys::FrameHotkeys(HotkeyRegistrar registrar, Host host)
    : host(std::move(host)), manager(std::make_unique<HotkeyManager>(std::move(registrar))) {}

FrameHotkeys::~FrameHotkeys() = default;

void FrameHotkeys::SetWindowHotkeys(const Hotkey& showWindow, const Hotkey& notes) {
    showWindowHotkey = showWindow;
    notesHotkey = notes;
}

// A key of 0 means that no hotkey was set. Such a previous state is brought back by unregistering,
// since there is no combination to register; otherwise whatever was registered in the meantime
// would stay active.
void FrameHotkeys::RestoreRegistration(bool notes, const Hotkey& previous) {
    if (previous.key != 0) {
        notes ? manager->RegisterNotesHotkey(previous) : manager->RegisterMainWindowHotkey(previous);
    } else {
        notes ? manager->UnregisterNotesHotkey() : manager->UnregisterMainWindowHotkey();
    }
}

// Goes on after a failure and collects the names, so that a single report covers the window
// hotkeys and every app whose hotkey was refused.
void FrameHotkeys::RegisterAllHotkeys() {
    std::vector<wxString> failures;
    if (!manager->RegisterMainWindowHotkey(showWindowHotkey)) {
        failures.push_back(U("主窗口"));
    }
    if (!manager->RegisterNotesHotkey(notesHotkey)) {
        failures.push_back(U("记事本"));
    }
    for (const AppEntry& app : host.catalog().Apps()) {
        if (app.hotkey.key == 0) continue;
        // ValidateHotkey answers with an error text, empty when the hotkey is fine. The short
        // circuit keeps an invalid hotkey from reaching the manager, yet lists its app as failed
        // all the same.
        if (!ValidateHotkey(app.hotkey).empty() || !manager->RegisterAppHotkey(app.id, app.hotkey)) {
            failures.push_back(U(app.name));
        }
    }
    if (failures.empty()) return;
    host.registrationFailed(HotkeyFailureList(failures));
}

// Tries the two fixed window ids first, then the automation rules, then the apps. An id that none
// of them knows, or one whose app has left the catalog, is ignored.
void FrameHotkeys::DispatchHotkey(int id) {
    if (id == kMainWindowHotkeyId) return host.showMainWindow();
    if (id == kNotesHotkeyId) return host.openNotes();
    if (const std::optional<int64_t> ruleId = manager->RuleForHotkeyId(id)) {
        // Captures a copy of the status callback instead of this, because a rule may report its
        // result long after this call has returned.
        const auto failed = [setStatusLine = host.setStatusLine](const Status& run) {
            if (!run && setStatusLine) setStatusLine(U("自动化执行失败：") + U(run.ErrorText()));
        };
        // The handler serves twice: for the status returned at once and, passed along as finished,
        // for the outcome of an action that answers later.
        failed(host.triggerRule(*ruleId, failed));
        return;
    }
    const std::optional<int64_t> appId = manager->AppForHotkeyId(id);
    if (!appId) return;
    const AppEntry* app = host.catalog().FindApp(*appId);
    if (!app) return;
    const AppEntry entry = *app;  // the launch may reload the apps
    host.launch(entry);
}

wxString FrameHotkeys::CheckAppHotkey(const Hotkey& hotkey, int64_t appId) const {
    return WithRuleConflict(HotkeyConflictText(hotkey, host.catalog().Apps(), appId, &showWindowHotkey, &notesHotkey),
                            hotkey, 0);
}

// Null stands in the place of the show-window hotkey, as that is the one being replaced;
// CheckNotesHotkey does the same for its own.
wxString FrameHotkeys::CheckShowWindowHotkey(const Hotkey& hotkey) const {
    return WithRuleConflict(HotkeyConflictText(hotkey, host.catalog().Apps(), 0, nullptr, &notesHotkey), hotkey, 0);
}

wxString FrameHotkeys::CheckNotesHotkey(const Hotkey& hotkey) const {
    return WithRuleConflict(HotkeyConflictText(hotkey, host.catalog().Apps(), 0, &showWindowHotkey, nullptr), hotkey,
                            0);
}

wxString FrameHotkeys::CheckRuleHotkey(const Hotkey& hotkey, int64_t ruleId) const {
    if (hotkey.key == 0) return U("请设置快捷键。");
    return WithRuleConflict(HotkeyConflictText(hotkey, host.catalog().Apps(), 0, &showWindowHotkey, &notesHotkey),
                            hotkey, ruleId);
}

// The first conflict found wins, so the rules are asked only when neither the window nor an app
// has the combination. Callers that are not editing a rule pass 0 as excludedRuleId.
wxString FrameHotkeys::WithRuleConflict(const wxString& conflict, const Hotkey& hotkey, int64_t excludedRuleId) const {
    if (!conflict.empty()) return conflict;
    return U(host.ruleConflict(hotkey, excludedRuleId));
}
