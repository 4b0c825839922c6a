// The automation engine: turns the stored, enabled rules into behaviour. It registers rule
// hotkeys, keeps the next due time of every schedule, polls network, idle time and clipboard on
// its tick timer, holds delayed startup runs and retries on its pending timer, takes session and
// power events from the platform, and runs every rule through one path: conditions, debounce and
// cooldown, retries, run history and a failure notice. Everything runs on the GUI thread; an
// action that waits on another program answers later (see IActionPlugin::Start), and nothing
// waits for it meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/timer.h>

#include "automation/action_plugin.h"
#include "core/hotkey.h"
#include "core/result.h"
#include "store/automation_rule.h"

class AutomationRepository;
class HotkeyManager;
class wxWindow;
namespace platform {
class SessionEventWatch;
}

class AutomationEngine : public wxEvtHandler {
public:
    AutomationEngine(AutomationRepository& repository, HotkeyManager& hotkeys, wxWindow* owner, ActionContext context);
    ~AutomationEngine() override;
    AutomationEngine(const AutomationEngine&) = delete;
    AutomationEngine& operator=(const AutomationEngine&) = delete;

    // Rebuilds everything from the stored rules; one warning per enabled rule left inactive, or
    // the single error of a failed load. Edits to other rules cost a rule nothing: one that stays
    // active with its trigger unchanged keeps its next due time, and with its action unchanged as
    // well its delayed startup run and its retries. A new, changed or re-enabled rule is timed
    // from now; a changed, disabled or removed one loses what it had waiting.
    std::vector<std::string> Reload();
    // Timers stopped, pending runs dropped, rule hotkeys released, no rule active.
    void Stop();
    // Pausing drops the delayed runs and retries that wait and gives no warning; resuming reloads
    // the rules, every schedule timed from now, and gives that reload's warnings.
    std::vector<std::string> SetPaused(bool value);
    bool IsPaused() const { return paused; }
    // The automation page's callbacks; an empty one clears it.
    void SetRulesChangedCallback(std::function<void()> callback);
    void SetPausedChangedCallback(std::function<void()> callback);
    // Queues one later call of the rules-changed callback, when it is set.
    void NotifyRulesChanged();
    // A rule hotkey was pressed: the rule runs as its trigger would run it; finished (which may be
    // empty) is told what the run did once its action answered.
    Status TriggerRule(int64_t ruleId, ActionDone finished = {});
    // Runs the stored rule now, whatever its state, unless its action is still running; records
    // the run once the action answered and tells finished (which may be empty) what it did.
    Status RunNow(int64_t ruleId, ActionDone finished = {});
    // Whether the rule's action was started and has not answered yet.
    bool IsRunning(int64_t ruleId) const { return running.contains(ruleId); }
    // The next due time of an active schedule rule, "已暂停" while paused, else empty.
    std::string NextRunText(int64_t ruleId) const;
    // The conflict message when an enabled hotkey rule other than excludedRuleId holds the hotkey.
    std::string FindHotkeyConflict(const Hotkey& hotkey, int64_t excludedRuleId) const;
    const ActionContext& Context() const { return context; }

    // A session, power or network event by name.
    void OnSystemEvent(const std::string& name);

private:
    friend class AutomationEngineProbe;  // tests drive the timers by hand

    struct ActiveRule {
        AutomationRule rule;
        std::optional<wxDateTime> next_run;
        bool idle_active = false;
    };
    // The next due time of a schedule rule that was active before a reload, with the rule it was
    // computed for.
    struct KeptSchedule {
        AutomationRule rule;
        wxDateTime next_run;
    };
    struct PendingRun {
        AutomationRule rule;
        wxDateTime due;
        int32_t retries_left = 0;
        bool is_retry = false;
    };

    bool CanRun(const AutomationRule& rule) const;
    bool CheckConditions(const AutomationRule& rule) const;
    // Starts the rule's action; once it answered, the run is recorded, a failure notified (when
    // asked) and finished told, on the GUI thread. The rule counts as running until then.
    void RunRule(const AutomationRule& rule, bool notifyOnFailure, ActionDone finished);
    Status TryRun(const AutomationRule& rule, ActionDone finished = {});
    // RunRule, then the cooldown and a retry from the moment the action answered.
    void ExecuteWithRetry(const AutomationRule& rule, int32_t retriesLeft, ActionDone finished = {});
    // Whether a reload, or the end of a run, finds the rule's trigger or its action as it was.
    static bool SameTrigger(const AutomationRule& before, const AutomationRule& now);
    static bool SameAction(const AutomationRule& before, const AutomationRule& now);
    void EnqueuePending(const AutomationRule& rule, const wxDateTime& due, int32_t retriesLeft, bool isRetry);
    // Queues again, in their order, the runs a reload took whose rule it left active with the same
    // trigger and action; each takes the rule as it is stored now.
    void KeepPendingRuns(const std::vector<PendingRun>& waiting);
    void OnPendingTimer(wxTimerEvent& event);
    void RunDuePending();
    void OnTick(wxTimerEvent& event);
    void Tick();
    void CheckSchedules(const wxDateTime& now);
    void CheckNetwork();
    void CheckIdle();
    void CheckClipboard();
    static std::optional<wxDateTime> NextScheduleTime(const AutomationRule& rule, const wxDateTime& now);
    std::map<int64_t, KeptSchedule> KeptSchedules() const;
    static std::optional<wxDateTime> KeptOrNextScheduleTime(const std::map<int64_t, KeptSchedule>& kept,
                                                            const AutomationRule& rule, const wxDateTime& now);
    static uint64_t IdleMilliseconds();
    static std::optional<std::string> ClipboardBaseline();
    // The active rule with that id, looked up again after an action may have reloaded.
    const ActiveRule* FindActive(int64_t ruleId) const;
    ActiveRule* FindActive(int64_t ruleId);
    std::vector<int64_t> ActiveIdsOfType(const std::string& triggerType) const;

    AutomationRepository& repository;
    HotkeyManager& hotkeys;
    wxWindow* owner;
    wxTimer tick_timer;
    wxTimer pending_timer;
    std::vector<ActiveRule> active_rules;
    std::vector<PendingRun> pending_runs;
    std::function<void()> rules_changed;
    std::function<void()> paused_changed;
    std::unique_ptr<platform::SessionEventWatch> session_window;
    ActionContext context;
    std::map<int64_t, wxDateTime> last_run;
    std::set<int64_t> running;
    std::string last_event_name;
    wxDateTime last_event_time;
    bool dispatching_event = false;
    bool has_network_rule = false;
    bool has_idle_rule = false;
    std::optional<bool> last_network;
    std::optional<std::string> clipboard_snapshot;
    bool has_clipboard_rule = false;
    bool startup_done = false;
    bool paused = false;
    // A handler entered again from a nested event loop (an action, the clipboard read) returns.
    bool in_tick = false;
    bool in_pending = false;
    // Position of each active rule by id, for the walks that look their rules up again.
    std::unordered_map<int64_t, size_t> active_by_id;
    // Held by the answers of running actions: one that comes after the engine went is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
