// The texts of the automation page that need no window: a rule card's lines, the search and the
// two filters, the group choice's groups, and the status line under the list.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "store/automation_rule.h"

// What a rule card shows, each line on one line (line breaks and tabs as spaces). A line that
// is empty is not drawn.
struct RuleCardTexts {
    wxString badge;    // "启用" or "停用"
    wxString name;     // "未命名规则" for an empty name
    wxString summary;  // "[group] " when grouped, "触发器：", trigger, "　→　", action
    wxString lastRun;  // only after a run
    wxString nextRun;  // only with a next-run text
    bool enabled = false;
    bool failed = false;  // the last run failed: its line is red
};
RuleCardTexts MakeRuleCardTexts(const AutomationRule& rule);
// Both a last run and a next run: the card has four lines instead of three.
bool RuleCardIsTall(const AutomationRule& rule);

// The state filter's rows.
enum class RuleStateFilter { All = 0, Enabled = 1, Disabled = 2 };
struct RuleFilter {
    RuleStateFilter state = RuleStateFilter::All;
    std::optional<wxString> group;  // exactly this group; none for every group
    wxString search;                // as typed
};
// The state and group match, and the lower-cased search text (trimmed) occurs in the lower-cased
// name, group, trigger summary and action summary joined by line feeds (the raw texts).
bool RuleMatchesFilter(const AutomationRule& rule, const RuleFilter& filter);

// The distinct non-empty groups of the rules, in ascending order of their UTF-16 units.
std::vector<wxString> CollectGroups(const std::vector<AutomationRule>& rules);

// The status line for all rules, the visible ones and the enabled ones among all; "　自动化已暂停。"
// follows while automation is paused.
wxString RuleListStatusText(size_t all, size_t visible, size_t enabled, bool paused);
// The empty page's text: no rules at all, or none that passes the filters.
wxString RuleListEmptyText(size_t all);
