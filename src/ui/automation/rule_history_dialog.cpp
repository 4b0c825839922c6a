/*
 * Shows stored runs in a table and lets the user reload them, copy one as text or clear them.
 * Reload is the single path from the repository to the screen: it replaces records, refills the
 * table in the same order and sets the buttons, and both the constructor and a successful clear
 * end in it. The selection is not kept in a field; it is looked up in the table and used as an
 * index into records, so the two must stay in step.
 */
#include "ui/automation/rule_history_dialog.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/plain_text.h"
#include "core/wx_text.h"
#include "store/automation_repository.h"
#include "ui/automation/rule_dialog_frame.h"
#include "ui/automation/rule_dialog_text.h"
#include "ui/kit/card_button.h"

namespace {

// The history the engine keeps per rule, and so the most a reload lists.
constexpr int32_t kHistoryLimit = 100;

}  // namespace

AutomationHistoryDialog::AutomationHistoryDialog(wxWindow* parent, AutomationRepository& repository, long long ruleId,
                                                 const wxString& ruleName)
    : wxDialog(parent, wxID_ANY, U("执行历史"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      repository(repository),
      ruleId(ruleId),
      ruleName(ruleName) {
    const wxString subtitle =
        ruleName.empty() ? U("规则的全部执行记录") : wxString::Format(U("规则「%s」的最近执行记录"), OneLine(ruleName));
    RuleDialogFrame frame(this, U("执行历史"), subtitle);
    list = frame.AddReportList({{"时间", 150}, {"状态", 70}, {"动作", 120}, {"详情", 360}});
    wxBoxSizer* row = frame.AddRow(true);
    status = frame.AddStatus(row, true);
    CardButton* refresh = frame.AddButton(row, "刷新", ButtonVariant::Secondary, 6);
    copyButton = frame.AddButton(row, "复制详情", ButtonVariant::Secondary, 6);
    clearButton = frame.AddButton(row, "清空历史", ButtonVariant::Secondary, 6);
    CardButton* close = frame.AddButton(row, "关闭", ButtonVariant::Primary, 0, wxID_CLOSE);
    frame.Finish(wxSize(680, 420), wxSize(800, 520));

    list->Bind(wxEVT_LIST_ITEM_SELECTED, &AutomationHistoryDialog::OnSelectionChanged, this);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, &AutomationHistoryDialog::OnSelectionChanged, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnCopy(); });
    refresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefresh(); });
    copyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); });
    clearButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClear(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); });
    SetEscapeId(wxID_CLOSE);
    EscapeClicksCardButton(*this);
    // Comes last, because Reload writes to the table, the status line and both buttons, which have
    // to exist by then.
    Reload();
}

AutomationHistoryDialog::~AutomationHistoryDialog() = default;

void AutomationHistoryDialog::Reload() {
    Result<std::vector<AutomationRunRecord>> loaded = repository.ListHistory(ruleId, kHistoryLimit);
    // On failure the old records and the old rows are both left as they were, so row numbers still
    // match.
    if (!loaded) {
        wxMessageBox(U("读取执行历史失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    records = std::move(loaded).Value();
    list->DeleteAllItems();
    for (size_t i = 0; i < records.size(); ++i) {
        const AutomationRunRecord& record = records[i];
        const long index = static_cast<long>(i);
        list->InsertItem(index, U(record.run_at));
        list->SetItem(index, 1, RunStatusText(record.status));
        list->SetItem(index, 2, ActionDisplayName(record.action_type));
        list->SetItem(index, 3, RunDetailText(record.error));
        // Every status other than the exact text "success" turns the row red, an empty or unknown
        // one included.
        if (record.status != "success") list->SetItemTextColour(index, kErrorRed);
    }
    status->SetLabelText(
        records.empty() ? U("暂无执行记录。")
                        : wxString::Format(U("共 %d 条记录，最多保留最近 100 条。"), static_cast<int>(records.size())));
    // The refilled rows carry no selection, so copying is off until the user picks one.
    UpdateButtons();
}

std::optional<AutomationRunRecord> AutomationHistoryDialog::SelectedRecord() const {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when no row is selected; the upper bound keeps a row without a record
    // from being used as an index.
    if (row < 0 || row >= static_cast<long>(records.size())) return std::nullopt;
    return records[row];
}

void AutomationHistoryDialog::UpdateButtons() {
    copyButton->Enable(SelectedRecord().has_value());
    clearButton->Enable(!records.empty());
}

void AutomationHistoryDialog::OnSelectionChanged(wxListEvent& event) {
    UpdateButtons();
    event.Skip();
}

void AutomationHistoryDialog::OnRefresh() { Reload(); }

void AutomationHistoryDialog::OnCopy() {
    const std::optional<AutomationRunRecord> record = SelectedRecord();
    // Activating a row comes here without passing the button, so the selection is checked again.
    if (!record) return;
    const wxString text = FormatRunRecordForClipboard(*record);
    if (!wxTheClipboard->Open()) {
        wxMessageBox(U("无法打开剪贴板。"), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    // The clipboard takes ownership of the data object, so it must not be deleted here. A
    // successful Open needs the matching Close, or other programs stay locked out.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    status->SetLabelText(U("已复制所选记录。"));
}

void AutomationHistoryDialog::OnClear() {
    if (records.empty()) return;
    // No is the default button, so pressing Enter straight away keeps the history.
    const int answer = wxMessageBox(U("确定清空这条规则的全部执行历史吗？\n\n此操作不可撤销。"), U("清空执行历史"),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
    if (answer != wxYES) return;
    if (const Status cleared = repository.ClearHistory(ruleId); !cleared) {
        wxMessageBox(U("清空执行历史失败：\n") + U(cleared.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    Reload();
}
