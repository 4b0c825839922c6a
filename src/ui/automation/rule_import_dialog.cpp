/*
 * Lists the rules about to be imported and asks how to treat names already in use. The constructor
 * computes the preview rows once, fills the table and counts the conflicts; after that, a change
 * of policy only rewrites the status column. The import and cancel buttons just end the dialog,
 * and the chosen policy is read from the control through GetConflictPolicy.
 */
#include "ui/automation/rule_import_dialog.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "ui/automation/rule_dialog_frame.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/theme.h"

AutomationImportDialog::AutomationImportDialog(wxWindow* parent, const std::vector<AutomationRule>& imported,
                                               const std::vector<AutomationRule>& existing)
    : wxDialog(parent, wxID_ANY, U("导入预览"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      imported(imported),
      rows(BuildImportPreview(imported, existing, ImportConflictPolicy::SkipSameName)) {
    RuleDialogFrame frame(this, U("导入预览"), U("检查即将导入的规则；同名冲突按下方策略处理。"));
    list = frame.AddReportList({{"规则名称", 180}, {"分组", 90}, {"触发器", 220}, {"动作", 200}, {"状态", 90}});

    wxBoxSizer* policyRow = frame.AddRow(false);
    auto* label = new wxStaticText(frame.Card(), wxID_ANY, U("同名冲突处理"));
    label->SetForegroundColour(ThemeTextMuted);
    policyRow->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    // GetConflictPolicy decodes the choice by its index, so the order here and the cases there
    // have to change together.
    const wxString choices[] = {U("跳过同名规则"), U("重命名为副本"), U("覆盖同名规则")};
    policyChoice = new wxChoice(frame.Card(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices);
    // Matches the policy the rows were built with, and has to be set before ShowRows reads it.
    policyChoice->SetSelection(0);
    policyChoice->SetBackgroundColour(ThemeSurface);
    policyRow->Add(policyChoice, 0, wxALIGN_CENTER_VERTICAL);

    wxBoxSizer* bottom = frame.AddRow(true);
    status = frame.AddStatus(bottom, false);
    CardButton* importButton = frame.AddButton(bottom, "导入", ButtonVariant::Primary, 6);
    CardButton* cancel = frame.AddButton(bottom, "取消", ButtonVariant::Secondary, 0, wxID_CANCEL);

    for (const ImportPreviewRow& row : rows) conflictCount += row.conflict ? 1 : 0;
    ShowRows();
    status->SetLabelText(wxString::Format(U("共 %d 条规则，%d 条同名冲突。所有导入规则都会以停用状态保存。"),
                                          static_cast<int>(rows.size()), conflictCount));

    // The status column follows the policy, so the rules an import would overwrite are marked.
    policyChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowRows(); });
    importButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    SetEscapeId(wxID_CANCEL);
    EscapeClicksCardButton(*this);
    frame.Finish(wxSize(820, 460), wxSize(940, 560));
}

AutomationImportDialog::~AutomationImportDialog() = default;

ImportConflictPolicy AutomationImportDialog::GetConflictPolicy() const {
    switch (policyChoice->GetSelection()) {
        case 1: return ImportConflictPolicy::RenameToCopy;
        case 2: return ImportConflictPolicy::OverwriteSameName;
        // Covers index 0 and also wxNOT_FOUND, so a missing selection never leads to overwriting.
        default: return ImportConflictPolicy::SkipSameName;
    }
}

void AutomationImportDialog::ShowRows() {
    const ImportConflictPolicy policy = GetConflictPolicy();
    // Holds at most on the first call, while the table is still empty: with 5 rules, 0 differs
    // from 5 and the rows are inserted; later calls find 5 and skip this. A policy change
    // therefore keeps the rows, and with them the user's selection.
    if (list->GetItemCount() != static_cast<int>(rows.size())) {
        list->DeleteAllItems();
        for (size_t i = 0; i < rows.size(); ++i) {
            const ImportPreviewRow& row = rows[i];
            const long index = static_cast<long>(i);
            list->InsertItem(index, row.name);
            list->SetItem(index, 1, row.group);
            list->SetItem(index, 2, row.trigger);
            list->SetItem(index, 3, row.action);
            if (row.conflict) list->SetItemTextColour(index, kErrorRed);
        }
    }
    // Runs on each call, because the status text depends on the policy as well as on the conflict.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].status = ImportRowStatus(rows[i].conflict, policy);
        list->SetItem(static_cast<long>(i), 4, rows[i].status);
    }
}
