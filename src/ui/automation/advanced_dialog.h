// The advanced execution options of one rule: retries of a failed automatic run, the delay of a
// rule that runs at program start, and the conditions that gate every run. It edits a copy and
// hands it back only when the user confirms a valid input.
#pragma once

#include <wx/dialog.h>

#include "store/automation_rule.h"

class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

class AutomationAdvancedDialog : public wxDialog {
public:
    AutomationAdvancedDialog(wxWindow* parent, const AutomationRule& rule);
    ~AutomationAdvancedDialog() override;

    // After ShowModal returned wxID_OK: the rule with the edited options.
    const AutomationRule& GetRule() const { return rule_; }

private:
    friend struct AdvancedDialogProbe;
    void OnOk();

    AutomationRule rule_;
    wxSpinCtrl* retryCount_ = nullptr;
    wxSpinCtrl* retryInterval_ = nullptr;
    wxSpinCtrl* startupDelay_ = nullptr;
    wxCheckBox* weekdays_ = nullptr;
    wxCheckBox* acPower_ = nullptr;
    wxCheckBox* network_ = nullptr;
    wxTextCtrl* startTime_ = nullptr;
    wxTextCtrl* endTime_ = nullptr;
};
