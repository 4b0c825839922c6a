// Many rules at once: tick them, then enable, disable, delete or export them. Every change is
// stored at once and the engine is reloaded right after it, so a rule just disabled or deleted
// can't fire while the dialog is still open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "core/hotkey.h"
#include "store/automation_rule.h"

class AutomationRepository;
class WriteBatch;
class CardButton;
class wxCheckListBox;
class wxStaticText;

class AutomationBatchDialog : public wxDialog {
public:
    // Reloads the engine and returns its warnings (AutomationEngine::Reload); called after every
    // enable, disable or delete run that changed a rule. May be empty.
    using ReloadEngine = std::function<std::vector<std::string>()>;

    // The conflict text of a rule hotkey, empty when free (MainFrame::CheckRuleHotkey); a rule is
    // enabled only when its hotkey is free. May be empty.
    using HotkeyCheck = std::function<wxString(const Hotkey& hotkey, int64_t ruleId)>;

    AutomationBatchDialog(wxWindow* parent, AutomationRepository& repository, ReloadEngine reloadEngine = {},
                          HotkeyCheck checkHotkey = {});
    ~AutomationBatchDialog() override;

    // Whether a run changed or deleted a rule; the caller then refreshes its rule list.
    bool HasChanges() const { return changed; }
    // The warnings of the last engine reload the dialog made (empty when it made none); the
    // caller shows them once after the dialog has closed instead of reloading the engine again.
    const std::vector<std::string>& EngineWarnings() const { return engineWarnings; }
    // The ids of the ticked rows, in row order.
    std::vector<int64_t> CheckedRuleIds() const;

    void Reload();

private:
    friend struct AutomationDialogsProbe;
    void UpdateState();
    void OnSelectAll();
    void OnSelectNone();
    void OnEnable();
    void OnDisable();
    void SetEnabledChecked(bool enabled);
    void OnDelete();
    void OnExport();
    // Commits a command's batch; false, after a box that says why, when nothing of it was stored.
    bool CommitBatch(WriteBatch& batch);
    void AfterStoredChange(int count);

    AutomationRepository& repository;
    ReloadEngine reloadEngine;
    HotkeyCheck checkHotkey;
    std::vector<AutomationRule> rules;
    bool changed = false;
    std::vector<std::string> engineWarnings;
    wxCheckListBox* list = nullptr;
    wxStaticText* status = nullptr;
    CardButton* enableButton = nullptr;
    CardButton* disableButton = nullptr;
    CardButton* deleteButton = nullptr;
    CardButton* exportButton = nullptr;
};
