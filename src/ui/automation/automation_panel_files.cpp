// AutomationPanel: exporting every rule to a rule file, and importing one after its preview.
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "automation/engine.h"
#include "automation/rule_file.h"
#include "core/whole_file.h"
#include "core/wx_text.h"
#include "store/automation_repository.h"
#include "store/write_batch.h"
#include "ui/automation/automation_panel.h"
#include "ui/automation/rule_import_dialog.h"
#include "ui/automation/rule_import_plan.h"
#include "ui/kit/file_chooser.h"

namespace {

// 8 * 1024 * 1024 bytes. The size message in OnImport spells this limit out as 8 MB, so the two
// have to change together.
constexpr size_t kMaxImportBytes = 8388608;

// "All files" in this platform's pattern: "*.*" would hide the files without a dot off Windows.
wxString RuleFileFilter() { return U("JSON 文件 (*.json)|*.json|所有文件 (*.*)|") + wxALL_FILES_PATTERN; }

void ImportFailed(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, U("导入失败"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

// Writes allRules rather than visibleRules, so the search and the filters don't narrow the
// exported file. A cancelled chooser returns without touching the status line.
void AutomationPanel::OnExport() {
    if (allRules.empty()) {
        wxMessageBox(U("当前没有可导出的自动化规则。"), U("导出规则"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    const std::optional<wxString> chosen =
        ChooseFile(this, {U("导出自动化规则"), wxString(), DefaultRuleExportName(wxDateTime::Now()), RuleFileFilter(),
                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (!chosen) return;
    const wxString& path = *chosen;
    if (const Status written = WriteWholeFile(path, ExportRulesJson(allRules)); !written) {
        // The error text names the step that failed: "create" means the file could not be created,
        // and every other text is reported as a failed write.
        const char* what = written.ErrorText() == "create" ? "无法创建导出文件：\n" : "写入导出文件失败：\n";
        wxMessageBox(U(what) + path, U("导出失败"), wxOK | wxICON_ERROR, this);
        return;
    }
    SetStatus(wxString::Format(U("已导出 %d 条规则。"), static_cast<int>(allRules.size())));
}

// Nothing is stored until the preview is accepted: reading, parsing and listing the stored rules
// each return early on failure, after their own message box.
void AutomationPanel::OnImport() {
    const std::optional<wxString> chosen = ChooseFile(
        this, {U("导入自动化规则"), wxString(), wxString(), RuleFileFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST});
    if (!chosen) return;
    const wxString& path = *chosen;
    Result<std::string> bytes = ReadWholeFile(path, kMaxImportBytes);
    if (!bytes) {
        const std::string& step = bytes.ErrorText();
        ImportFailed(this, step == "open"   ? U("无法打开导入文件：\n") + path
                           : step == "size" ? U("导入文件为空或超过 8 MB。")
                                            : U("读取导入文件失败。"));
        return;
    }
    Result<std::vector<AutomationRule>> parsed = ImportRulesJson(bytes.Value());
    if (!parsed) {
        ImportFailed(this, U("导入文件格式无效：\n") + U(parsed.ErrorText()));
        return;
    }
    // Read afresh from the repository instead of taken from allRules. The preview and ImportRules
    // then work from the same snapshot, so conflicts are settled against the rules the user was
    // shown.
    Result<std::vector<AutomationRule>> stored = repository.List();
    if (!stored) {
        ImportFailed(this, U("读取现有规则失败：\n") + U(stored.ErrorText()));
        return;
    }
    // Declared outside the block because the choice has to outlive the dialog, which is destroyed
    // before the writing starts.
    ImportConflictPolicy policy;
    {
        AutomationImportDialog preview(this, parsed.Value(), stored.Value());
        if (preview.ShowModal() != wxID_OK) return;
        policy = preview.GetConflictPolicy();
    }

    // One import is one commit, however many rules the file holds.
    RuleImportOutcome outcome;
    {
        WriteBatch batch(repository.Storage());
        RuleImportStore store;
        // The three callbacks hold the batch by reference, so the store must not be used beyond
        // this block. Each add or update runs as an item of the batch, and ImportRules decides
        // when to commit.
        store.add = [&](const AutomationRule& rule) {
            return batch.Item<int64_t>([&] { return repository.Add(rule); });
        };
        store.update = [&](const AutomationRule& rule) {
            return batch.Item<void>([&] { return repository.Update(rule); });
        };
        store.commit = [&] { return batch.Commit(); };
        // The parsed rules are moved from here, so parsed must not be read below this line.
        outcome = ImportRules(std::move(parsed).Value(), stored.Value(), policy, store);
    }
    const bool failed = !outcome.failures.empty();
    const wxString status = failed ? RuleImportFailureStatus(outcome) : RuleImportSummary(outcome);

    // Set before the engine reloads, so that the message is already in place when the deferred
    // notice reaches OnRulesChanged. The direct SetStatus at the end shows it in the meantime.
    pendingStatus = status;
    const std::vector<std::string> warnings = engine.Reload();
    // A lastId of 0 means the import yielded no rule to select, and the current selection is kept.
    // The reload happens even when some rules failed.
    LoadRules(outcome.lastId != 0 ? outcome.lastId : selectedRuleId);
    ShowStartWarnings(warnings);
    if (failed) wxMessageBox(RuleImportFailureReport(outcome), U("导入完成"), wxOK | wxICON_WARNING, this);
    SetStatus(status);
}
