// The run history of one rule, or of every rule: the newest runs with their status, action and
// error; a record can be copied as text and the history cleared.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "store/automation_rule.h"

class AutomationRepository;
class CardButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class AutomationHistoryDialog : public wxDialog {
public:
    // Rule id 0 shows the runs of every rule; the name words the subtitle (empty: all rules).
    AutomationHistoryDialog(wxWindow* parent, AutomationRepository& repository, long long ruleId,
                            const wxString& ruleName);
    ~AutomationHistoryDialog() override;

    void Reload();
    // The record of the selected row, if any.
    std::optional<AutomationRunRecord> SelectedRecord() const;

private:
    friend struct AutomationDialogsProbe;
    void OnRefresh();
    void OnCopy();
    void OnClear();
    void OnSelectionChanged(wxListEvent& event);
    void UpdateButtons();

    AutomationRepository& repository;
    long long ruleId;
    wxString ruleName;
    std::vector<AutomationRunRecord> records;
    wxListCtrl* list = nullptr;
    wxStaticText* status = nullptr;
    CardButton* copyButton = nullptr;
    CardButton* clearButton = nullptr;
};
