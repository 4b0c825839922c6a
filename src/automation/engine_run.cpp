// AutomationEngine: running a rule (conditions, debounce and cooldown, retries, history, the
// failure notice) and the runs that wait for their time.
#include <algorithm>

#include "automation/clock.h"
#include "automation/cron.h"
#include "automation/engine.h"
#include "automation/registry.h"
#include "platform/system_state.h"
#include "store/automation_repository.h"

namespace {

constexpr int kPendingPeriodMs = 500;
constexpr const char* kFailureTitle = "自动化执行失败";

int64_t MillisecondsBetween(const wxDateTime& from, const wxDateTime& to) {
    return (to - from).GetMilliseconds().GetValue();
}

}  // namespace

bool AutomationEngine::CanRun(const AutomationRule& rule) const {
    if (paused) return false;
    if (running.contains(rule.id)) return false;
    if (!CheckConditions(rule)) return false;
    const auto last = last_run.find(rule.id);
    if (last == last_run.end()) return true;
    const int64_t elapsed = MillisecondsBetween(last->second, AutomationNow());
    // Whole-second times: this refuses a second run within the clock second of the last one, and
    // every run while the clock stands before it.
    if (elapsed < 500) return false;
    if (rule.cooldown_seconds > 0 && elapsed < int64_t{rule.cooldown_seconds} * 1000) return false;
    return true;
}

bool AutomationEngine::CheckConditions(const AutomationRule& rule) const {
    const wxDateTime now = AutomationNow();
    if (rule.condition_weekdays) {
        const wxDateTime::WeekDay day = now.GetWeekDay();
        if (day == wxDateTime::Sat || day == wxDateTime::Sun) return false;
    }
    if (!rule.condition_start_time.empty() || !rule.condition_end_time.empty()) {
        const std::optional<ClockTime> start = ParseClockTime(rule.condition_start_time);
        const std::optional<ClockTime> end = ParseClockTime(rule.condition_end_time);
        if (!start || !end) return false;
        const int s = start->hour * 60 + start->minute;
        const int e = end->hour * 60 + end->minute;
        const int n = now.GetHour() * 60 + now.GetMinute();
        const bool inside = e < s ? (n >= s || n <= e) : (s <= n && n <= e);
        if (!inside) return false;
    }
    if (rule.condition_ac_power && platform::IsOnAcPower() != std::optional<bool>(true)) return false;
    if (rule.condition_network && platform::IsNetworkConnected() != std::optional<bool>(true)) return false;
    return true;
}

void AutomationEngine::RunRule(const AutomationRule& rule, bool notifyOnFailure, ActionDone finished) {
    const auto notice = [this, notifyOnFailure, name = rule.name](const std::string& error) {
        if (notifyOnFailure && context.notify)
            context.notify(kFailureTitle, "规则「" + name + "」：" + error, [](Status) {});
    };
    const IActionPlugin* plugin = AutomationRegistry::Instance().FindAction(rule.action_type);
    if (!plugin) {
        const std::string error = "动作插件不存在。";
        repository.RecordRun(rule.id, "error", error);
        notice(error);
        NotifyRulesChanged();
        return finished(Status::Error(error));
    }
    // Running until the action's answer came: the rule starts no second run meanwhile.
    running.insert(rule.id);
    const std::weak_ptr<bool> engine = alive;
    StartActionQuietly(*plugin, rule.action_config, context,
                       [this, engine, id = rule.id, notice, finished = std::move(finished)](Status result) {
                           if (engine.expired()) return;
                           running.erase(id);
                           const Status record =
                               repository.RecordRun(id, result ? "success" : "error", result ? "" : result.ErrorText());
                           NotifyRulesChanged();
                           if (!result) {
                               notice(result.ErrorText());
                               return finished(result);
                           }
                           if (!record)
                               return finished(Status::Error("动作已执行，但保存运行状态失败：" + record.ErrorText()));
                           finished({});
                       });
}

Status AutomationEngine::TryRun(const AutomationRule& rule, ActionDone finished) {
    if (!CanRun(rule)) return {};
    ExecuteWithRetry(rule, std::max(rule.retry_count, 0), std::move(finished));
    return {};
}

void AutomationEngine::ExecuteWithRetry(const AutomationRule& rule, int32_t retriesLeft, ActionDone finished) {
    // A negative count (a hand-edited database) counts as none left: the failure is notified and
    // not retried.
    retriesLeft = std::max(retriesLeft, 0);
    RunRule(rule, retriesLeft == 0, [this, rule, retriesLeft, finished = std::move(finished)](const Status& result) {
        // The cooldown and a retry count from the moment the action answered.
        const wxDateTime now = AutomationNow();
        last_run[rule.id] = now;
        if (finished) finished(result);
        if (result || retriesLeft == 0 || paused) return;
        // Looked up again: a rule disabled, deleted or changed while its action waited would
        // retry what it no longer does.
        const ActiveRule* active = FindActive(rule.id);
        if (!active || !SameTrigger(rule, active->rule) || !SameAction(rule, active->rule)) return;
        const int32_t wait = std::max(active->rule.retry_interval_seconds, 1);
        EnqueuePending(active->rule, now + wxTimeSpan::Seconds(wait), retriesLeft - 1, true);
    });
}

void AutomationEngine::EnqueuePending(const AutomationRule& rule, const wxDateTime& due, int32_t retriesLeft,
                                      bool isRetry) {
    pending_runs.push_back(PendingRun{rule, due, retriesLeft, isRetry});
    if (!pending_timer.IsRunning()) pending_timer.Start(kPendingPeriodMs, wxTIMER_CONTINUOUS);
}

void AutomationEngine::OnPendingTimer(wxTimerEvent&) { RunDuePending(); }

void AutomationEngine::RunDuePending() {
    if (paused || in_pending) return;
    in_pending = true;
    const wxDateTime now = AutomationNow();
    std::vector<PendingRun> due;
    std::vector<PendingRun> later;
    for (PendingRun& run : pending_runs) (run.due <= now ? due : later).push_back(std::move(run));
    pending_runs = std::move(later);
    for (const PendingRun& run : due) {
        // Pausing promises that nothing fires, also for the rest of what was taken.
        if (paused) break;
        if (run.is_retry) {
            ExecuteWithRetry(run.rule, run.retries_left);
        } else if (CanRun(run.rule)) {
            ExecuteWithRetry(run.rule, run.rule.retry_count);
        }
    }
    if (pending_runs.empty()) pending_timer.Stop();
    in_pending = false;
}
