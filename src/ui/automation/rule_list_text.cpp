/*
 * Turns a stored rule into the lines of its card, and decides which rules the search and the
 * filters let through. The helpers build the raw lines, and MakeRuleCardTexts flattens each to a
 * single line. The remaining functions gather the group names and word the status and empty texts.
 * Nothing is kept between calls.
 */
#include "ui/automation/rule_list_text.h"

#include <algorithm>

#include "automation/rule_summary.h"
#include "core/plain_text.h"
#include "core/wx_text.h"

namespace {

wxString Summary(const AutomationRule& rule) {
    wxString text;
    if (!rule.group_name.empty()) text << "[" << U(rule.group_name) << "] ";
    text << U("触发器：") << U(DescribeTrigger(rule.trigger_type, rule.trigger_config)) << U("　→　")
         << U(DescribeAction(rule.action_type, rule.action_config));
    return text;
}

// An empty status means there is no run to show, even if a time or an error is stored. A status
// other than "error" reads as success, and the stored error is then left out.
wxString LastRun(const AutomationRule& rule) {
    if (rule.last_status.empty()) return {};
    const bool failed = rule.last_status == "error";
    wxString text = U(failed ? "上次执行失败" : "上次执行成功");
    if (!rule.last_run_at.empty()) text << U(" · ") << U(rule.last_run_at);
    if (failed && !rule.last_error.empty()) text << U(" · ") << U(rule.last_error);
    return text;
}

}  // namespace

RuleCardTexts MakeRuleCardTexts(const AutomationRule& rule) {
    RuleCardTexts texts;
    texts.enabled = rule.enabled;
    texts.failed = rule.last_status == "error";
    texts.badge = U(rule.enabled ? "启用" : "停用");
    texts.name = rule.name.empty() ? U("未命名规则") : OneLine(U(rule.name));
    texts.summary = OneLine(Summary(rule));
    texts.lastRun = OneLine(LastRun(rule));
    if (!rule.next_run_text.empty()) texts.nextRun = OneLine(U("下次执行 · ") + U(rule.next_run_text));
    return texts;
}

// Tests the same two fields that make MakeRuleCardTexts fill nextRun and lastRun, without building
// the texts. The conditions must change together, or a card's height no longer fits its lines.
bool RuleCardIsTall(const AutomationRule& rule) { return !rule.next_run_text.empty() && !rule.last_status.empty(); }

bool RuleMatchesFilter(const AutomationRule& rule, const RuleFilter& filter) {
    if (filter.state == RuleStateFilter::Enabled && !rule.enabled) return false;
    if (filter.state == RuleStateFilter::Disabled && rule.enabled) return false;
    // A group filter holding an empty string keeps just the rules without a group; an unset one
    // keeps them all.
    if (filter.group && U(rule.group_name) != *filter.group) return false;
    wxString query = filter.search;
    query.Trim(true).Trim(false);
    if (query.empty()) return true;
    // Stored texts and summaries are UTF-8 already: searched as they are, without a round trip
    // through the toolkit's strings.
    const std::string text = rule.name + "\n" + rule.group_name + "\n" +
                             DescribeTrigger(rule.trigger_type, rule.trigger_config) + "\n" +
                             DescribeAction(rule.action_type, rule.action_config);
    // The line feeds between the parts stop a search from matching across the end of the name and
    // the start of the group.
    return LowerText(text).find(LowerText(query.utf8_string())) != std::string::npos;
}

std::vector<wxString> CollectGroups(const std::vector<AutomationRule>& rules) {
    std::vector<wxString> groups;
    for (const AutomationRule& rule : rules) {
        if (rule.group_name.empty()) continue;
        const wxString group = U(rule.group_name);
        // The comparison is exact, so "Work" and "work" stay two groups.
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    std::sort(groups.begin(), groups.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    return groups;
}

wxString RuleListStatusText(size_t all, size_t visible, size_t enabled, bool paused) {
    const int a = static_cast<int>(all);
    const int v = static_cast<int>(visible);
    const int e = static_cast<int>(enabled);
    wxString text;
    // Zero rules must be tested first, since visible is then 0 and equal to all as well. With 5
    // rules, 2 visible and 3 enabled, the last branch gives "显示 2 / 5 条规则，共 3 条已启用。".
    if (all == 0) {
        text = U("暂无自动化规则。");
    } else if (visible == 0) {
        text = wxString::Format(U("共 %d 条规则，当前筛选条件下没有匹配项。"), a);
    } else if (visible == all) {
        text = wxString::Format(U("共 %d 条规则，%d 条已启用。"), a, e);
    } else {
        text = wxString::Format(U("显示 %d / %d 条规则，共 %d 条已启用。"), v, a, e);
    }
    if (paused) text << U("　自动化已暂停。");
    return text;
}

wxString RuleListEmptyText(size_t all) {
    return all == 0 ? U("还没有自动化规则\n点击右上角「新建规则」开始")
                    : U("没有匹配的规则\n尝试调整搜索关键词或筛选条件");
}
