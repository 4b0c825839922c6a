// The preview of a rule import: every rule read from the file with its trigger and action, the
// ones whose name is already used, the ones whose action can do harm, and the choice of what to
// do with a name conflict. It stores nothing; the caller imports after wxID_OK.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "store/automation_rule.h"
#include "ui/automation/rule_dialog_text.h"

class wxChoice;
class wxListCtrl;
class wxStaticText;

class AutomationImportDialog : public wxDialog {
public:
    // Only the names of existing are used, and only while constructing.
    AutomationImportDialog(wxWindow* parent, const std::vector<AutomationRule>& imported,
                           const std::vector<AutomationRule>& existing);
    ~AutomationImportDialog() override;

    ImportConflictPolicy GetConflictPolicy() const;

private:
    friend struct AutomationDialogsProbe;
    void ShowRows();

    std::vector<AutomationRule> imported;
    std::vector<ImportPreviewRow> rows;
    wxListCtrl* list = nullptr;
    wxChoice* policyChoice = nullptr;
    wxStaticText* status = nullptr;
    int conflictCount = 0;
};
