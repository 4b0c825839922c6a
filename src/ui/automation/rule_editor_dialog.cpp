#include "ui/automation/rule_editor_dialog.h"

#include <utility>

AutomationRuleDialog::AutomationRuleDialog(wxWindow* parent, const AutomationRule* rule, RuleHotkeyCheck checkHotkey,
                                           ActionContext context)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      checkHotkey_(std::move(checkHotkey)),
      context_(std::move(context)) {
    if (rule) rule_ = *rule;
}

AutomationRuleDialog::~AutomationRuleDialog() = default;
