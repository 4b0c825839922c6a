// The automation engine without a display: a hand-set clock, the fake platform, a real rules
// store, and the timers driven by hand. Rules run "show_main" (counted success) or
// "hide_window_to_tray" (its result scripted through the context).
#include "automation/engine.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "core/hotkey_manager.h"
#include "fake_clock.h"
#include "fake_platform/fake_session_events.h"
#include "fake_platform/fake_system.h"
#include "fake_platform/fake_system_state.h"
#include "fake_platform/fake_waits.h"
#include "store/automation_repository.h"
#include "store_fixture.h"

// Reaches the engine's timer handlers and internal counters, so a test decides itself when a tick
// or a check for due runs happens and needs no running event loop. Tests that only move the clock
// see nothing happen until one of these is called.
class AutomationEngineProbe {
public:
    static void Tick(AutomationEngine& e) { e.Tick(); }
    static void Pending(AutomationEngine& e) { e.RunDuePending(); }
    static bool TickRunning(const AutomationEngine& e) { return e.tick_timer.IsRunning(); }
    static int TickPeriod(const AutomationEngine& e) { return e.tick_timer.GetInterval(); }
    static bool PendingRunning(const AutomationEngine& e) { return e.pending_timer.IsRunning(); }
    static size_t PendingCount(const AutomationEngine& e) { return e.pending_runs.size(); }
};

namespace {

using Probe = AutomationEngineProbe;

// Leaves everything but name, trigger and action at the defaults of AutomationRule, so a test sets
// only the condition, delay or retry it is about.
AutomationRule MakeRule(const std::string& name, const std::string& trigger, ConfigMap triggerConfig,
                        const std::string& action = "show_main") {
    AutomationRule rule;
    rule.name = name;
    rule.trigger_type = trigger;
    rule.trigger_config = std::move(triggerConfig);
    rule.action_type = action;
    // The action needs a window in its settings, but the value does not matter here: the fixture's
    // callback ignores the handle it is given.
    if (action == "hide_window_to_tray") rule.action_config = {{"window", "123"}};
    return rule;
}

// Gives the tests one database and one fake platform around a replaceable engine. The usual order
// is to add rules, call Reload so that the engine learns of them, move the clock, and then drive a
// tick or the pending runs by hand.
class Engine : public ::testing::Test {
protected:
    Engine() {
        // The fake platform's state lives outside the fixture, so it is reset here or one test's
        // idle time, clipboard or held waits would leak into the next.
        fake_platform::ResetSystemState();
        fake_platform::System().Reset();
        fake_platform::ResetWaits();
        // Set before the engine exists, so no time is taken from a clock left over from elsewhere.
        // The expected texts in the tests count from this 10:00:00.
        clock.Set(2026, 1, 5, 10, 0, 0);  // a Monday
        context.show_main = [this] { ++shown; };
        context.hide_window_to_tray = [this](uint64_t) {
            ++hideCalls;
            // Runs inside the action, before its result is returned. A test can use it to reload,
            // pause or move the clock while the engine is still in the middle of a run.
            if (onHide) onHide();
            // The counter gives that many errors and then success: with 2, the first two calls
            // fail and the third succeeds. It also falls on successful calls and goes below zero,
            // so a test sets it anew before counting on further failures.
            return failures-- > 0 ? Status::Error("坏了") : Status();
        };
        // Keeps title and text in one string split by "|" and answers at once, so a notice never
        // leaves anything waiting.
        context.notify = [this](const std::string& title, const std::string& text, ActionDone done) {
            notices.push_back(title + "|" + text);
            done({});
        };
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
    }

    int64_t Add(AutomationRule rule) {
        Result<int64_t> id = rules.Add(rule);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        // Zero comes back when the store refuses the rule. The failed expectation above has
        // already marked the test, which goes on with an id it never received.
        return id.Ok() ? id.Value() : 0;
    }
    // "status/error" of the rule's history, oldest first.
    std::vector<std::string> History(int64_t id) {
        std::vector<std::string> lines;
        for (const AutomationRunRecord& r : rules.ListHistory(id, 0).Value()) {
            // Inserting at the front turns the store's newest-first list around, so the tests can
            // read attempts in the order they happened.
            lines.insert(lines.begin(), r.status + "/" + r.error);
        }
        return lines;
    }
    std::vector<std::string> Reload() { return engine->Reload(); }
    // What a run that a hotkey, or 立即执行, started did: its error, "" for success, or "no answer"
    // while its action has not answered.
    std::string Triggered(int64_t id) {
        return Answer([&](ActionDone done) { return engine->TriggerRule(id, done); });
    }
    std::string RanNow(int64_t id) {
        return Answer([&](ActionDone done) { return engine->RunNow(id, done); });
    }
    // The answer outlives the call: one that comes later is written where nobody reads it.
    static std::string Answer(const std::function<Status(ActionDone)>& start) {
        // Shared ownership is what makes a late answer harmless: the callback holds its own
        // reference, so it can still write after this function has returned. A reference to a
        // local string would dangle for a held action.
        auto answer = std::make_shared<std::string>("no answer");
        const Status started = start([answer](const Status& s) { *answer = s.ErrorText(); });
        // A refused start reports its own error, since the callback may never be called then. A
        // run that was dropped without an error also reads "no answer", so tests check the history
        // or the held waits to tell it from one still waiting.
        return started ? *answer : started.ErrorText();
    }
    void Tick() { Probe::Tick(*engine); }
    void AdvanceAndTick(int seconds) {
        // The clock moves first, so the tick sees the later time. Advancing by 5 at 10:00:00 gives
        // a tick at 10:00:05.
        clock.Advance(seconds);
        Tick();
    }
    void AdvanceAndPending(int seconds) {
        clock.Advance(seconds);
        Probe::Pending(*engine);
    }

    // Declaration order matters. Members are destroyed in reverse, so the engine at the end goes
    // first and can still release its hotkeys through the manager, the registrar's list and the
    // store above it.
    FakeClock clock;
    TestDatabase t;
    AutomationRepository rules{t.Db()};
    std::vector<std::pair<int, Hotkey>> registered;
    HotkeyManager hotkeys{
        HotkeyRegistrar{[this](int id, int modifiers, int key) {
                            // Acts like a system that grants a combination once: a second request
                            // for the same modifiers and key is refused, whatever id asks for it.
                            for (const auto& [other, hotkey] : registered) {
                                if (hotkey == Hotkey{modifiers, key}) return false;
                            }
                            registered.push_back({id, Hotkey{modifiers, key}});
                            return true;
                        },
                        [this](int id) { std::erase_if(registered, [id](const auto& r) { return r.first == id; }); }}};
    ActionContext context;
    int shown = 0;
    int hideCalls = 0;
    std::function<void()> onHide;
    int failures = 0;
    std::vector<std::string> notices;
    // Assigning a new engine builds it before the old one is destroyed. The old hotkeys are gone
    // by the time the assignment ends, so the new engine's first Reload can register the same
    // combinations.
    std::unique_ptr<AutomationEngine> engine;
};

// The disabled rule shares 甲's combination but causes no clash, as it registers nothing. 乙 does
// clash and stays inactive.
TEST_F(Engine, ReloadWarnsForEachRuleLeftInactiveAndActivatesTheRest) {
    AutomationRule disabled = MakeRule("关", "hotkey", {{"hotkey", "2,65"}});
    disabled.enabled = false;
    Add(disabled);
    const int64_t first = Add(MakeRule("甲", "hotkey", {{"hotkey", "2,65"}}));
    Add(MakeRule("乙", "hotkey", {{"hotkey", "2,65"}}));
    // Both its trigger and its action are unknown, yet one warning is expected, the one about the
    // trigger.
    Add(MakeRule("无触发", "nonsense", {}, "nonsense"));
    Add(MakeRule("无动作", "startup", {}, "nonsense"));
    // The fields ask for 30 February. The expression is well formed but never comes due, so it
    // counts as an invalid schedule.
    Add(MakeRule("二月", "schedule", {{"mode", "cron"}, {"cron", "0 0 30 2 *"}}));
    EXPECT_EQ(Reload(), (std::vector<std::string>{
                            "规则「乙」的快捷键注册失败，可能已被占用。",
                            "规则「无触发」的触发器插件不存在。",
                            "规则「无动作」的动作插件不存在。",
                            "规则「二月」的定时配置无效。",
                        }));
    ASSERT_EQ(registered.size(), 1u);
    // The system sees the rule's id plus a base, so a hotkey event can be mapped back to the rule
    // by subtracting the base.
    EXPECT_EQ(registered[0].first, first + kRuleHotkeyIdBase);
    EXPECT_TRUE(engine->TriggerRule(first).Ok());
    EXPECT_EQ(shown, 1);
    // The ids are handed out in order, so first + 1 is 乙, which is stored and enabled but inactive
    // because its hotkey was refused.
    EXPECT_EQ(engine->TriggerRule(first + 1).ErrorText(), "自动化规则未启用或不存在。");
    EXPECT_EQ(engine->TriggerRule(1).ErrorText(), "自动化规则未启用或不存在。");  // the disabled one
    // Destroying the engine has to give its hotkeys back, or they would stay taken in the list.
    engine.reset();
    EXPECT_TRUE(registered.empty());
}

TEST_F(Engine, TickTimerRunsOnlyWhileSomethingNeedsPolling) {
    struct Case {
        const char* name;
        std::vector<AutomationRule> rules;
        bool running;
        int period;
    };
    // Startup, hotkey and lock rules are set off from outside and need no timer. Schedules,
    // network state and idle time are polled at 5 s, and the clipboard at 1 s.
    const std::vector<Case> cases = {
        {"none", {}, false, 0},
        {"hotkey and startup", {MakeRule("h", "hotkey", {{"hotkey", "2,66"}}), MakeRule("s", "startup", {})}, false, 0},
        {"lock", {MakeRule("l", "system_event", {{"event", "lock"}})}, false, 0},
        {"schedule", {MakeRule("d", "schedule", {{"mode", "daily"}, {"time", "09:00"}})}, true, 5000},
        {"network", {MakeRule("n", "system_event", {{"event", "network_connect"}})}, true, 5000},
        {"idle", {MakeRule("i", "idle", {{"idle_minutes", "5"}})}, true, 5000},
        {"clipboard", {MakeRule("c", "clipboard", {})}, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same engine is reloaded for the next row, so this also covers a timer that has to
        // start, stop or change its period between reloads.
        t.Exec("DELETE FROM automation_rules;");
        for (const AutomationRule& rule : c.rules) Add(rule);
        EXPECT_TRUE(Reload().empty());
        EXPECT_EQ(Probe::TickRunning(*engine), c.running);
        // The period is compared only for a running timer. The 0 in the other rows is just a
        // filler.
        if (c.running) {
            EXPECT_EQ(Probe::TickPeriod(*engine), c.period);
        }
    }
}

TEST_F(Engine, StartupRulesRunOnceAtTheFirstReloadAndTheirDelayedRunOutlivesTheNext) {
    const int64_t now = Add(MakeRule("立即", "startup", {}));
    AutomationRule delayed = MakeRule("稍后", "startup", {});
    delayed.startup_delay_seconds = 5;
    const int64_t later = Add(delayed);
    Reload();
    EXPECT_EQ(History(now).size(), 1u);
    EXPECT_EQ(Probe::PendingCount(*engine), 1u);
    // The delay is 5 s: at 4 s nothing may run, and the one further second makes the run due
    // exactly on time.
    AdvanceAndPending(4);
    EXPECT_TRUE(History(later).empty());
    AdvanceAndPending(1);
    EXPECT_EQ(History(later), (std::vector<std::string>{"success/"}));
    EXPECT_FALSE(Probe::PendingRunning(*engine));

    // A second engine: the delayed run is queued, and a reload before it is due keeps it.
    engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
    clock.Advance(10);
    Reload();
    EXPECT_EQ(History(now).size(), 2u);
    // This reload finds the delayed run still waiting. It has to keep that one run, neither
    // dropping it nor queuing another.
    Reload();
    EXPECT_EQ(Probe::PendingCount(*engine), 1u);
    EXPECT_EQ(History(now).size(), 2u);  // once per process
    AdvanceAndPending(10);
    EXPECT_EQ(History(later).size(), 2u);
}

// The first rule's action moves the clock from 10:00:00 to 10:00:10 during the reload. The second
// rule's 5 s count from there, so it is due at 10:00:15.
TEST_F(Engine, StartupDelayCountsFromTheRulesOwnStep) {
    const int64_t slow = Add(MakeRule("慢", "startup", {}, "hide_window_to_tray"));
    AutomationRule delayed = MakeRule("稍后", "startup", {});
    delayed.startup_delay_seconds = 5;
    const int64_t later = Add(delayed);
    onHide = [this] { clock.Advance(10); };  // the first startup action takes ten seconds
    Reload();
    EXPECT_EQ(History(slow).size(), 1u);
    // Counted from the start of the reload, the run would have been due at 10:00:05 and would
    // start here. It must still wait, also 4 s later at 10:00:14.
    AdvanceAndPending(0);
    AdvanceAndPending(4);
    EXPECT_TRUE(History(later).empty());
    AdvanceAndPending(1);
    EXPECT_EQ(History(later), (std::vector<std::string>{"success/"}));
}

// An action that reloads the rules (the automation page does after every change it stores) must
// not cost the other rules that fire in the same tick their run.
TEST_F(Engine, RunsOfOneTickSurviveAReloadByAnEarlierAction) {
    struct Case {
        const char* name;
        AutomationRule first, second;
        std::function<void()> makeDue;
    };
    auto& state = fake_platform::State();
    // In each row both rules fall due in one tick, and the first one's action is the one that
    // reloads. Idle uses different limits of 1 and 2 minutes, both crossed at once by a reading of
    // 3 minutes.
    const std::vector<Case> cases = {
        {"daily", MakeRule("甲", "schedule", {{"mode", "daily"}, {"time", "10:01"}}, "hide_window_to_tray"),
         MakeRule("乙", "schedule", {{"mode", "daily"}, {"time", "10:01"}}),
         [this] { clock.Set(2026, 1, 5, 10, 1, 2); }},
        {"cron and interval",
         MakeRule("甲", "schedule", {{"mode", "cron"}, {"cron", "*/5 * * * *"}}, "hide_window_to_tray"),
         MakeRule("乙", "schedule", {{"mode", "interval"}, {"interval_minutes", "5"}}),
         [this] { clock.Set(2026, 1, 5, 10, 5, 3); }},
        {"idle", MakeRule("甲", "idle", {{"idle_minutes", "1"}}, "hide_window_to_tray"),
         MakeRule("乙", "idle", {{"idle_minutes", "2"}}),
         [this, &state] {
             state.idleMilliseconds = 3 * 60000;
             clock.Advance(5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Exec("DELETE FROM automation_rules;");
        state.idleMilliseconds = 0;
        clock.Set(2026, 1, 5, 10, 0, 0);
        // Starts without schedules or baselines from the previous row, so that the reload below
        // times the new rules from 10:00:00.
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        const int64_t first = Add(c.first);
        const int64_t second = Add(c.second);
        Reload();
        // Set only after the first Reload and cleared right after the tick, so the nested reload
        // happens during the tick and nowhere else.
        onHide = [this] { Reload(); };
        c.makeDue();
        Tick();
        onHide = nullptr;
        EXPECT_EQ(History(first).size(), 1u);
        EXPECT_EQ(History(second).size(), 1u);
        // And neither runs again at the next tick.
        AdvanceAndTick(5);
        EXPECT_EQ(History(first).size(), 1u);
        EXPECT_EQ(History(second).size(), 1u);
    }
}

// The counterpart to surviving a reload: 乙 was already due when the tick began, but it has to be
// looked up again before its run, or a rule just switched off would still act.
TEST_F(Engine, ARuleThatAnEarlierActionDisabledDoesNotRunInThatTick) {
    const int64_t first =
        Add(MakeRule("甲", "schedule", {{"mode", "daily"}, {"time", "10:01"}}, "hide_window_to_tray"));
    const int64_t second = Add(MakeRule("乙", "schedule", {{"mode", "daily"}, {"time", "10:01"}}));
    Reload();
    onHide = [&] {
        rules.SetEnabled(second, false);
        Reload();
    };
    clock.Set(2026, 1, 5, 10, 1, 2);
    Tick();
    EXPECT_EQ(History(first).size(), 1u);
    EXPECT_TRUE(History(second).empty());
}

// An idle, clipboard or network rule whose action turns itself off, turns a schedule on and
// reloads: the tick keeps the timer that the reload started for the schedule.
TEST_F(Engine, ATickKeepsTheTimerForAScheduleThatItsActionsActivated) {
    struct Case {
        const char* name;
        AutomationRule trigger;
        std::function<void()> fire;
    };
    auto& state = fake_platform::State();
    std::optional<std::string>& clipboard = fake_platform::System().clipboard;
    const std::vector<Case> cases = {
        {"idle", MakeRule("甲", "idle", {{"idle_minutes", "1"}}, "hide_window_to_tray"),
         [&] { state.idleMilliseconds = 2 * 60000; }},
        {"clipboard", MakeRule("甲", "clipboard", {}, "hide_window_to_tray"), [&] { clipboard = "新的"; }},
        {"network", MakeRule("甲", "system_event", {{"event", "network_disconnect"}}, "hide_window_to_tray"),
         [&] { state.networkConnected = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Exec("DELETE FROM automation_rules;");
        // These are the baselines taken at the reload: active, connected and a known text. Each
        // row's fire then counts as a change against them.
        state.idleMilliseconds = 0;
        state.networkConnected = true;
        clipboard = "基线";
        clock.Set(2026, 1, 5, 10, 0, 0);
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        const int64_t trigger = Add(c.trigger);
        AutomationRule schedule = MakeRule("乙", "schedule", {{"mode", "daily"}, {"time", "10:01"}});
        schedule.enabled = false;
        const int64_t later = Add(schedule);
        Reload();
        // Captures the loop's locals by reference, so it is cleared after the tick and before
        // those locals go out of scope.
        onHide = [&] {
            rules.SetEnabled(trigger, false);
            rules.SetEnabled(later, true);
            Reload();
        };
        c.fire();
        AdvanceAndTick(5);
        onHide = nullptr;
        ASSERT_EQ(History(trigger).size(), 1u);
        // The tick happens at 10:00:05, so the schedule switched on during it is next due at
        // 10:01:00 on the same day.
        EXPECT_EQ(engine->NextRunText(later), "2026-01-05 10:01:00");
        // The triggering rule no longer needs polling. A tick that judged the timer by the rules
        // it began with would stop it, and the schedule would never run.
        EXPECT_TRUE(Probe::TickRunning(*engine));
    }
}

// The startup step belongs to the first reload even when that finds the engine paused. Resuming
// reloads again but does not make up for it.
TEST_F(Engine, PausedFirstReloadNeverRunsStartupRules) {
    const int64_t id = Add(MakeRule("启动", "startup", {}));
    engine->SetPaused(true);
    Reload();
    engine->SetPaused(false);
    EXPECT_TRUE(History(id).empty());
}

TEST_F(Engine, DebounceAndCooldownCountFromTheEndOfTheLastAttempt) {
    AutomationRule rule = MakeRule("冷却", "hotkey", {{"hotkey", "2,67"}});
    rule.cooldown_seconds = 60;
    const int64_t id = Add(rule);
    Reload();
    engine->TriggerRule(id);
    // With no time passed this press is a repeat and is dropped.
    engine->TriggerRule(id);  // the same clock second
    EXPECT_EQ(shown, 1);
    // At 59 s the 60 s cooldown still holds; one second later it has passed and the rule runs
    // again.
    clock.Advance(59);
    engine->TriggerRule(id);
    EXPECT_EQ(shown, 1);
    clock.Advance(1);
    engine->TriggerRule(id);
    EXPECT_EQ(shown, 2);
    // The last attempt now lies an hour in the future. The rule stays blocked, and the history
    // shows only the two real runs.
    clock.Advance(-3600);  // the clock set back
    engine->TriggerRule(id);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(History(id).size(), 2u);
}

TEST_F(Engine, ConditionsTable) {
    struct Case {
        const char* start;
        const char* end;
        bool workdays;
        int day, hour, minute, second;
        bool runs;
    };
    // A start later than the end spans midnight. The end minute is included in full, so 06:00:59
    // runs and 06:01:00 does not, and equal times leave a window of one minute. A window with one
    // side missing or malformed never lets the rule run. Days 3 and 4 are a Saturday and a Sunday.
    const std::vector<Case> cases = {
        {"22:00", "06:00", false, 5, 23, 30, 0, true},
        {"22:00", "06:00", false, 5, 0, 0, 0, true},
        {"22:00", "06:00", false, 5, 6, 0, 59, true},
        {"22:00", "06:00", false, 5, 6, 1, 0, false},
        {"22:00", "06:00", false, 5, 21, 59, 0, false},
        {"08:00", "08:00", false, 5, 8, 0, 59, true},
        {"08:00", "08:00", false, 5, 8, 1, 0, false},
        {"08:00", "", false, 5, 8, 0, 0, false},
        {"8:00", "09:00", false, 5, 8, 30, 0, false},
        {"24:00", "09:00", false, 5, 8, 30, 0, false},
        {"", "", true, 3, 12, 0, 0, false},
        {"", "", true, 4, 12, 0, 0, false},
        {"", "", true, 5, 12, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end + " day " + std::to_string(c.day) + " " +
                     std::to_string(c.hour) + ":" + std::to_string(c.minute));
        t.Exec("DELETE FROM automation_rules;");
        AutomationRule rule = MakeRule("条件", "hotkey", {{"hotkey", "2,68"}});
        rule.condition_start_time = c.start;
        rule.condition_end_time = c.end;
        rule.condition_weekdays = c.workdays;
        const int64_t id = Add(rule);
        Reload();
        // Moves the clock after the reload: the conditions are judged at the moment of the trigger
        // and not when the rule was loaded.
        clock.Set(2026, 1, c.day, c.hour, c.minute, c.second);
        // The count runs on through the whole table, so a row compares only its own difference.
        const int before = shown;
        engine->TriggerRule(id);
        EXPECT_EQ(shown - before, c.runs ? 1 : 0);
    }
}

// An unknown reading is treated like a no. A rule that asks for mains power must not run just
// because the system can't tell.
TEST_F(Engine, PowerAndNetworkConditionsNeedAPlainYes) {
    AutomationRule rule = MakeRule("电源", "hotkey", {{"hotkey", "2,69"}});
    rule.condition_ac_power = true;
    rule.condition_network = true;
    const int64_t id = Add(rule);
    Reload();
    auto& state = fake_platform::State();
    for (const auto& [ac, net, runs] :
         std::vector<std::tuple<std::optional<bool>, std::optional<bool>, bool>>{{std::nullopt, true, false},
                                                                                 {false, true, false},
                                                                                 {true, std::nullopt, false},
                                                                                 {true, false, false},
                                                                                 {true, true, true}}) {
        state.acPower = ac;
        state.networkConnected = net;
        // Gives each trigger its own clock second, so a row cannot be dropped as a repeat instead
        // of by its condition.
        clock.Advance(1);
        const int before = shown;
        engine->TriggerRule(id);
        EXPECT_EQ(shown - before, runs ? 1 : 0);
    }
}

TEST_F(Engine, RetriesRecordEveryAttemptAndNotifyOnceAtTheLast) {
    AutomationRule rule = MakeRule("重试", "hotkey", {{"hotkey", "2,70"}}, "hide_window_to_tray");
    // Two retries make three attempts in all, the first included.
    rule.retry_count = 2;
    rule.retry_interval_seconds = 0;  // waits one second
    // Equal times allow the rule only during 10:00, so the retries below can show that the window
    // is not checked again for them.
    rule.condition_start_time = "10:00";
    rule.condition_end_time = "10:00";
    const int64_t id = Add(rule);
    Reload();
    failures = 100;
    EXPECT_EQ(Triggered(id), "坏了");
    EXPECT_TRUE(notices.empty());
    clock.Set(2026, 1, 5, 10, 0, 59);  // a retry runs outside the window too: it comes at 10:01
    // Reaches 10:01:00. The retry has been due since 10:00:01; it fails too, and the next one is
    // due a second after this, at 10:01:01.
    AdvanceAndPending(1);
    AdvanceAndPending(1);
    EXPECT_EQ(History(id), (std::vector<std::string>{"error/坏了", "error/坏了", "error/坏了"}));
    EXPECT_EQ(notices, (std::vector<std::string>{"自动化执行失败|规则「重试」：坏了"}));
    EXPECT_FALSE(Probe::PendingRunning(*engine));

    // A failure followed by a successful retry: no notice.
    notices.clear();
    failures = 1;
    // The next day at 10:00 puts the clock back inside the one-minute window, so the hotkey is
    // accepted again.
    clock.Set(2026, 1, 6, 10, 0, 0);
    engine->TriggerRule(id);
    AdvanceAndPending(1);
    EXPECT_EQ(History(id).back(), "success/");
    // Three attempts from the first day, then the failed one and its successful retry.
    EXPECT_EQ(History(id).size(), 5u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(Engine, NegativeRetryCountNotifiesAndNeverRetries) {
    AutomationRule rule = MakeRule("负数", "hotkey", {{"hotkey", "2,71"}}, "hide_window_to_tray");
    // A negative count has to act like zero. The first failure is then also the last attempt, so
    // the notice comes at once and nothing is queued.
    rule.retry_count = -3;
    const int64_t id = Add(rule);
    Reload();
    failures = 100;
    engine->TriggerRule(id);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Probe::PendingCount(*engine), 0u);
    EXPECT_EQ(History(id).size(), 1u);
}

TEST_F(Engine, PauseStopsEverythingAlsoTheRestOfTheTakenRetries) {
    AutomationRule rule = MakeRule("暂停", "hotkey", {{"hotkey", "2,72"}}, "hide_window_to_tray");
    rule.retry_count = 1;
    const int64_t id = Add(rule);
    AutomationRule other = rule;
    other.name = "另一个";
    other.trigger_config = {{"hotkey", "2,73"}};
    const int64_t otherId = Add(other);
    const int64_t daily = Add(MakeRule("每日", "schedule", {{"mode", "daily"}, {"time", "10:01"}}));
    const int64_t lock = Add(MakeRule("锁定", "system_event", {{"event", "lock"}}));
    Reload();
    // Uses up one failure on each rule's first run, so a retry would succeed if it got to run.
    failures = 2;
    engine->TriggerRule(id);
    engine->TriggerRule(otherId);
    ASSERT_EQ(Probe::PendingCount(*engine), 2u);
    // Both retries come due together; the first one's action pauses the engine.
    onHide = [this] { engine->SetPaused(true); };
    // Both retries are taken as due, and the first one pauses the engine from within its action.
    // The run in progress is still recorded, giving 2 entries, but the second retry has to notice
    // the pause and stays at 1.
    AdvanceAndPending(5);
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_EQ(History(id).size(), 2u);
    EXPECT_EQ(History(otherId).size(), 1u);
    onHide = nullptr;

    EXPECT_EQ(engine->NextRunText(daily), "已暂停");
    // Only schedules have a next run to show, so a hotkey rule gives an empty text even while
    // paused.
    EXPECT_EQ(engine->NextRunText(id), "");
    EXPECT_FALSE(Probe::TickRunning(*engine));
    // While paused a trigger is swallowed and still reports Ok. The unchanged history below shows
    // that nothing ran.
    EXPECT_TRUE(engine->TriggerRule(id).Ok());
    // Carries the clock to 10:02:05, past the daily rule's 10:01, so there is a due time to miss.
    AdvanceAndTick(120);
    // A true result shows that something still receives session events. The engine has to ignore
    // the event itself while paused.
    EXPECT_TRUE(fake_platform::SendSessionEvent("lock"));
    EXPECT_EQ(History(id).size(), 2u);
    EXPECT_TRUE(History(daily).empty());
    EXPECT_TRUE(History(lock).empty());

    engine->SetPaused(false);
    // The 10:01 that passed during the pause is not made up for: the schedule is timed anew from
    // the resume.
    EXPECT_EQ(engine->NextRunText(daily), "2026-01-06 10:01:00");
    EXPECT_TRUE(Probe::TickRunning(*engine));
}

// Setting the state it already has is no change, so three calls lead to two callbacks.
TEST_F(Engine, PausedChangedIsCalledOncePerChange) {
    int calls = 0;
    engine->SetPausedChangedCallback([&] { ++calls; });
    engine->SetPaused(true);
    engine->SetPaused(true);
    engine->SetPaused(false);
    EXPECT_EQ(calls, 2);
}

TEST_F(Engine, ResumingGivesTheWarningsOfItsReload) {
    Add(MakeRule("甲", "hotkey", {{"hotkey", "2,75"}}));
    Add(MakeRule("乙", "hotkey", {{"hotkey", "not a hotkey"}}));
    Reload();
    EXPECT_EQ(engine->SetPaused(true), std::vector<std::string>{});
    const std::vector<std::string> inactive{"规则「乙」：请设置有效的快捷键。"};
    // Resuming reloads the rules, so it returns what that reload found. Pausing loads nothing, and
    // a second resume changes nothing, so both of those return an empty list.
    EXPECT_EQ(engine->SetPaused(false), inactive);
    EXPECT_EQ(engine->SetPaused(false), std::vector<std::string>{});
}

// Pausing drops the queue instead of holding it back. After the resume the retry's time comes, but
// there is no longer a run to start.
TEST_F(Engine, RetryQueuedBeforeAPauseNeverRuns) {
    AutomationRule rule = MakeRule("排队", "hotkey", {{"hotkey", "2,74"}}, "hide_window_to_tray");
    rule.retry_count = 1;
    const int64_t id = Add(rule);
    Reload();
    failures = 100;
    engine->TriggerRule(id);
    engine->SetPaused(true);
    EXPECT_FALSE(Probe::PendingRunning(*engine));
    engine->SetPaused(false);
    AdvanceAndPending(5);
    EXPECT_EQ(History(id).size(), 1u);
}

TEST_F(Engine, DailyScheduleAndItsLateWindow) {
    struct Case {
        const char* policy;
        int reloadHour, reloadMinute, reloadSecond;
        int lateSeconds;
        bool runs;
    };
    // With "skip" a due time may be up to 120 s late and still runs; at 121 s it is dropped.
    // "catch_up" has no such limit here and runs two hours late.
    const std::vector<Case> cases = {
        {"skip", 8, 59, 30, 3, true},   {"skip", 8, 59, 30, 120, true},    {"skip", 8, 59, 30, 121, false},
        {"skip", 8, 0, 0, 7200, false}, {"catch_up", 8, 0, 0, 7200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.policy) + " late " + std::to_string(c.lateSeconds));
        t.Exec("DELETE FROM automation_rules;");
        const int64_t id =
            Add(MakeRule("九点", "schedule", {{"mode", "daily"}, {"time", "09:00"}, {"missed_policy", c.policy}}));
        // The reload happens before 09:00, so today's time is the next due one. The tick then
        // comes late by the row's number of seconds.
        clock.Set(2026, 1, 5, c.reloadHour, c.reloadMinute, c.reloadSecond);
        Reload();
        EXPECT_EQ(engine->NextRunText(id), "2026-01-05 09:00:00");
        clock.Set(2026, 1, 5, 9, 0, 0);
        AdvanceAndTick(c.lateSeconds);
        EXPECT_EQ(History(id).size(), c.runs ? 1u : 0u);
        // Holds for skipped rows as well: a missed time moves on to the next day and is not tried
        // again at a later tick.
        EXPECT_EQ(engine->NextRunText(id), "2026-01-06 09:00:00");
    }
    // A reload exactly at the set time counts today's as past; the next due time has to lie after
    // the reload.
    clock.Set(2026, 1, 5, 9, 0, 0);
    const int64_t exact = Add(MakeRule("正点", "schedule", {{"mode", "daily"}, {"time", "09:00"}}));
    Reload();
    EXPECT_EQ(engine->NextRunText(exact), "2026-01-06 09:00:00");
}

// The daily rule's time inside the hour that the clocks go back runs at its first occurrence
// only, whatever other times the program converts meanwhile: the C runtime reads a repeated clock
// time with the offset of the time it converted last, so with a summer date converted before the
// reload and a winter one before each tick (a history or a note's date shown), a daily time taken
// from the clock's reading would run at both 02:30s.
TEST_F(Engine, DailyScheduleRunsOnceInTheRepeatedHour) {
    const struct {
        const char* zone;
        int year, month, day, startHour;
        const char* time;
        const char* cron;
        const char* nextDay;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 10, 25, 1, "02:30", "30 2 * * *", "2026-10-26 02:30:00"},
        // The only rules the Windows runtime applies to a zone text.
        {"EST5EDT,M3.2.0,M11.1.0", 2026, 11, 1, 0, "01:30", "30 1 * * *", "2026-11-02 01:30:00"},
    };
    // The result is thrown away on purpose. Converting the date is what leaves the C runtime with
    // the offset of that season.
    const auto convertADate = [](wxDateTime::Month month) { wxDateTime(15, month, 2027, 12, 0, 0).GetTicks(); };
    bool ranAny = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTimeZone zone(c.zone);
        clock.Set(c.year, c.month, c.day, c.startHour, 0, 0);
        // Detects whether the zone text took effect. Three hours after the start the clock must
        // read only two hours later, since one hour repeats: 01:00 plus 3 h reads 03:00 with the
        // change and 04:00 without it.
        if ((AutomationNow() + wxTimeSpan::Hours(3)).GetHour() != c.startHour + 2) {
            std::printf("the toolkit's local time does not apply the change dates of %s\n", c.zone);
            continue;
        }
        ranAny = true;
        t.Exec("DELETE FROM automation_rules;");
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        // The two rules use different actions so that their runs can be counted apart: cron in
        // hideCalls, daily in shown.
        Add(MakeRule("cron", "schedule", {{"mode", "cron"}, {"cron", c.cron}}, "hide_window_to_tray"));
        const int64_t daily = Add(MakeRule("每天", "schedule", {{"mode", "daily"}, {"time", c.time}}));
        convertADate(wxDateTime::Jul);
        Reload();
        shown = hideCalls = 0;
        int ranAfterSeconds = -1;
        // Four hours of 5 s ticks cover both passes through the repeated time, 90 and 150 minutes
        // after the start. A second run would show up in the counts.
        for (int seconds = 5; seconds <= 4 * 3600; seconds += 5) {
            convertADate(wxDateTime::Jan);
            AdvanceAndTick(5);
            // Keeps only the moment of the first run, to prove that it was the first occurrence
            // and not the second.
            if (shown == 1 && ranAfterSeconds < 0) ranAfterSeconds = seconds;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hideCalls, 1);
        EXPECT_EQ(ranAfterSeconds, 90 * 60);  // the first 02:30 (01:30) is 90 minutes after the start
        EXPECT_EQ(engine->NextRunText(daily), c.nextDay);
    }
    // The search itself is checked in the zones' offsets on every build (Cron.DailyAt...).
    if (!ranAny) GTEST_SKIP() << "no zone text changes the clocks here";
}

TEST_F(Engine, IntervalCountsFromTheTickThatRanIt) {
    const int64_t id = Add(MakeRule("半小时", "schedule", {{"mode", "interval"}, {"interval_minutes", "30"}}));
    Reload();
    EXPECT_EQ(engine->NextRunText(id), "2026-01-05 10:30:00");
    clock.Set(2026, 1, 5, 10, 30, 4);
    Tick();
    EXPECT_EQ(History(id).size(), 1u);
    // The tick came 4 s after the due time, and the next 30 minutes count from it: 11:00:04, not
    // 11:00:00.
    EXPECT_EQ(engine->NextRunText(id), "2026-01-05 11:00:04");
}

// A reload keeps the due time of a schedule whose trigger it finds unchanged, so a list edited
// more often than a rule's interval still runs it; only the rule's own new schedule, a
// re-enabled rule and a resume time it from the reload.
TEST_F(Engine, AReloadKeepsTheDueTimeOfAnUnchangedSchedule) {
    const ConfigMap halfHour = {{"mode", "interval"}, {"interval_minutes", "30"}};
    const struct {
        // The change is followed by a reload at 10:20:00, or at 10:30:02 in the row that tests an
        // overdue schedule. A kept due time stays 10:30:00; one timed anew is 10:20 plus the
        // interval, so 10:50 for 30 minutes and 11:00 for 40.
        const char* what;
        int atMinute, atSecond;  // of the reload, after 10:00
        std::function<void(int64_t rule, int64_t other)> change;
        const char* next;  // after the reload
        bool runsAt1030;
    } cases[] = {
        {"another rule saved", 20, 0,
         [this](int64_t, int64_t other) {
             AutomationRule r = rules.Get(other).Value();
             r.name = "改过";
             ASSERT_TRUE(rules.Update(r).Ok());
         },
         "2026-01-05 10:30:00", true},
        {"another rule added", 20, 0, [this](int64_t, int64_t) { Add(MakeRule("新", "startup", {})); },
         "2026-01-05 10:30:00", true},
        {"its own name and action changed", 20, 0,
         [this](int64_t rule, int64_t) {
             AutomationRule r = rules.Get(rule).Value();
             r.name = "改名";
             r.action_type = "hide_window_to_tray";
             r.action_config = {{"window", "123"}};
             ASSERT_TRUE(rules.Update(r).Ok());
         },
         "2026-01-05 10:30:00", true},
        {"reloaded after its due time, before the tick", 30, 2, [](int64_t, int64_t) {}, "2026-01-05 10:30:00", true},
        {"its interval changed", 20, 0,
         [this](int64_t rule, int64_t) {
             AutomationRule r = rules.Get(rule).Value();
             r.trigger_config["interval_minutes"] = "40";
             ASSERT_TRUE(rules.Update(r).Ok());
         },
         "2026-01-05 11:00:00", false},
        {"disabled and enabled again", 20, 0,
         [this](int64_t rule, int64_t) {
             ASSERT_TRUE(rules.SetEnabled(rule, false).Ok());
             // The reload in between is what makes this a real change. Without it the engine would
             // only ever see the same enabled rule and keep its due time.
             Reload();
             EXPECT_EQ(engine->NextRunText(rule), "");
             ASSERT_TRUE(rules.SetEnabled(rule, true).Ok());
         },
         "2026-01-05 10:50:00", false},
        {"paused and resumed", 20, 0,
         [this](int64_t, int64_t) {
             engine->SetPaused(true);
             // Resuming times the schedules anew, and the plain Reload that follows must keep that
             // new time of 10:50.
             engine->SetPaused(false);
         },
         "2026-01-05 10:50:00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.Exec("DELETE FROM automation_rules;");
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        clock.Set(2026, 1, 5, 10, 0, 0);
        const int64_t id = Add(MakeRule("半小时", "schedule", halfHour));
        const int64_t other = Add(MakeRule("别的", "schedule", {{"mode", "daily"}, {"time", "18:00"}}));
        Reload();
        ASSERT_EQ(engine->NextRunText(id), "2026-01-05 10:30:00");
        clock.Set(2026, 1, 5, 10, c.atMinute, c.atSecond);
        c.change(id, other);
        Reload();
        EXPECT_EQ(engine->NextRunText(id), c.next);
        // The untouched daily rule serves as a check that no change to one rule disturbs another's
        // schedule.
        EXPECT_EQ(engine->NextRunText(other), "2026-01-05 18:00:00");
        // One tick at 10:30:04 separates the rows: a kept due time has passed by now, one counted
        // from the reload has not.
        clock.Set(2026, 1, 5, 10, 30, 4);
        Tick();
        EXPECT_EQ(History(id).size(), c.runsAt1030 ? 1u : 0u);
    }
}

// What a reload 20 s after the start does to the runs that wait for their time: a delayed startup
// run (60 s) and the two retries of a failing rule (30 s apart) survive a save of anything but
// their own trigger and action, as long as the rule stays active. A pause drops them, so a resume
// finds none. Kept runs take the rule as stored now: a renamed rule's last failure names it by
// its new name.
TEST_F(Engine, AReloadKeepsTheWaitingRunsOfAnUnchangedRule) {
    // Reads the rule back, changes it and stores it, so that only the wanted members differ from
    // what the engine loaded. The engine itself learns of this only at the next Reload.
    const auto edit = [this](int64_t id, const std::function<void(AutomationRule&)>& change) {
        AutomationRule r = rules.Get(id).Value();
        change(r);
        ASSERT_TRUE(rules.Update(r).Ok());
    };
    const struct {
        const char* what;
        std::function<void(int64_t rule, int64_t other)> change;
        bool kept;
    } cases[] = {
        {"another rule saved", [&](int64_t, int64_t other) { edit(other, [](AutomationRule& r) { r.name = "改过"; }); },
         true},
        {"another rule removed", [this](int64_t, int64_t other) { ASSERT_TRUE(rules.Remove(other).Ok()); }, true},
        {"renamed", [&](int64_t rule, int64_t) { edit(rule, [](AutomationRule& r) { r.name = "改名"; }); }, true},
        {"its action's settings changed",
         [&](int64_t rule, int64_t) { edit(rule, [](AutomationRule& r) { r.action_config["key"] = "previous"; }); },
         false},
        {"its action changed",
         [&](int64_t rule, int64_t) {
             edit(rule, [](AutomationRule& r) {
                 r.action_type = "show_main";
                 r.action_config.clear();
             });
         },
         false},
        {"its trigger changed",
         [&](int64_t rule, int64_t) {
             edit(rule, [](AutomationRule& r) {
                 r.trigger_type = "clipboard";
                 r.trigger_config.clear();
             });
         },
         false},
        {"its trigger's settings changed",
         [&](int64_t rule, int64_t) {
             edit(rule, [](AutomationRule& r) {
                 // The table serves two kinds of waiting rule, so the trigger setting that changes
                 // depends on which one is stored: the delay of a startup rule or the combination
                 // of a hotkey rule.
                 if (r.trigger_type == "startup") {
                     r.startup_delay_seconds = 90;
                 } else {
                     r.trigger_config["hotkey"] = "2,81";
                 }
             });
         },
         false},
        {"disabled", [this](int64_t rule, int64_t) { ASSERT_TRUE(rules.SetEnabled(rule, false).Ok()); }, false},
        {"disabled and enabled again",
         [this](int64_t rule, int64_t) {
             ASSERT_TRUE(rules.SetEnabled(rule, false).Ok());
             // Lets the engine see the rule as disabled, which is when its waiting runs go.
             // Enabling it later does not bring them back.
             Reload();
             ASSERT_TRUE(rules.SetEnabled(rule, true).Ok());
         },
         false},
        {"removed", [this](int64_t rule, int64_t) { ASSERT_TRUE(rules.Remove(rule).Ok()); }, false},
        {"paused and resumed",
         [this](int64_t, int64_t) {
             engine->SetPaused(true);
             engine->SetPaused(false);
         },
         false},
    };
    fake_platform::SystemLog& system = fake_platform::System();
    for (const bool retries : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(retries ? "retries: " : "delayed startup run: ") + c.what);
            t.Exec("DELETE FROM automation_rules;");
            system.Reset();
            // The fake still adds failed presses to its list of keys, so attempts can be counted
            // from there.
            system.keyResult = false;  // every media key fails
            notices.clear();
            shown = 0;
            engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
            clock.Set(2026, 1, 5, 10, 0, 0);
            AutomationRule waiting = retries ? MakeRule("重试", "hotkey", {{"hotkey", "2,80"}}, "media_key")
                                             : MakeRule("启动", "startup", {}, "media_key");
            waiting.action_config = {{"key", "next"}};
            // Set for both kinds but used only by the startup rule. The hotkey variant fails at
            // once when triggered and waits through its retries instead.
            waiting.startup_delay_seconds = 60;
            waiting.retry_count = retries ? 2 : 0;
            waiting.retry_interval_seconds = 30;
            const int64_t id = Add(waiting);
            const int64_t other = Add(MakeRule("别的", "hotkey", {{"hotkey", "2,90"}}));
            Reload();
            if (retries) {
                EXPECT_EQ(Triggered(id), "发送媒体按键失败。");
            }
            // Leaves out the hotkey rule's first attempt, so only runs that waited across the
            // reload are counted.
            const size_t before = system.keys.size();
            clock.Set(2026, 1, 5, 10, 0, 20);
            c.change(id, other);
            Reload();
            // Gives 10:00:30 and 10:01:00. The first retry is due at :30, and its failure queues
            // the second for 10:01:00, which is also when the startup run is due.
            for (const int second : {30, 60}) {
                clock.Set(2026, 1, 5, 10, second / 60, second % 60);
                Probe::Pending(*engine);
            }
            // Adds the shown count because one row switches the action to show_main. A waiting run
            // wrongly kept there would press no key.
            const size_t attempts = system.keys.size() + static_cast<size_t>(shown) - before;
            EXPECT_EQ(attempts, c.kept ? (retries ? 2u : 1u) : 0u);
            if (retries && c.kept) {
                // Read back from the store, so the renamed row expects the new name in its notice.
                const std::string name = rules.Get(id).Value().name;
                EXPECT_EQ(notices,
                          (std::vector<std::string>{"自动化执行失败|规则「" + name + "」：发送媒体按键失败。"}));
            }
            EXPECT_FALSE(Probe::PendingRunning(*engine));
        }
    }
}

// A rule stored with fewer settings than the editor writes (a hand-made or minimal imported
// file): the editor's first save fills in the defaults, which is no change, so a rename keeps
// its due time and its retry. A left-out setting given another value is a change.
TEST_F(Engine, ASettingLeftOutCountsAsItsDefaultWhenAReloadCompares) {
    // The full set that the editor writes, including time and cron, which an interval schedule
    // does not use.
    const ConfigMap written = {{"mode", "interval"},
                               {"interval_minutes", "30"},
                               {"time", "09:00"},
                               {"cron", "0 9 * * *"},
                               {"missed_policy", "skip"}};
    ConfigMap catchUp = written;
    catchUp["missed_policy"] = "catch_up";
    const struct {
        const char* what;
        ConfigMap stored, saved;
        ConfigMap storedAction, savedAction;
        bool dueTimeKept, retryKept;
    } cases[] = {
        {"every setting left out", {}, written, {}, {{"key", "play_pause"}}, true, true},
        {"a key no setting declares, dropped by the save",
         {{"mode", "interval"}, {"note", "手写"}},
         written,
         {{"key", "next"}, {"note", "手写"}},
         {{"key", "next"}},
         true,
         true},
        {"a left-out setting given another value", {}, catchUp, {}, {}, false, false},
        {"a left-out action setting given another value", {}, written, {}, {{"key", "next"}}, true, false},
    };
    fake_platform::SystemLog& system = fake_platform::System();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.Exec("DELETE FROM automation_rules;");
        system.Reset();
        system.keyResult = false;
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        clock.Set(2026, 1, 5, 10, 0, 0);
        AutomationRule rule = MakeRule("手写", "schedule", c.stored, "media_key");
        rule.action_config = c.storedAction;
        rule.retry_count = 1;
        rule.retry_interval_seconds = 5;
        const int64_t id = Add(rule);
        Reload();
        ASSERT_EQ(engine->NextRunText(id), "2026-01-05 10:30:00");
        clock.Set(2026, 1, 5, 10, 30, 0);
        Tick();  // fails; the retry waits until 10:30:05
        ASSERT_EQ(system.keys.size(), 1u);

        clock.Set(2026, 1, 5, 10, 30, 2);
        rule = rules.Get(id).Value();
        rule.name = "改名";
        rule.trigger_config = c.saved;
        rule.action_config = c.savedAction;
        ASSERT_TRUE(rules.Update(rule).Ok());
        Reload();
        // The run at 10:30:00 made 11:00:00 the next due time. If the trigger counts as changed,
        // the 30 minutes start again at the reload, 10:30:02.
        EXPECT_EQ(engine->NextRunText(id), c.dueTimeKept ? "2026-01-05 11:00:00" : "2026-01-05 11:00:02");
        clock.Set(2026, 1, 5, 10, 30, 5);
        Probe::Pending(*engine);
        // The failed press at the tick is the first key, and a kept retry adds the second.
        EXPECT_EQ(system.keys.size(), c.retryKept ? 2u : 1u);
    }
}

TEST_F(Engine, NetworkChangesFireOnceAndFailedReadsAreNoChange) {
    const int64_t down = Add(MakeRule("断网", "system_event", {{"event", "network_disconnect"}}));
    const int64_t up = Add(MakeRule("联网", "system_event", {{"event", "network_connect"}}));
    auto& state = fake_platform::State();
    state.networkConnected = true;
    Reload();
    // Starting from connected, the readings are no, unknown, no, yes. The unknown one must not
    // replace the last known state, or the second no would look like a new loss of connection.
    for (const std::optional<bool>& reading :
         {std::optional<bool>(false), std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
        state.networkConnected = reading;
        AdvanceAndTick(5);
    }
    EXPECT_EQ(History(down).size(), 1u);
    EXPECT_EQ(History(up).size(), 1u);
}

TEST_F(Engine, IdleFiresOnCrossingAndActiveOnReturn) {
    auto& state = fake_platform::State();
    state.idleMilliseconds = 15 * 60000;  // already idle at the reload
    const int64_t idle = Add(MakeRule("空闲", "idle", {{"idle_minutes", "10"}, {"event", "idle"}}));
    const int64_t back = Add(MakeRule("回来", "idle", {{"idle_minutes", "10"}, {"event", "active"}}));
    Reload();
    // Already idle at the reload, so the limit is not crossed and the idle rule stays quiet.
    AdvanceAndTick(5);
    EXPECT_TRUE(History(idle).empty());
    state.idleMilliseconds = 1000;
    AdvanceAndTick(5);
    EXPECT_EQ(History(back).size(), 1u);
    // Exactly 10 minutes is enough to count as idle. The second tick at the same reading must not
    // fire again.
    state.idleMilliseconds = 10 * 60000;
    AdvanceAndTick(5);
    AdvanceAndTick(5);
    EXPECT_EQ(History(idle).size(), 1u);
    state.idleMilliseconds.reset();  // no answer counts as activity
    AdvanceAndTick(5);
    EXPECT_EQ(History(back).size(), 2u);
}

TEST_F(Engine, ClipboardFiresOnANewTextOnly) {
    std::optional<std::string>& clipboard = fake_platform::System().clipboard;
    clipboard = "基线";
    const int64_t id = Add(MakeRule("剪贴板", "clipboard", {}));
    Reload();
    // The text from the reload and a reading without text give no run. "新的" fires once and not
    // again while it stays, and the empty text that follows differs from it.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>("基线"), std::optional<std::string>(), std::optional<std::string>("新的"),
          std::optional<std::string>("新的"), std::optional<std::string>("")}) {
        clipboard = text;
        AdvanceAndTick(1);
    }
    EXPECT_EQ(History(id).size(), 2u);  // "新的", then the empty text
}

// What the clipboard holds at the reload and at each tick: a text, no text (nothing), or no
// answer because another program holds it open.
TEST_F(Engine, ClipboardWithoutTextIsEmptyTextButAHeldOneTellsNothing) {
    struct Read {
        std::optional<std::string> text;
        bool held = false;
    };
    // Both have no text to give, but only held means that the clipboard could not be read. The
    // rows below depend on that difference.
    const Read none{std::nullopt}, held{std::nullopt, true};
    const struct {
        const char* name;
        std::vector<Read> reads;  // the first at the reload
        size_t runs;
    } cases[] = {
        {"no text, then a text", {none, {"新的"}}, 1},
        {"no text, an image, then a text", {none, none, {"新的"}}, 1},
        {"held, then a text", {held, {"新的"}}, 0},
        {"held, no text, then a text", {held, none, {"新的"}}, 1},
        {"a text, held, the same text", {{"基线"}, held, {"基线"}}, 0},
        {"a text, held, another text", {{"基线"}, held, {"新的"}}, 1},
        {"a text, an image, the same text", {{"基线"}, none, {"基线"}}, 0},
        {"an empty text, then no text", {{""}, none}, 0},
    };
    fake_platform::SystemLog& system = fake_platform::System();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.Exec("DELETE FROM automation_rules;");
        const int64_t id = Add(MakeRule("剪贴板", "clipboard", {}));
        for (size_t i = 0; i < c.reads.size(); ++i) {
            system.clipboard = c.reads[i].text;
            system.clipboardHeld = c.reads[i].held;
            // The first reading is in place before the reload, which takes its baseline from it.
            // The others are seen by ticks.
            if (i == 0) Reload();
            else AdvanceAndTick(1);
        }
        EXPECT_EQ(History(id).size(), c.runs);
    }
}

TEST_F(Engine, SystemEventsDropOnlyARepeatWithinTheSameSecond) {
    const int64_t resume = Add(MakeRule("恢复", "system_event", {{"event", "resume"}}));
    const int64_t lock = Add(MakeRule("锁定", "system_event", {{"event", "lock"}}));
    const int64_t suspend = Add(MakeRule("睡眠", "system_event", {{"event", "suspend"}}));
    Reload();
    // Two events in one clock second count as one. After a second has passed the same event runs
    // the rule again, which makes 2.
    fake_platform::SendSessionEvent("resume");
    fake_platform::SendSessionEvent("resume");
    clock.Advance(1);
    fake_platform::SendSessionEvent("resume");
    // Sent in the same second as the last resume, but a different event is no repeat of it.
    fake_platform::SendSessionEvent("lock");
    fake_platform::SendSessionEvent("suspend");
    EXPECT_EQ(History(resume).size(), 2u);
    EXPECT_EQ(History(lock).size(), 1u);
    EXPECT_EQ(History(suspend).size(), 1u);

    // Not remembered while paused: the first event after resuming is not a repeat.
    engine->SetPaused(true);
    clock.Advance(1);
    // If the paused engine remembered this event, the one sent after resuming in the same second
    // would be dropped as its repeat.
    fake_platform::SendSessionEvent("lock");
    engine->SetPaused(false);
    fake_platform::SendSessionEvent("lock");
    EXPECT_EQ(History(lock).size(), 2u);
}

TEST_F(Engine, RunNowIgnoresStateAndReportsWhatHappened) {
    AutomationRule rule = MakeRule("手动", "hotkey", {{"hotkey", "2,75"}}, "hide_window_to_tray");
    rule.enabled = false;
    // Ignored by a manual run: the user gets the failure at once, with its notice, and no retry is
    // queued.
    rule.retry_count = 3;
    const int64_t id = Add(rule);
    Reload();
    failures = 1;
    EXPECT_EQ(RanNow(id), "坏了");
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Probe::PendingCount(*engine), 0u);
    // Runs again in the same clock second, so the repeat check that applies to triggers does not
    // apply here.
    EXPECT_EQ(RanNow(id), "");
    EXPECT_EQ(History(id), (std::vector<std::string>{"error/坏了", "success/"}));
    EXPECT_EQ(RanNow(id + 99), "自动化规则不存在。");

    // Changes the row without a reload. The next manual run already sees the unknown action, so it
    // reads the rule from the store and not from the active ones.
    t.Exec("UPDATE automation_rules SET action_type = 'gone';");
    EXPECT_EQ(RanNow(id), "动作插件不存在。");
    EXPECT_EQ(notices.back(), "自动化执行失败|规则「手动」：动作插件不存在。");
}

TEST_F(Engine, ARunWhoseHistoryCannotBeWrittenSaysSo) {
    const int64_t id = Add(MakeRule("已删", "hotkey", {{"hotkey", "2,76"}}));
    Reload();
    // No reload follows, so the engine still holds the rule as active while its row is gone. The
    // action runs, and only storing the outcome fails.
    ASSERT_TRUE(rules.Remove(id).Ok());
    EXPECT_EQ(Triggered(id), "动作已执行，但保存运行状态失败：自动化规则不存在。");
    EXPECT_EQ(shown, 1);
}

TEST_F(Engine, FindHotkeyConflictNamesTheFirstOtherEnabledRule) {
    AutomationRule disabled = MakeRule("停用的", "hotkey", {{"hotkey", "2,65"}});
    disabled.enabled = false;
    Add(disabled);  // registers no hotkey, so it holds none
    // 18 is 16 + 2, and this rule is still reported as holding Ctrl+A, given as 2 below. The
    // comparison does not need the two numbers to be equal.
    const int64_t id = Add(MakeRule("第一", "hotkey", {{"hotkey", "18,65"}}));
    Add(MakeRule("第二", "hotkey", {{"hotkey", "2,65"}}));
    const Hotkey ctrlA{2, 65};
    EXPECT_EQ(engine->FindHotkeyConflict(ctrlA, 0), "快捷键 Ctrl+A 已被自动化规则「第一」使用。");
    // Passing a rule's own id leaves it out, so a rule being edited does not conflict with itself
    // and the next holder is named.
    EXPECT_EQ(engine->FindHotkeyConflict(ctrlA, id), "快捷键 Ctrl+A 已被自动化规则「第二」使用。");
    EXPECT_EQ(engine->FindHotkeyConflict(Hotkey{2, 66}, 0), "");
    t.Exec("DROP TABLE automation_rule_params;");  // unreadable rules: no conflict
    EXPECT_EQ(engine->FindHotkeyConflict(ctrlA, 0), "");
}

// The callback is queued for the event loop, so it cannot run in the middle of a reload. Two
// reloads leave two queued calls.
TEST_F(Engine, RulesChangedIsQueuedAndDroppedWithTheEngine) {
    int calls = 0;
    engine->SetRulesChangedCallback([&] { ++calls; });
    Reload();
    Reload();
    EXPECT_EQ(calls, 0);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(calls, 2);
    Reload();
    // The queued call belongs to the engine and has to go with it, or the callback would run for
    // an engine that no longer exists.
    engine.reset();
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(calls, 2);
}

// A rule whose action waits on another program that never answers (the volume tool, held by the
// fake): the other rules go on, each on time; the waiting rule counts as running, so neither its
// hotkey nor 立即执行 starts it a second time; once its wait gives up, its run is recorded and
// notified at that moment.
TEST_F(Engine, AnActionThatNeverAnswersHoldsUpNoOtherRule) {
    // From here the volume tool's wait neither ends nor gives up until the test says so.
    fake_platform::HoldWaits();
    const int64_t waiting = Add(MakeRule("音量", "hotkey", {{"hotkey", "2,71"}}, "set_volume"));
    const int64_t minute = Add(MakeRule("每分钟", "schedule", {{"mode", "interval"}, {"interval_minutes", "1"}}));
    Reload();
    EXPECT_EQ(Triggered(waiting), "no answer");
    ASSERT_EQ(fake_platform::HeldWaitCount(), 1u);
    // Five minutes pass while the first action hangs. The interval rule runs at each tick and is
    // next due one minute after it.
    for (int m = 1; m <= 5; ++m) {
        AdvanceAndTick(60);
        EXPECT_EQ(shown, m);
        EXPECT_EQ(engine->NextRunText(minute), AutomationNow().Add(wxTimeSpan::Minutes(1)).Format("%Y-%m-%d %H:%M:%S"));
    }
    EXPECT_EQ(History(minute).size(), 5u);
    EXPECT_TRUE(engine->IsRunning(waiting));
    // A hotkey press during the run is dropped without an error, while the manual run on the next
    // line tells the user why it is refused. The held count stays at 1, so neither started the
    // action.
    EXPECT_EQ(Triggered(waiting), "no answer");
    EXPECT_EQ(RanNow(waiting), "规则正在执行，请等它完成。");
    EXPECT_EQ(fake_platform::HeldWaitCount(), 1u);
    EXPECT_TRUE(History(waiting).empty());

    // The wait gives up without an answer. That ends the run as an error, and with no retry set
    // the notice follows directly.
    fake_platform::LetHeldWaitPass(0);
    EXPECT_FALSE(engine->IsRunning(waiting));
    EXPECT_EQ(History(waiting), (std::vector<std::string>{"error/系统音量控制没有回应。"}));
    EXPECT_EQ(notices, (std::vector<std::string>{"自动化执行失败|规则「音量」：系统音量控制没有回应。"}));
    // Its cooldown counts from the answer: a press in the same second is a repeat.
    EXPECT_EQ(Triggered(waiting), "no answer");
    // Tells this "no answer" from the next one. Here nothing was started and no wait is held; a
    // second later the action really runs and holds one again.
    EXPECT_EQ(fake_platform::HeldWaitCount(), 0u);
    clock.Advance(1);
    EXPECT_EQ(Triggered(waiting), "no answer");
    EXPECT_EQ(fake_platform::HeldWaitCount(), 1u);
}

// A run that fails once its action answered is retried only by the rule as it then stands: one
// disabled, removed or changed in trigger or action while its action waited gets no retry.
TEST_F(Engine, ARunThatEndsAfterItsRuleChangedIsRetriedOnlyByAnUnchangedRule) {
    const struct {
        // A rename leaves trigger and action as they were, so the retry stays. The other changes
        // mean that the rule which failed no longer exists in that form, or no longer may run.
        const char* what;
        std::function<void(int64_t)> change;
        bool retried;
    } cases[] = {
        {"unchanged", [](int64_t) {}, true},
        {"renamed",
         [this](int64_t id) {
             AutomationRule r = rules.Get(id).Value();
             r.name = "改名";
             ASSERT_TRUE(rules.Update(r).Ok());
         },
         true},
        {"disabled", [this](int64_t id) { ASSERT_TRUE(rules.SetEnabled(id, false).Ok()); }, false},
        {"removed", [this](int64_t id) { ASSERT_TRUE(rules.Remove(id).Ok()); }, false},
        {"action changed",
         [this](int64_t id) {
             AutomationRule r = rules.Get(id).Value();
             r.action_config["action"] = "mute";
             ASSERT_TRUE(rules.Update(r).Ok());
         },
         false},
        {"trigger changed",
         [this](int64_t id) {
             AutomationRule r = rules.Get(id).Value();
             r.trigger_config["hotkey"] = "2,73";
             ASSERT_TRUE(rules.Update(r).Ok());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.Exec("DELETE FROM automation_rules;");
        fake_platform::System().Reset();
        // The retried rows end with a wait still held. It has to go, because the check further
        // down expects exactly one.
        fake_platform::ResetWaits();
        fake_platform::HoldWaits();
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        AutomationRule rule = MakeRule("重试", "hotkey", {{"hotkey", "2,72"}}, "set_volume");
        rule.retry_count = 2;
        rule.retry_interval_seconds = 10;
        const int64_t id = Add(rule);
        Reload();
        EXPECT_EQ(Triggered(id), "no answer");
        c.change(id);  // as the action itself might, through the page, while it waits
        Reload();
        // With no mute state to report, the answer to the held wait turns into a failed action,
        // and only a failure can lead to a retry.
        fake_platform::System().muted.reset();  // the volume tool's answer is a failure
        ASSERT_EQ(fake_platform::HeldWaitCount(), 1u);
        // The run ends only now, after the change and the reload, so the decision about a retry is
        // made against the new rules.
        fake_platform::AnswerHeldWait(0);
        EXPECT_EQ(Probe::PendingCount(*engine), c.retried ? 1u : 0u);
        AdvanceAndPending(10);
        // A retry starts the volume action again, which waits as before, so one held wait proves
        // that it ran.
        EXPECT_EQ(fake_platform::HeldWaitCount(), c.retried ? 1u : 0u);
    }
}

}  // namespace
