/*
 * Builds the trigger descriptors, fills the registry with them and the built-in actions, and
 * checks trigger configurations. A descriptor ties an id to its form fields and a validator, so a
 * caller can find it by id and run the validator on a rule's map. The validators read the same
 * keys as the fields, and for schedules, events and idle time AutomationEngine repeats their
 * fallbacks, so a default changed in one place must change in the others. Actions pass through
 * RegisterAction one by one, while the triggers arrive as a finished list with no duplicate check.
 */
#include "automation/registry.h"

#include "automation/cron.h"

namespace {

// For triggers without fields: an empty Status is success, so there is nothing a configuration
// could get wrong.
Status AlwaysValid(const ConfigMap&) { return {}; }

// The ids are the texts that rules carry in trigger_type and that rule files store, so renaming
// one cuts existing rules off from their trigger.
std::vector<TriggerDescriptor> BuiltInTriggers() {
    std::vector<TriggerDescriptor> triggers;

    ConfigField hotkey;
    hotkey.key = "hotkey";
    hotkey.label = "快捷键";
    hotkey.kind = ConfigFieldKind::Hotkey;
    hotkey.required = true;
    triggers.push_back({"hotkey", "快捷键", "按下全局快捷键时触发。", {hotkey}, ValidateHotkeyTrigger});

    // The mode decides which of the next three fields counts: interval_minutes, time or cron. The
    // other two may hold anything, while missed_policy applies to all modes.
    triggers.push_back({"schedule",
                        "定时",
                        "按固定间隔或每天指定时间触发。",
                        {
                            MakeChoiceField("mode", "定时方式",
                                            {{"interval", "按间隔"}, {"daily", "每天定时"}, {"cron", "cron 表达式"}},
                                            "interval"),
                            MakeNumberField("interval_minutes", "间隔分钟数", "30", "按间隔触发时使用"),
                            MakeTimeField("time", "每天触发时间", "09:00", "格式 HH:MM"),
                            MakeTextField("cron", "cron 表达式", "0 9 * * *", "标准 5 段：分 时 日 月 周", false),
                            MakeChoiceField("missed_policy", "错过定时",
                                            {{"skip", "跳过"}, {"catch_up", "唤醒后补执行一次"}}, "skip"),
                        },
                        ValidateScheduleTrigger});

    // These values are compared with the names given to OnSystemEvent, and the same six are listed
    // in ValidateSystemEventTrigger and DescribeTrigger. A new event has to be added in each
    // place.
    triggers.push_back({"system_event",
                        "系统/网络事件",
                        "Windows 锁屏、解锁或网络连接状态变化时触发。",
                        {MakeChoiceField("event", "事件",
                                         {{"lock", "屏幕锁定时"},
                                          {"unlock", "屏幕解锁时"},
                                          {"network_connect", "网络连接时"},
                                          {"network_disconnect", "网络断开时"},
                                          {"suspend", "系统睡眠时"},
                                          {"resume", "系统唤醒时"}},
                                         "lock")},
                        ValidateSystemEventTrigger});

    // The minutes matter for both events: "active" fires when the idle time drops below the
    // threshold after having reached it.
    triggers.push_back({"idle",
                        "系统空闲",
                        "空闲达到指定时间，或从空闲恢复活动时触发。",
                        {
                            MakeChoiceField("event", "事件", {{"idle", "进入空闲"}, {"active", "恢复活动"}}, "idle"),
                            MakeNumberField("idle_minutes", "空闲分钟数", "10", "空闲达到该时间后触发"),
                        },
                        ValidateIdleTrigger});

    triggers.push_back({"clipboard", "剪贴板内容变化", "系统剪贴板文本内容发生变化时触发。", {}, AlwaysValid});
    triggers.push_back(
        {"startup", "程序启动时", "本程序启动完成后触发一次；后续编辑规则不会再次触发。", {}, AlwaysValid});
    return triggers;
}

}  // namespace

AutomationRegistry& AutomationRegistry::Instance() {
    // A function-local static: built once even when first calls race.
    // Destroyed, with its plugins, when the process ends.
    static const std::unique_ptr<AutomationRegistry> registry = [] {
        // Uses new because the constructor is private and std::make_unique could not call it.
        std::unique_ptr<AutomationRegistry> r(new AutomationRegistry());
        r->BuildBuiltIns();
        return r;
    }();
    return *registry;
}

void AutomationRegistry::BuildBuiltIns() {
    for (auto& plugin : MakeBuiltInActions()) RegisterAction(std::move(plugin));
    triggers_ = BuiltInTriggers();
}

std::unique_ptr<AutomationRegistry> AutomationRegistry::WithActionsForTesting(
    std::vector<std::unique_ptr<IActionPlugin>> actions) {
    std::unique_ptr<AutomationRegistry> registry(new AutomationRegistry());
    for (auto& plugin : actions) registry->RegisterAction(std::move(plugin));
    return registry;
}

// The null test comes first because the id is read through the pointer. A refused plugin is
// destroyed on return, since the parameter owns it.
void AutomationRegistry::RegisterAction(std::unique_ptr<IActionPlugin> plugin) {
    if (!plugin || FindAction(plugin->Id())) return;
    actions_.push_back(std::move(plugin));
}

const IActionPlugin* AutomationRegistry::FindAction(const std::string& id) const {
    for (const auto& plugin : actions_) {
        if (plugin->Id() == id) return plugin.get();
    }
    return nullptr;
}

// The pointer aims at an element inside triggers_, so adding a trigger later could leave it
// dangling when the vector grows.
const TriggerDescriptor* AutomationRegistry::FindTrigger(const std::string& id) const {
    for (const auto& trigger : triggers_) {
        if (trigger.id == id) return &trigger;
    }
    return nullptr;
}

Status ValidateHotkeyTrigger(const ConfigMap& config) {
    if (!ParseHotkeyConfig(GetConfigString(config, "hotkey", ""))) return Status::Error("请设置有效的快捷键。");
    return {};
}

Status ValidateScheduleTrigger(const ConfigMap& config) {
    // Checked ahead of the mode, so a bad policy is reported whichever mode is chosen.
    const std::string policy = GetConfigString(config, "missed_policy", "skip");
    if (policy != "skip" && policy != "catch_up") return Status::Error("错过定时策略无效。");
    const std::string mode = GetConfigString(config, "mode", "interval");
    if (mode == "interval") {
        // NextScheduleTime gives no next run for zero or less, so such a rule would never come
        // due.
        if (GetConfigInt(config, "interval_minutes", 30) <= 0) return Status::Error("间隔分钟数必须大于 0。");
        return {};
    }
    if (mode == "daily") {
        if (!ParseClockTime(GetConfigString(config, "time", "09:00"))) return Status::Error("每天触发时间格式应为 HH:MM。");
        return {};
    }
    if (mode == "cron") {
        std::string error;
        if (!CronExpression::Parse(GetConfigString(config, "cron", "0 9 * * *"), error)) return Status::Error(error);
        return {};
    }
    return Status::Error("定时模式无效。");
}

Status ValidateSystemEventTrigger(const ConfigMap& config) {
    const std::string event = GetConfigString(config, "event", "lock");
    for (const char* known : {"lock", "unlock", "network_connect", "network_disconnect", "suspend", "resume"}) {
        if (event == known) return {};
    }
    return Status::Error("系统/网络事件类型无效。");
}

Status ValidateIdleTrigger(const ConfigMap& config) {
    const std::string event = GetConfigString(config, "event", "idle");
    if (event != "idle" && event != "active") return Status::Error("空闲事件类型无效。");
    // With 0 minutes CheckIdle would find the rule idle at any idle time, and its state would
    // never change back to active.
    if (GetConfigInt(config, "idle_minutes", 10) <= 0) return Status::Error("空闲分钟数必须大于 0。");
    return {};
}
