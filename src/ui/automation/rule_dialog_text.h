// The texts of the run history, batch and import preview dialogs that need no window: status and
// action names of a run, the copied record, the batch row, the name key of an import conflict and
// the rows of the import preview.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "store/automation_rule.h"

// "成功" for exactly "success", "失败" for anything else.
wxString RunStatusText(const std::string& status);
// The action's display name; the id itself when no action has it, "未知动作" when it is empty.
wxString ActionDisplayName(const std::string& actionId);
// The detail column of a run: its error on one line, or "—" without one.
wxString RunDetailText(const std::string& error);
// "时间：…\n状态：…\n动作：…", then "\n详情：" and the error when there is one; no final line feed.
wxString FormatRunRecordForClipboard(const AutomationRunRecord& record);

// The name, "  [group]" when it has one, "  ·  ", the trigger summary, " → " and the action
// summary, all on one line.
wxString BatchRowText(const AutomationRule& rule);

// The name with every unit lower-cased by the C runtime; two names conflict when their keys are
// equal. Nothing is trimmed.
wxString RuleNameKey(const std::string& name);

// How an import treats a rule whose name is already used; the values are the choice's rows.
enum class ImportConflictPolicy { SkipSameName = 0, RenameToCopy = 1, OverwriteSameName = 2 };

struct ImportPreviewRow {
    wxString name;  // "未命名规则" for an empty name
    wxString group;
    wxString trigger;
    wxString action;  // "[危险] " first for an action that can do harm
    wxString status;  // "新建", "同名冲突", or "将覆盖" when the policy overwrites
    bool conflict = false;
    bool dangerous = false;
};
// One row per imported rule, in file order, every cell on one line. Conflicts are looked up only
// among the existing rules.
std::vector<ImportPreviewRow> BuildImportPreview(const std::vector<AutomationRule>& imported,
                                                 const std::vector<AutomationRule>& existing,
                                                 ImportConflictPolicy policy);
// The status of a preview row under the policy.
wxString ImportRowStatus(bool conflict, ImportConflictPolicy policy);
