// An automation rule as stored in "automation_rules" with its parameters, and one line of its
// run history. Times are local "%Y-%m-%d %H:%M:%S" texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The parameters of a trigger or an action: key to value text, sorted by key in byte order.
using ConfigMap = std::map<std::string, std::string>;

struct AutomationRule {
    int64_t id = 0;
    std::string name;
    bool enabled = true;
    std::string trigger_type;
    ConfigMap trigger_config;
    std::string action_type;
    ConfigMap action_config;
    std::string group_name;
    int32_t cooldown_seconds = 0;
    int32_t retry_count = 0;
    int32_t retry_interval_seconds = 5;
    int32_t startup_delay_seconds = 0;
    bool condition_weekdays = false;
    std::string condition_start_time;  // "HH:MM" or empty
    std::string condition_end_time;    // "HH:MM" or empty
    bool condition_ac_power = false;
    bool condition_network = false;
    int32_t sort_order = 0;
    std::string created_at;
    std::string updated_at;
    std::string last_run_at;
    std::string last_status;
    std::string last_error;
    std::string next_run_text;  // filled by the rule list for display; never stored
};

struct AutomationRunRecord {
    int64_t id = 0;
    int64_t rule_id = 0;
    std::string rule_name;
    std::string action_type;
    std::string run_at;
    std::string status;  // "success" or "error"
    std::string error;
};
