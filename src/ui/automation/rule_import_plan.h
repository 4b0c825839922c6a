// Storing the rules of a rule file, without a window: every imported rule is stored disabled, and
// a rule whose name (in any letter case) a stored rule already has is skipped, stored under a new
// name, or stored over that rule, as the conflict policy says. Also the texts that report it and
// the name an export proposes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "core/result.h"
#include "store/automation_rule.h"
#include "ui/automation/rule_dialog_text.h"

// How the import reaches the repository. With commit set, add and update write into one batch that
// commit stores at the end: when it fails, nothing of the import is stored.
struct RuleImportStore {
    std::function<Result<int64_t>(const AutomationRule& rule)> add;
    std::function<Status(const AutomationRule& rule)> update;
    std::function<Status()> commit;
};

struct RuleImportOutcome {
    int imported = 0;
    int overwritten = 0;
    int skipped = 0;
    std::vector<wxString> failures;  // "「name」：error", in file order
    int64_t lastId = 0;              // the last rule stored or overwritten; 0 when none
};

// Conflicts are decided against the rules stored before the import (the last of several that
// share a name is the one overwritten); a new name avoids those and the names stored earlier in
// this import. A rule that fails to store doesn't stop the others. When the commit fails, every rule
// counted as stored becomes a failure with its text, in its place.
RuleImportOutcome ImportRules(std::vector<AutomationRule> imported, const std::vector<AutomationRule>& stored,
                              ImportConflictPolicy policy, const RuleImportStore& store);

// "已导入 %d 条规则，覆盖 %d 条，跳过 %d 条（全部为停用状态）。"
wxString RuleImportSummary(const RuleImportOutcome& outcome);
// The summary and the list of failures, for the box shown when some rules failed.
wxString RuleImportFailureReport(const RuleImportOutcome& outcome);
// The status line after an import with failures.
wxString RuleImportFailureStatus(const RuleImportOutcome& outcome);

// "automation-rules-", the local date as eight digits, ".json".
wxString DefaultRuleExportName(const wxDateTime& now);
