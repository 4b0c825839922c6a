#include "ui/automation/rule_batch_dialog.h"

#include "core/wx_text.h"
#include "store/automation_repository.h"

AutomationBatchDialog::AutomationBatchDialog(wxWindow* parent, AutomationRepository& repository,
                                             ReloadEngine reloadEngine)
    : wxDialog(parent, wxID_ANY, U("批量管理"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      repository(repository),
      reloadEngine(std::move(reloadEngine)) {}

AutomationBatchDialog::~AutomationBatchDialog() = default;

std::vector<int64_t> AutomationBatchDialog::CheckedRuleIds() const { return {}; }
void AutomationBatchDialog::Reload() {}
void AutomationBatchDialog::UpdateState() {}
void AutomationBatchDialog::OnSelectAll() {}
void AutomationBatchDialog::OnSelectNone() {}
void AutomationBatchDialog::OnEnable() {}
void AutomationBatchDialog::OnDisable() {}
void AutomationBatchDialog::SetEnabledChecked(bool) {}
void AutomationBatchDialog::OnDelete() {}
void AutomationBatchDialog::OnExport() {}
void AutomationBatchDialog::AfterStoredChange(int) {}
