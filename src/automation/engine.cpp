// AutomationEngine: activation and the public operations.
#include "automation/engine.h"

#include <algorithm>
#include <utility>

#include "automation/clock.h"
#include "automation/config.h"
#include "automation/registry.h"
#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "platform/clipboard.h"
#include "platform/session_events.h"
#include "platform/system_state.h"
#include "store/automation_repository.h"

namespace {

// Turns the stored rules into a set of active ones and answers the public calls on that set. A
// reload first takes over the schedule times and waiting runs, empties the state through Stop,
// then admits each enabled rule that passes its checks and sets the polling baselines before any
// timer or startup action begins. Pausing keeps the active set but stops both timers, while
// resuming rebuilds it. Actions may call back into a reload, so code that starts one works on
// copies and looks rules up again by id.
constexpr int kTickTimerId = 30001;
constexpr int kPendingTimerId = 30002;

bool IsSystemEventName(const std::string& event) {
    return event == "lock" || event == "unlock" || event == "network_connect" || event == "network_disconnect" ||
           event == "suspend" || event == "resume";
}

}  // namespace

// Whether a reload finds the rule's trigger (its type, its settings, a startup rule's delay) or its
// action as it was; a missing setting counts as its default.
bool AutomationEngine::SameTrigger(const AutomationRule& before, const AutomationRule& now) {
    if (before.trigger_type != now.trigger_type) return false;
    // The delay is a field of the rule, not part of trigger_config, so the field comparison below
    // would miss it. For other trigger types a different delay changes nothing.
    if (now.trigger_type == "startup" && before.startup_delay_seconds != now.startup_delay_seconds) return false;
    const TriggerDescriptor* trigger = AutomationRegistry::Instance().FindTrigger(now.trigger_type);
    return trigger ? SameFieldValues(trigger->fields, before.trigger_config, now.trigger_config)
                   : before.trigger_config == now.trigger_config;
}

// Name, conditions, cooldown and retry settings are not compared here or in SameTrigger, so
// editing them does not cost a rule its waiting runs.
bool AutomationEngine::SameAction(const AutomationRule& before, const AutomationRule& now) {
    if (before.action_type != now.action_type) return false;
    const IActionPlugin* action = AutomationRegistry::Instance().FindAction(now.action_type);
    return action ? SameFieldValues(action->Fields(), before.action_config, now.action_config)
                  : before.action_config == now.action_config;
}

// Activates no rule: that takes a first Reload, which is also the one that handles the startup
// rules.
AutomationEngine::AutomationEngine(AutomationRepository& repository, HotkeyManager& hotkeys, wxWindow* owner,
                                   ActionContext context)
    : repository(repository),
      hotkeys(hotkeys),
      owner(owner),
      tick_timer(this, kTickTimerId),
      pending_timer(this, kPendingTimerId),
      context(std::move(context)) {
    Bind(wxEVT_TIMER, &AutomationEngine::OnTick, this, kTickTimerId);
    Bind(wxEVT_TIMER, &AutomationEngine::OnPendingTimer, this, kPendingTimerId);
    session_window = platform::WatchSessionEvents(owner, [this](const std::string& name) { OnSystemEvent(name); });
}

AutomationEngine::~AutomationEngine() {
    Stop();
    // The watch's callback captures this, so it is released while all members still exist.
    session_window.reset();
}

std::vector<std::string> AutomationEngine::Reload() {
    // This and the next line must come before Stop, which clears active_rules and pending_runs.
    const std::map<int64_t, KeptSchedule> kept = KeptSchedules();
    const std::vector<PendingRun> waiting = std::move(pending_runs);
    Stop();
    std::vector<std::string> warnings;
    auto rules = repository.List();
    // A failed load leaves the engine stopped, and the runs taken above are lost. startup_done is
    // untouched, so the startup rules still get their turn at the next reload that succeeds.
    if (!rules) {
        warnings.push_back(rules.ErrorText());
        NotifyRulesChanged();
        return warnings;
    }
    const wxDateTime now = AutomationNow();
    const AutomationRegistry& registry = AutomationRegistry::Instance();
    bool scheduleNoted = false;
    bool networkNoted = false;
    bool idleNoted = false;
    bool clipboardNoted = false;
    for (const AutomationRule& rule : rules.Value()) {
        if (!rule.enabled) continue;
        const std::string quoted = "规则「" + rule.name + "」";
        const TriggerDescriptor* trigger = registry.FindTrigger(rule.trigger_type);
        if (!trigger) {
            warnings.push_back(quoted + "的触发器插件不存在。");
            continue;
        }
        if (trigger->validator) {
            if (Status valid = trigger->validator(rule.trigger_config); !valid) {
                warnings.push_back(quoted + "：" + valid.ErrorText());
                continue;
            }
        }
        const IActionPlugin* action = registry.FindAction(rule.action_type);
        if (!action) {
            warnings.push_back(quoted + "的动作插件不存在。");
            continue;
        }
        if (Status valid = action->Validate(rule.action_config); !valid) {
            warnings.push_back(quoted + "：" + valid.ErrorText());
            continue;
        }
        ActiveRule active{rule, std::nullopt, false};
        const std::string& type = rule.trigger_type;
        if (type == "hotkey") {
            const std::optional<Hotkey> hotkey = ParseHotkeyConfig(GetConfigString(rule.trigger_config, "hotkey", ""));
            if (!hotkey) {
                warnings.push_back(quoted + "的快捷键无效。");
                continue;
            }
            // Registered only after the trigger and action checks, so a rule rejected by them
            // holds no hotkey. Stop has already released the previous set, so an unchanged rule
            // does not meet its own old registration.
            if (!hotkeys.RegisterRuleHotkey(rule.id, *hotkey)) {
                warnings.push_back(quoted + "的快捷键注册失败，可能已被占用。");
                continue;
            }
        } else if (type == "schedule") {
            active.next_run = KeptOrNextScheduleTime(kept, rule, now);
            if (!active.next_run) {
                warnings.push_back(quoted + "的定时配置无效。");
                continue;
            }
            scheduleNoted = true;
        } else if (type == "system_event") {
            const std::string event = GetConfigString(rule.trigger_config, "event", "lock");
            if (!IsSystemEventName(event)) {
                warnings.push_back(quoted + "的系统/网络事件配置无效。");
                continue;
            }
            // Only the network names ask for polling on the tick; a rule on lock, unlock, suspend
            // or resume starts no timer.
            if (event == "network_connect" || event == "network_disconnect") networkNoted = true;
        } else if (type == "idle") {
            idleNoted = true;
        } else if (type == "clipboard") {
            clipboardNoted = true;
        } else if (type != "startup") {
            warnings.push_back(quoted + "的触发器类型不受支持。");
            continue;
        }
        // The index is the size before the push, so these two lines must stay in this order.
        // Erasing or reordering entries of active_rules would make the map point at the wrong
        // rule.
        active_by_id.emplace(rule.id, active_rules.size());
        active_rules.push_back(std::move(active));
    }

    has_network_rule = networkNoted;
    last_network = has_network_rule ? platform::IsNetworkConnected() : std::nullopt;
    has_clipboard_rule = clipboardNoted;
    clipboard_snapshot = has_clipboard_rule ? ClipboardBaseline() : std::nullopt;
    has_idle_rule = idleNoted;
    if (has_idle_rule) {
        const uint64_t idle = IdleMilliseconds();
        for (ActiveRule& active : active_rules) {
            if (active.rule.trigger_type != "idle") continue;
            // Widened before multiplying, because 40000 minutes would be 2400000000 ms, beyond a
            // 32-bit int.
            const int64_t threshold = int64_t{GetConfigInt(active.rule.trigger_config, "idle_minutes", 10)} * 60000;
            // Records whether the idle time already reaches the threshold at the reload: with 10
            // minutes (600000 ms), 720000 ms idle gives true and 30000 ms gives false. The sign
            // test comes first because a negative threshold would turn into a huge unsigned value.
            active.idle_active = threshold >= 0 && idle >= static_cast<uint64_t>(threshold);
        }
    }
    // Has to follow the loop above, since each waiting run is looked up among the new active
    // rules. While paused the waiting runs are dropped.
    if (!paused) KeepPendingRuns(waiting);
    if (!paused && (scheduleNoted || has_network_rule || has_idle_rule || has_clipboard_rule)) {
        // One timer serves all polled triggers, so a single clipboard rule brings the others from
        // a 5 second to a 1 second period as well.
        tick_timer.Start(has_clipboard_rule ? 1000 : 5000, wxTIMER_CONTINUOUS);
    }

    if (!startup_done) {
        // Set before any action starts, so a reload from inside a startup action does not run the
        // startup rules a second time. A first reload made while paused uses up this turn too.
        startup_done = true;
        if (!paused) {
            // By id, so that a reload from inside an action leaves this walk on the rules it finds.
            for (int64_t id : ActiveIdsOfType("startup")) {
                const ActiveRule* active = FindActive(id);
                if (!active) continue;
                // A copy, because an action that reloads clears active_rules and would leave the
                // pointer dangling.
                const AutomationRule rule = active->rule;
                // A delayed run is queued without asking CanRun, which is asked when it falls due.
                // The 0 passed as its retries is not used then: a run that is not a retry takes
                // the rule's own retry_count.
                if (rule.startup_delay_seconds > 0) {
                    // Counted from this step: an earlier startup action may have taken a while.
                    EnqueuePending(rule, AutomationNow() + wxTimeSpan::Seconds(rule.startup_delay_seconds), 0, false);
                } else if (CanRun(rule)) {
                    ExecuteWithRetry(rule, std::max(rule.retry_count, 0));
                }
            }
        }
    }
    NotifyRulesChanged();
    return warnings;
}

// Copies each rule along with its time, because the later comparison needs the trigger settings
// from before the reload.
std::map<int64_t, AutomationEngine::KeptSchedule> AutomationEngine::KeptSchedules() const {
    std::map<int64_t, KeptSchedule> kept;
    for (const ActiveRule& active : active_rules) {
        if (active.next_run) kept.emplace(active.rule.id, KeptSchedule{active.rule, *active.next_run});
    }
    return kept;
}

void AutomationEngine::KeepPendingRuns(const std::vector<PendingRun>& waiting) {
    for (const PendingRun& run : waiting) {
        const ActiveRule* active = FindActive(run.rule.id);
        // A changed action would have run what the rule no longer does.
        if (!active || !SameTrigger(run.rule, active->rule) || !SameAction(run.rule, active->rule)) continue;
        // The original due time is kept, so repeated reloads do not push a run back; one already
        // overdue goes at the next pending tick.
        EnqueuePending(active->rule, run.due, run.retries_left, run.is_retry);
    }
}

std::optional<wxDateTime> AutomationEngine::KeptOrNextScheduleTime(const std::map<int64_t, KeptSchedule>& kept,
                                                                   const AutomationRule& rule, const wxDateTime& now) {
    const auto found = kept.find(rule.id);
    // A kept time is returned even if it has just passed. With a run due at 09:00:00 and a reload
    // at 09:00:02, timing from now would skip it.
    if (found != kept.end() && SameTrigger(found->second.rule, rule)) return found->second.next_run;
    return NextScheduleTime(rule, now);
}

// Leaves last_run, running, paused and startup_done alone, so a reload neither resets a cooldown
// nor forgets an action that has yet to answer.
void AutomationEngine::Stop() {
    tick_timer.Stop();
    pending_timer.Stop();
    pending_runs.clear();
    hotkeys.UnregisterRuleHotkeys();
    active_rules.clear();
    active_by_id.clear();
    has_network_rule = false;
    has_idle_rule = false;
    has_clipboard_rule = false;
    last_network.reset();
    clipboard_snapshot.reset();
}

std::vector<std::string> AutomationEngine::SetPaused(bool value) {
    if (value == paused) return {};
    // Changed before Reload is called below, since Reload starts timers and keeps runs only when
    // not paused.
    paused = value;
    std::vector<std::string> warnings;
    if (paused) {
        // The active rules and their hotkeys stay in place; TriggerRule and CanRun refuse runs
        // during the pause.
        tick_timer.Stop();
        pending_timer.Stop();
        pending_runs.clear();
    } else {
        Stop();  // every schedule is timed from now, not kept from before the pause
        warnings = Reload();
    }
    if (paused_changed) paused_changed();
    NotifyRulesChanged();
    return warnings;
}

void AutomationEngine::SetRulesChangedCallback(std::function<void()> callback) { rules_changed = std::move(callback); }

void AutomationEngine::SetPausedChangedCallback(std::function<void()> callback) {
    paused_changed = std::move(callback);
}

void AutomationEngine::NotifyRulesChanged() {
    if (!rules_changed) return;
    // Queued on the engine, so a call still waiting when the engine goes is dropped with it.
    CallAfter([this] {
        // Tested again because the callback may have been cleared between queueing and this call.
        if (rules_changed) rules_changed();
    });
}

// An OK status does not mean that the action ran. While paused, or when CanRun refuses because of
// a condition, the cooldown or a run in progress, the result is OK and finished is not called.
Status AutomationEngine::TriggerRule(int64_t ruleId, ActionDone finished) {
    if (paused) return {};
    const ActiveRule* active = FindActive(ruleId);
    if (!active) return Status::Error("自动化规则未启用或不存在。");
    const AutomationRule rule = active->rule;
    return TryRun(rule, std::move(finished));
}

// Reads the rule from the repository and skips CanRun, so a disabled rule runs too, and pause,
// conditions and cooldown do not hold it back. It also bypasses ExecuteWithRetry: a failure is
// notified at once, is not retried, and the run starts no cooldown.
Status AutomationEngine::RunNow(int64_t ruleId, ActionDone finished) {
    auto rule = repository.Get(ruleId);
    if (!rule) return Status::Error(rule.ErrorText());
    if (running.contains(ruleId)) return Status::Error("规则正在执行，请等它完成。");
    // RunRule calls its callback without testing it, so an empty finished is wrapped here.
    RunRule(rule.Value(), true, [finished = std::move(finished)](Status result) {
        if (finished) finished(std::move(result));
    });
    return {};
}

std::string AutomationEngine::NextRunText(int64_t ruleId) const {
    for (const ActiveRule& active : active_rules) {
        if (active.rule.id != ruleId || !active.next_run) continue;
        if (paused) return "已暂停";
        return std::string(active.next_run->Format("%Y-%m-%d %H:%M:%S").utf8_str());
    }
    return {};
}

std::string AutomationEngine::FindHotkeyConflict(const Hotkey& hotkey, int64_t excludedRuleId) const {
    if (hotkey.key == 0) return {};
    // Both sides are normalized before comparing, so two spellings of one modifier set count as
    // the same hotkey.
    const int modifiers = NormalizeModifiers(hotkey.modifiers);
    auto rules = repository.List();
    // A failed load reports no conflict instead of an error.
    if (!rules) return {};
    for (const AutomationRule& rule : rules.Value()) {
        // A disabled rule registers no hotkey, so it holds none; it is checked when it is enabled.
        if (rule.id == excludedRuleId || !rule.enabled || rule.trigger_type != "hotkey") continue;
        const std::optional<Hotkey> stored = ParseHotkeyConfig(GetConfigString(rule.trigger_config, "hotkey", ""));
        if (!stored || NormalizeModifiers(stored->modifiers) != modifiers || stored->key != hotkey.key) continue;
        const wxString text = wxString::Format(U("快捷键 %s 已被自动化规则「%s」使用。"),
                                               HotkeyToText(Hotkey{modifiers, hotkey.key}), U(rule.name));
        return std::string(text.utf8_str());
    }
    return {};
}

// The pointer is valid until the next Reload or Stop; do not hold it across a call that may run an
// action.
const AutomationEngine::ActiveRule* AutomationEngine::FindActive(int64_t ruleId) const {
    const auto found = active_by_id.find(ruleId);
    return found == active_by_id.end() ? nullptr : &active_rules[found->second];
}

AutomationEngine::ActiveRule* AutomationEngine::FindActive(int64_t ruleId) {
    return const_cast<ActiveRule*>(std::as_const(*this).FindActive(ruleId));
}

// Returns ids instead of pointers, so a caller can go on walking after an action has rebuilt
// active_rules.
std::vector<int64_t> AutomationEngine::ActiveIdsOfType(const std::string& triggerType) const {
    std::vector<int64_t> ids;
    for (const ActiveRule& active : active_rules) {
        if (active.rule.trigger_type == triggerType) ids.push_back(active.rule.id);
    }
    return ids;
}
