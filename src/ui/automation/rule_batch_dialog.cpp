/*
 * Runs one command over the ticked rules. The ticks are read from the list as rule ids, each id
 * becomes one item of a write batch, and the batch is committed as a whole; then the engine is
 * reloaded if something was stored, and the list is read again with its ticks put back. Row i of
 * the list stands for rules[i], so both are replaced in the same step. Export changes nothing in
 * the store and works from the rules already read. A command writes its result text last, because
 * reading the list again overwrites the status line.
 */
#include "ui/automation/rule_batch_dialog.h"

#include <algorithm>
#include <set>

#include <wx/checklst.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "automation/rule_file.h"
#include "core/whole_file.h"
#include "core/wx_text.h"
#include "store/automation_repository.h"
#include "store/write_batch.h"
#include "ui/automation/rule_dialog_frame.h"
#include "ui/automation/rule_dialog_text.h"
#include "ui/automation/rule_editor_logic.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/check_list.h"
#include "ui/kit/file_chooser.h"

AutomationBatchDialog::AutomationBatchDialog(wxWindow* parent, AutomationRepository& repository,
                                             ReloadEngine reloadEngine, HotkeyCheck checkHotkey)
    : wxDialog(parent, wxID_ANY, U("批量管理"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      repository(repository),
      reloadEngine(std::move(reloadEngine)),
      checkHotkey(std::move(checkHotkey)) {
    RuleDialogFrame frame(this, U("批量管理"), U("勾选规则后批量启用、禁用、删除或导出。"));
    // Starts without rows; Reload at the end of the constructor fills it.
    list = new wxCheckListBox(frame.Card(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                              static_cast<const wxString*>(nullptr), wxLB_SINGLE | wxBORDER_NONE);
    frame.AddMain(list);
    TickFocusedRowOnSpace(*list);
    ShowBoxesOnSelection(*list);
    wxBoxSizer* row = frame.AddRow(true);
    status = frame.AddStatus(row, true);
    // The order of these calls is the order on screen and of the Tab key. The status text added
    // before them takes the spare width, which pushes the buttons to the right edge.
    CardButton* selectAll = frame.AddButton(row, "全选", ButtonVariant::Secondary, 6);
    CardButton* selectNone = frame.AddButton(row, "全不选", ButtonVariant::Secondary, 6);
    enableButton = frame.AddButton(row, "启用", ButtonVariant::Secondary, 6);
    disableButton = frame.AddButton(row, "禁用", ButtonVariant::Secondary, 6);
    deleteButton = frame.AddButton(row, "删除", ButtonVariant::Secondary, 6);
    exportButton = frame.AddButton(row, "导出选中", ButtonVariant::Secondary, 6);
    CardButton* close = frame.AddButton(row, "关闭", ButtonVariant::Primary, 0, wxID_CLOSE);
    frame.Finish(wxSize(820, 460), wxSize(940, 560));

    // Sent when the user ticks a box. Check() called from code sends no such event, so the methods
    // that tick rows themselves call UpdateState afterwards.
    list->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { UpdateState(); });
    selectAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); });
    selectNone->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectNone(); });
    enableButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEnable(); });
    disableButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDisable(); });
    deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); });
    SetEscapeId(wxID_CLOSE);
    EscapeClicksCardButton(*this);
    // Comes last because it uses the list, the status text and the four command buttons made
    // above.
    Reload();
}

AutomationBatchDialog::~AutomationBatchDialog() = default;

// Turns ticked rows into ids through rules, so it needs rows and rules in step; the size test
// keeps a row without a rule from reading past the end. With ids 7, 9, 12 and rows 0 and 2 ticked
// the result is 7, 12.
std::vector<int64_t> AutomationBatchDialog::CheckedRuleIds() const {
    std::vector<int64_t> ids;
    const unsigned count = list->GetCount();
    for (unsigned i = 0; i < count; ++i) {
        if (list->IsChecked(i) && i < rules.size()) ids.push_back(rules[i].id);
    }
    return ids;
}

// Keeps ticks by id, not by row, since rows can move or vanish: with 4 and 6 ticked and 4 deleted,
// only 6 is ticked afterwards. A failed read returns before anything is replaced, so the old rows
// and ticks stay usable.
void AutomationBatchDialog::Reload() {
    // Has to run before rules is replaced and the list cleared, as it reads both.
    const std::vector<int64_t> checkedIds = CheckedRuleIds();
    const std::set<int64_t> checked(checkedIds.begin(), checkedIds.end());
    Result<std::vector<AutomationRule>> loaded = repository.List();
    if (!loaded) {
        wxMessageBox(U("读取自动化规则失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    rules = std::move(loaded).Value();
    list->Clear();
    for (size_t i = 0; i < rules.size(); ++i) {
        list->Append(BatchRowText(rules[i]));
        if (checked.count(rules[i].id)) list->Check(static_cast<unsigned>(i));
    }
    list->Enable(!rules.empty());  // an empty list is no Tab stop
    UpdateState();
}

// A command needs at least one ticked rule, so its button is off without one. The totals written
// here also replace a command's result text at the next tick.
void AutomationBatchDialog::UpdateState() {
    const int ticked = static_cast<int>(CheckedRuleIds().size());
    for (CardButton* button : {enableButton, disableButton, deleteButton, exportButton}) button->Enable(ticked > 0);
    status->SetLabelText(wxString::Format(U("共 %d 条规则，已勾选 %d 条。"), static_cast<int>(rules.size()), ticked));
}

void AutomationBatchDialog::OnSelectAll() {
    for (unsigned i = 0; i < list->GetCount(); ++i) list->Check(i, true);
    UpdateState();
}

void AutomationBatchDialog::OnSelectNone() {
    for (unsigned i = 0; i < list->GetCount(); ++i) list->Check(i, false);
    UpdateState();
}

void AutomationBatchDialog::OnEnable() { SetEnabledChecked(true); }

void AutomationBatchDialog::OnDisable() { SetEnabledChecked(false); }

// Stores the new state of each ticked rule and counts the writes that succeeded. A hotkey conflict
// skips only its own rule: of three ticked rules with one refused, two are stored and the box at
// the end names the third. Only a rule going from disabled to enabled is tested; one already
// enabled is simply written again and counted.
void AutomationBatchDialog::SetEnabledChecked(bool enabled) {
    int count = 0;
    wxString conflicts;
    const std::vector<int64_t> ids = CheckedRuleIds();
    WriteBatch batch(repository.Storage());  // one command, one commit
    for (const int64_t id : ids) {
        const auto rule =
            std::find_if(rules.begin(), rules.end(), [id](const AutomationRule& r) { return r.id == id; });
        // Checked one after the other against what is stored, so of two ticked rules with one
        // hotkey the first is enabled and the second refused.
        if (enabled && rule != rules.end() && !rule->enabled) {
            if (const wxString conflict = EnableHotkeyConflict(*rule, checkHotkey); !conflict.empty()) {
                conflicts << "\n" << conflict;
                continue;
            }
        }
        if (batch.Item<void>([&] { return repository.SetEnabled(id, enabled); })) ++count;
    }
    // After a failed commit nothing was stored, so the count drops to 0 and the engine isn't
    // reloaded.
    if (!CommitBatch(batch)) count = 0;
    AfterStoredChange(count);
    // Set after AfterStoredChange, whose Reload writes the totals into the same label.
    status->SetLabelText(wxString::Format(enabled ? U("已启用 %d 条规则。") : U("已禁用 %d 条规则。"), count));
    if (!conflicts.empty()) wxMessageBox(U("修改规则状态失败：") + conflicts, U("错误"), wxOK | wxICON_ERROR, this);
}

void AutomationBatchDialog::OnDelete() {
    const std::vector<int64_t> ids = CheckedRuleIds();
    if (ids.empty()) return;
    const int answer =
        wxMessageBox(wxString::Format(U("确定删除选中的 %d 条规则吗？\n\n执行历史和规则配置会一起删除。"),
                                      static_cast<int>(ids.size())),
                     U("批量删除"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this);
    // No is the default button, and closing the box counts as no as well.
    if (answer != wxYES) return;
    int count = 0;
    {
        // The block ends the batch's life before the engine and the list read the rules again.
        WriteBatch batch(repository.Storage());  // one command, one commit
        for (const int64_t id : ids) {
            if (batch.Item<void>([&] { return repository.Remove(id); })) ++count;
        }
        if (!CommitBatch(batch)) count = 0;
    }
    AfterStoredChange(count);
    status->SetLabelText(wxString::Format(U("已删除 %d 条规则。"), count));
}

bool AutomationBatchDialog::CommitBatch(WriteBatch& batch) {
    const Status committed = batch.Commit();
    if (!committed) {
        wxMessageBox(U("批量操作失败，规则没有改动：\n") + U(committed.ErrorText()), U("错误"), wxOK | wxICON_ERROR,
                     this);
    }
    return committed.Ok();
}

// The rows are read again even for a count of 0, so the list shows what is stored after a refused
// or failed run too. Each engine reload replaces the earlier warnings; they don't add up.
void AutomationBatchDialog::AfterStoredChange(int count) {
    if (count > 0) {
        changed = true;
        // At once, not when the dialog closes: a rule just disabled or deleted must not fire.
        if (reloadEngine) engineWarnings = reloadEngine();
    }
    Reload();
}

void AutomationBatchDialog::OnExport() {
    const std::vector<int64_t> ids = CheckedRuleIds();
    if (ids.empty()) return;
    const std::set<int64_t> wanted(ids.begin(), ids.end());
    std::vector<AutomationRule> selected;
    // Walks rules instead of the ids, so the file follows the row order and holds the rules as
    // Reload last read them.
    for (const AutomationRule& rule : rules) {
        if (wanted.count(rule.id)) selected.push_back(rule);
    }
    const wxString defaultName = wxDateTime::Now().Format("automation-rules-selected-%Y%m%d") + ".json";
    const std::optional<wxString> chosen =
        ChooseFile(this, {U("导出选中的自动化规则"), wxString(), defaultName,
                          U("JSON 文件 (*.json)|*.json|所有文件 (*.*)|") + wxALL_FILES_PATTERN,
                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    // A cancelled file dialog gives no path; that is no error and shows no message.
    if (!chosen) return;
    const wxString& path = *chosen;
    if (const Status written = WriteWholeFile(path, ExportRulesJson(selected)); !written) {
        // The error text serves as a code here: "create" means the file couldn't be made, anything
        // else that writing failed. The box shows the path, not the code.
        const wxString text = written.ErrorText() == "create" ? U("无法创建导出文件：\n") : U("写入导出文件失败：\n");
        wxMessageBox(text + path, U("导出失败"), wxOK | wxICON_ERROR, this);
        return;
    }
    status->SetLabelText(wxString::Format(U("已导出 %d 条规则。"), static_cast<int>(selected.size())));
}
