/*
 * Fills in the rule a dialog starts from, words its summary and tells whether its time window and
 * hotkey are acceptable. The functions keep no state and touch no control. The two checks return a
 * message, and an empty one means nothing was found against the rule.
 */
#include "ui/automation/rule_editor_logic.h"

#include "automation/config.h"
#include "automation/rule_file.h"
#include "automation/rule_summary.h"
#include "core/wx_text.h"

AutomationRule MakeWorkingRule(const AutomationRule* rule) {
    AutomationRule working = rule ? *rule : AutomationRule();
    if (working.trigger_type.empty()) working.trigger_type = "hotkey";
    if (working.action_type.empty()) working.action_type = "run_program";
    if (!rule) working.enabled = true;
    return working;
}

wxString RuleSummaryText(const std::string& triggerType, const ConfigMap& triggerValues, const std::string& actionType,
                         const ConfigMap& actionValues) {
    return U(DescribeTrigger(triggerType, triggerValues) + "　→　" + DescribeAction(actionType, actionValues));
}

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    // Without this, text made only of blanks would pass npos to substr, which throws. For "  08:30
    // " first is 2 and the last kept index is 6, so 5 characters remain.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool IsValidClockTime(const std::string& text) { return IsClockTimeOrEmpty(Trimmed(text)); }

wxString TimeWindowError(const std::string& start, const std::string& end) {
    if (start.empty() != end.empty()) return U("时间段需要同时填写开始和结束时间，或都留空。");
    if (!IsValidClockTime(start) || !IsValidClockTime(end)) return U("时间格式应为 HH:MM，例如 08:30。");
    return {};
}

wxString EnableHotkeyConflict(const AutomationRule& rule,
                              const std::function<wxString(const Hotkey& hotkey, int64_t ruleId)>& check) {
    // An empty std::function throws when called, so it is ruled out here.
    if (rule.trigger_type != "hotkey" || !check) return {};
    const std::optional<Hotkey> hotkey = ParseHotkeyConfig(GetConfigString(rule.trigger_config, "hotkey", ""));
    if (!hotkey) return {};
    return check(*hotkey, rule.id);
}
