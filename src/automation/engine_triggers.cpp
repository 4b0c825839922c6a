// AutomationEngine: the tick (schedules, network, idle time, clipboard) and system events.
#include <algorithm>
#include <utility>
#include <vector>

#include "automation/clock.h"
#include "automation/config.h"
#include "automation/cron.h"
#include "automation/engine.h"
#include "platform/clipboard.h"
#include "platform/system_state.h"

namespace {

// A due time found later than this is skipped unless the rule catches up.
constexpr int64_t kLateWindowMs = 120000;

}  // namespace

void AutomationEngine::OnTick(wxTimerEvent&) { Tick(); }

void AutomationEngine::Tick() {
    if (paused || in_tick) return;
    in_tick = true;
    const wxDateTime now = AutomationNow();
    CheckSchedules(now);
    if (has_network_rule) CheckNetwork();
    if (has_idle_rule) CheckIdle();
    if (has_clipboard_rule) CheckClipboard();
    // Decided from the rules as the actions left them: one of them may have reloaded, and a
    // schedule that the reload activated needs the timer that the reload started.
    const bool schedulePending = std::any_of(active_rules.begin(), active_rules.end(), [](const ActiveRule& active) {
        return active.rule.trigger_type == "schedule" && active.next_run;
    });
    if (!schedulePending && !has_network_rule && !has_idle_rule && !has_clipboard_rule) tick_timer.Stop();
    in_tick = false;
}

void AutomationEngine::CheckSchedules(const wxDateTime& now) {
    // The due rules are taken before any runs: an action may reload the rules, and a rule that
    // the reload times afresh from now (one the action changed) would no longer look due.
    struct Due {
        int64_t id;
        wxDateTime at;
    };
    std::vector<Due> due;
    for (const ActiveRule& active : active_rules) {
        if (active.rule.trigger_type != "schedule" || !active.next_run) continue;
        if (now >= *active.next_run) due.push_back({active.rule.id, *active.next_run});
    }
    for (const Due& d : due) {
        // A rule that a reload in between disabled or deleted doesn't run.
        const ActiveRule* active = FindActive(d.id);
        if (!active || active->rule.trigger_type != "schedule") continue;
        const AutomationRule rule = active->rule;
        const int64_t late = (now - d.at).GetMilliseconds().GetValue();
        if ((late <= kLateWindowMs || GetConfigString(rule.trigger_config, "missed_policy", "skip") == "catch_up") &&
            CanRun(rule)) {
            ExecuteWithRetry(rule, rule.retry_count);
        }
        if (ActiveRule* after = FindActive(d.id)) after->next_run = NextScheduleTime(after->rule, now);
    }
}

void AutomationEngine::CheckNetwork() {
    const std::optional<bool> connected = platform::IsNetworkConnected();
    if (!connected) return;
    const std::optional<bool> before = std::exchange(last_network, connected);
    if (before && *before != *connected) OnSystemEvent(*connected ? "network_connect" : "network_disconnect");
}

void AutomationEngine::CheckIdle() {
    const uint64_t idle = IdleMilliseconds();
    // Every rule's change of state is taken before any runs, for the same reason as the due
    // schedules: a reload from an action takes the current state as its baseline.
    std::vector<std::pair<int64_t, bool>> changes;
    for (ActiveRule& active : active_rules) {
        if (active.rule.trigger_type != "idle") continue;
        const int64_t threshold = int64_t{GetConfigInt(active.rule.trigger_config, "idle_minutes", 10)} * 60000;
        const bool state = threshold >= 0 && idle >= static_cast<uint64_t>(threshold);
        if (state == active.idle_active) continue;
        active.idle_active = state;
        changes.emplace_back(active.rule.id, state);
    }
    for (const auto& [id, state] : changes) {
        const ActiveRule* active = FindActive(id);
        if (!active || active->rule.trigger_type != "idle") continue;
        const AutomationRule rule = active->rule;
        if (GetConfigString(rule.trigger_config, "event", "idle") == (state ? "idle" : "active") && CanRun(rule)) {
            ExecuteWithRetry(rule, rule.retry_count);
        }
    }
}

std::optional<std::string> AutomationEngine::ClipboardBaseline() {
    platform::ClipboardContent content = platform::ReadClipboard();
    // A clipboard without text is empty text, so the first text copied after it fires; one that
    // another program holds gives no baseline, and the first text read later becomes it.
    if (content.state == platform::ClipboardState::Unavailable) return std::nullopt;
    return std::move(content.text);
}

void AutomationEngine::CheckClipboard() {
    platform::ClipboardContent content = platform::ReadClipboard();
    if (content.state == platform::ClipboardState::Unavailable) return;
    if (content.state == platform::ClipboardState::NoText) {
        // An image or files copied over a text leave that text the one to compare with; without
        // a baseline yet, no text is the empty text.
        if (!clipboard_snapshot) clipboard_snapshot.emplace();
        return;
    }
    const bool changed = clipboard_snapshot && *clipboard_snapshot != content.text;
    // Taken before the actions run: one that puts another text on the clipboard fires the rules
    // once more at the next tick, not again and again.
    clipboard_snapshot = std::move(content.text);
    if (!changed) return;
    for (int64_t id : ActiveIdsOfType("clipboard")) {
        const ActiveRule* active = FindActive(id);
        if (!active) continue;
        const AutomationRule rule = active->rule;
        if (CanRun(rule)) ExecuteWithRetry(rule, rule.retry_count);
    }
}

std::optional<wxDateTime> AutomationEngine::NextScheduleTime(const AutomationRule& rule, const wxDateTime& now) {
    const ConfigMap& config = rule.trigger_config;
    const std::string mode = GetConfigString(config, "mode", "interval");
    if (mode == "interval") {
        const int32_t minutes = GetConfigInt(config, "interval_minutes", 30);
        if (minutes <= 0) return std::nullopt;
        return now + wxTimeSpan::Minutes(minutes);
    }
    if (mode == "daily") {
        const std::optional<ClockTime> time = ParseClockTime(GetConfigString(config, "time", "09:00"));
        if (!time) return std::nullopt;
        // Today's time when it is still ahead, else tomorrow's: the cron search for "M H * * *",
        // which takes a repeated 02:30 at its first occurrence only and a skipped one at the
        // instant it has with the offset before the change.
        return CronExpression::DailyAt(*time).Next(now);
    }
    if (mode == "cron") {
        std::string error;
        const std::optional<CronExpression> cron =
            CronExpression::Parse(GetConfigString(config, "cron", "0 9 * * *"), error);
        if (!cron) return std::nullopt;
        return cron->Next(now);
    }
    return std::nullopt;
}

uint64_t AutomationEngine::IdleMilliseconds() {
    // No answer counts as activity.
    return platform::IdleMilliseconds().value_or(0);
}

void AutomationEngine::OnSystemEvent(const std::string& name) {
    if (paused || dispatching_event) return;
    const wxDateTime now = AutomationNow();
    if (name == last_event_name && last_event_time.IsValid() &&
        (now - last_event_time).GetMilliseconds().GetValue() < 1000) {
        return;
    }
    last_event_name = name;
    last_event_time = now;
    dispatching_event = true;
    for (int64_t id : ActiveIdsOfType("system_event")) {
        const ActiveRule* active = FindActive(id);
        if (!active) continue;
        const AutomationRule rule = active->rule;
        if (GetConfigString(rule.trigger_config, "event", "lock") == name && CanRun(rule)) {
            ExecuteWithRetry(rule, rule.retry_count);
        }
    }
    dispatching_event = false;
}
