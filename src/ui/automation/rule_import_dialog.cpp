#include "ui/automation/rule_import_dialog.h"

#include "core/wx_text.h"

AutomationImportDialog::AutomationImportDialog(wxWindow* parent, const std::vector<AutomationRule>& imported,
                                               const std::vector<AutomationRule>& existing)
    : wxDialog(parent, wxID_ANY, U("导入预览"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      imported(imported) {}

AutomationImportDialog::~AutomationImportDialog() = default;

ImportConflictPolicy AutomationImportDialog::GetConflictPolicy() const { return ImportConflictPolicy::SkipSameName; }
void AutomationImportDialog::ShowRows() {}
