// The modal editor of one automation rule: name, group, enabled state and cooldown, one trigger
// and one action from the registry with their parameter forms, the advanced options, a summary
// line and a test run of the action. It edits a working copy and stores nothing itself.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/dialog.h>

#include "automation/action_plugin.h"
#include "core/hotkey.h"
#include "store/automation_rule.h"

class AutomationConfigPanel;
class IActionPlugin;
class wxCheckBox;
class wxChoice;
class wxPanel;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
struct TriggerDescriptor;

// Empty text when the hotkey is free for the rule with the given id (0 for a new rule).
using RuleHotkeyCheck = std::function<wxString(const Hotkey& hotkey, int64_t ruleId)>;

class AutomationRuleDialog : public wxDialog {
public:
    // rule is the rule to edit, or nullptr for a new one; checkHotkey may be empty.
    AutomationRuleDialog(wxWindow* parent, const AutomationRule* rule, RuleHotkeyCheck checkHotkey,
                         ActionContext context);
    ~AutomationRuleDialog() override;

    // After ShowModal returned wxID_OK: the edited rule (id 0 for a new one).
    const AutomationRule& GetRule() const { return rule_; }

private:
    friend struct RuleEditorProbe;
    void BuildUi();
    void RebuildTriggerPanel(const ConfigMap& config);
    void RebuildActionPanel(const ConfigMap& config);
    const TriggerDescriptor* SelectedTrigger() const;
    const IActionPlugin* SelectedAction() const;
    void UpdateSummary();
    // False with the message; failed (when given) gets the control it is about where one is known.
    bool ValidateTrigger(wxString& message, wxWindow** failed = nullptr) const;
    bool ValidateAction(wxString& message, wxWindow** failed = nullptr) const;
    void OnTriggerChanged();
    void OnActionChanged();
    void OnAdvanced();
    void OnTestAction();
    void OnSave();

    AutomationRule rule_;
    RuleHotkeyCheck checkHotkey_;
    ActionContext context_;
    wxTextCtrl* nameField_ = nullptr;
    wxTextCtrl* groupField_ = nullptr;
    wxCheckBox* enabledBox_ = nullptr;
    wxSpinCtrl* cooldownSpin_ = nullptr;
    wxChoice* triggerChoice_ = nullptr;
    wxChoice* actionChoice_ = nullptr;
    wxPanel* triggerHost_ = nullptr;
    wxPanel* actionHost_ = nullptr;
    AutomationConfigPanel* triggerForm_ = nullptr;
    AutomationConfigPanel* actionForm_ = nullptr;
    wxStaticText* summaryLabel_ = nullptr;
};
