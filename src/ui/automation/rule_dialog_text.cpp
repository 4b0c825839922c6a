/*
 * Turns stored rules and run records into display text. Names of actions come from the registry
 * and summaries from the describe functions, and text for a list cell is folded onto one line. The
 * import preview compares name keys with the stored rules and takes its status from the conflict
 * and the policy.
 */
#include "ui/automation/rule_dialog_text.h"

#include <set>

#include "automation/registry.h"
#include "automation/rule_summary.h"
#include "core/plain_text.h"
#include "core/wx_text.h"

wxString RunStatusText(const std::string& status) { return status == "success" ? U("成功") : U("失败"); }

// Falls back to the id, so a run of an action that is no longer registered can still be told
// apart.
wxString ActionDisplayName(const std::string& actionId) {
    if (actionId.empty()) return U("未知动作");
    const IActionPlugin* action = AutomationRegistry::Instance().FindAction(actionId);
    return U(action ? action->DisplayName() : actionId);
}

wxString RunDetailText(const std::string& error) { return error.empty() ? U("—") : OneLine(U(error)); }

// The error goes in as stored, with its line breaks, unlike in the detail column.
wxString FormatRunRecordForClipboard(const AutomationRunRecord& record) {
    wxString text = U("时间：") + U(record.run_at) + "\n" + U("状态：") + RunStatusText(record.status) + "\n" +
                    U("动作：") + ActionDisplayName(record.action_type);
    if (!record.error.empty()) text += U("\n详情：") + U(record.error);
    return text;
}

wxString BatchRowText(const AutomationRule& rule) {
    wxString text = U(rule.name);
    if (!rule.group_name.empty()) text += U("  [") + U(rule.group_name) + U("]");
    text += U("  ·  ") + U(DescribeTrigger(rule.trigger_type, rule.trigger_config)) + U(" → ") +
            U(DescribeAction(rule.action_type, rule.action_config));
    // Folded once at the end, so a line break in the name, the group or a summary can't split the
    // row.
    return OneLine(text);
}

wxString RuleNameKey(const std::string& name) { return U(LowerText(name)); }

// Skipping and renaming share one text; only overwriting has its own.
wxString ImportRowStatus(bool conflict, ImportConflictPolicy policy) {
    if (!conflict) return U("新建");
    return policy == ImportConflictPolicy::OverwriteSameName ? U("将覆盖") : U("同名冲突");
}

std::vector<ImportPreviewRow> BuildImportPreview(const std::vector<AutomationRule>& imported,
                                                 const std::vector<AutomationRule>& existing,
                                                 ImportConflictPolicy policy) {
    // Holds stored names only, so imported rules don't conflict with each other: "Backup" twice in
    // the file and not in the store gives two rows marked as new.
    std::set<wxString> existingKeys;
    for (const AutomationRule& rule : existing) existingKeys.insert(RuleNameKey(rule.name));
    std::vector<ImportPreviewRow> rows;
    rows.reserve(imported.size());
    for (const AutomationRule& rule : imported) {
        ImportPreviewRow row;
        row.name = rule.name.empty() ? U("未命名规则") : OneLine(U(rule.name));
        row.group = OneLine(U(rule.group_name));
        row.trigger = OneLine(U(DescribeTrigger(rule.trigger_type, rule.trigger_config)));
        const IActionPlugin* action = AutomationRegistry::Instance().FindAction(rule.action_type);
        row.dangerous = action && action->IsDangerous();
        row.action = OneLine(U(DescribeAction(rule.action_type, rule.action_config)));
        if (row.dangerous) row.action = U("[危险] ") + row.action;
        // Compares the real name, not the placeholder shown for an empty one, so a nameless rule
        // conflicts only with a stored nameless rule.
        row.conflict = existingKeys.count(RuleNameKey(rule.name)) != 0;
        row.status = ImportRowStatus(row.conflict, policy);
        rows.push_back(std::move(row));
    }
    return rows;
}
