// libFuzzer target for the rule-file reader, and through it the JSON reader and the configuration
// readers: any input must import or fail with a message; what imports must keep the reader's
// limits, survive a write and a second read unchanged, and go through every trigger validator
// and action validation without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "automation/config.h"
#include "automation/cron.h"
#include "automation/registry.h"
#include "automation/rule_file.h"

namespace {

bool SameRule(const AutomationRule& a, const AutomationRule& b) {
    return a.id == b.id && a.name == b.name && a.enabled == b.enabled && a.trigger_type == b.trigger_type &&
           a.trigger_config == b.trigger_config && a.action_type == b.action_type &&
           a.action_config == b.action_config && a.group_name == b.group_name &&
           a.cooldown_seconds == b.cooldown_seconds && a.retry_count == b.retry_count &&
           a.retry_interval_seconds == b.retry_interval_seconds &&
           a.startup_delay_seconds == b.startup_delay_seconds && a.condition_weekdays == b.condition_weekdays &&
           a.condition_start_time == b.condition_start_time && a.condition_end_time == b.condition_end_time &&
           a.condition_ac_power == b.condition_ac_power && a.condition_network == b.condition_network;
}

void ReadEveryValue(const ConfigMap& config) {
    for (const auto& [key, value] : config) {
        (void)GetConfigInt(config, key, 7);
        (void)GetConfigBool(config, key, true);
        (void)ParseHotkeyConfig(value);
        (void)ParsePositiveUInt64(value);
        (void)ParseClockTime(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto rules = ImportRulesJson(text);
    if (!rules) {
        if (rules.ErrorText().empty()) std::abort();  // every refusal names its reason
        return 0;
    }
    const auto& list = rules.Value();
    if (list.empty() || list.size() > 1000) std::abort();
    const AutomationRegistry& registry = AutomationRegistry::Instance();
    for (const AutomationRule& rule : list) {
        if (rule.id != 0 || rule.name.empty()) std::abort();
        if (rule.cooldown_seconds < 0 || rule.cooldown_seconds > 86400 || rule.retry_count < 0 ||
            rule.retry_count > 10 || rule.retry_interval_seconds < 1 || rule.retry_interval_seconds > 3600 ||
            rule.startup_delay_seconds < 0 || rule.startup_delay_seconds > 3600)
            std::abort();
        if (rule.condition_start_time.empty() != rule.condition_end_time.empty()) std::abort();
        const TriggerDescriptor* trigger = registry.FindTrigger(rule.trigger_type);
        const IActionPlugin* action = registry.FindAction(rule.action_type);
        if (!trigger || !action) std::abort();
        const Status triggerValid = trigger->validator(rule.trigger_config);
        if (!triggerValid && triggerValid.ErrorText().empty()) std::abort();
        const Status actionValid = action->Validate(rule.action_config);
        if (!actionValid && actionValid.ErrorText().empty()) std::abort();
        ReadEveryValue(rule.trigger_config);
        ReadEveryValue(rule.action_config);
        // Only a schedule reads its "cron" entry; any other trigger may carry one unread.
        if (triggerValid && rule.trigger_type == "schedule" &&
            GetConfigString(rule.trigger_config, "mode", "interval") == "cron") {
            std::string error;
            const auto cron = CronExpression::Parse(GetConfigString(rule.trigger_config, "cron", "0 9 * * *"), error);
            if (!cron) std::abort();  // the validator accepted it
            const wxDateTime from(1, wxDateTime::Mar, 2026, 10, 7, 20);
            if (const auto next = cron->Next(from); next && *next <= from) std::abort();
        }
    }
    const auto again = ImportRulesJson(ExportRulesJson(list));
    if (!again || again.Value().size() != list.size()) std::abort();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!SameRule(list[i], again.Value()[i])) std::abort();
    }
    return 0;
}
