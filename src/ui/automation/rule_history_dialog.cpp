#include "ui/automation/rule_history_dialog.h"

#include "core/wx_text.h"
#include "store/automation_repository.h"

AutomationHistoryDialog::AutomationHistoryDialog(wxWindow* parent, AutomationRepository& repository, long long ruleId,
                                                 const wxString& ruleName)
    : wxDialog(parent, wxID_ANY, U("执行历史"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      repository(repository),
      ruleId(ruleId),
      ruleName(ruleName) {}

AutomationHistoryDialog::~AutomationHistoryDialog() = default;

void AutomationHistoryDialog::Reload() {}

std::optional<AutomationRunRecord> AutomationHistoryDialog::SelectedRecord() const { return std::nullopt; }

void AutomationHistoryDialog::OnRefresh() {}
void AutomationHistoryDialog::OnCopy() {}
void AutomationHistoryDialog::OnClear() {}
void AutomationHistoryDialog::OnSelectionChanged(wxListEvent&) {}
void AutomationHistoryDialog::UpdateButtons() {}
