// The rules store: record defaults, maps that round-trip and are replaced whole, missing rules,
// and the run history trimmed to the newest 100 per rule.
#include <vector>

#include <gtest/gtest.h>

#include "store/automation_repository.h"
#include "store_fixture.h"

namespace {

// The rules store is driven through its public calls on a TestDatabase, with raw SQL to count the
// rows those calls don't show directly. Rule() gives a minimal rule, with a name, a trigger type
// and an action type, and the tests add settings to it. A rule is spread over its own row, one
// parameter row for each map entry and one history row for each run that is still kept. Recording
// a run therefore changes both the rule and the history, and removing a rule has to take its
// parameters and runs along.
AutomationRule Rule(const std::string& name) {
    AutomationRule rule;
    rule.name = name;
    rule.trigger_type = "hotkey";
    rule.action_type = "open_url";
    return rule;
}

class AutomationRepository : public ::testing::Test {
protected:
    // Yields 0 after a reported failure, since the fatal assertions can't be used in a method that
    // returns a value.
    int64_t Add(const AutomationRule& rule) {
        Result<int64_t> id = rules.Add(rule);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        return id.Ok() ? id.Value() : 0;
    }
    // "rule_name/status/error" of history lines, newest first.
    std::vector<std::string> History(int64_t ruleId, int32_t limit) {
        // A ruleId of 0 asks for the runs of all rules together. A limit of 0 leaves the number of
        // lines to the store.
        std::vector<std::string> lines;
        for (const AutomationRunRecord& r : rules.ListHistory(ruleId, limit).Value())
            lines.push_back(r.rule_name + "/" + r.status + "/" + r.error);
        return lines;
    }

    TestDatabase t;
    ::AutomationRepository rules{t.Db()};
};

TEST_F(AutomationRepository, DefaultRecord) {
    const AutomationRule rule;
    EXPECT_EQ(rule.id, 0);
    EXPECT_TRUE(rule.enabled);
    EXPECT_EQ(rule.retry_interval_seconds, 5);
    EXPECT_EQ(rule.cooldown_seconds + rule.retry_count + rule.startup_delay_seconds + rule.sort_order, 0);
    EXPECT_FALSE(rule.condition_weekdays || rule.condition_ac_power || rule.condition_network);
    EXPECT_TRUE(rule.name.empty() && rule.trigger_config.empty() && rule.action_config.empty() &&
                rule.last_status.empty() && rule.next_run_text.empty());
}

TEST_F(AutomationRepository, AddStoresEveryFieldAndBothMaps) {
    AutomationRule rule = Rule("Morning");
    rule.enabled = false;
    // An empty value is still an entry: "b" has to come back as a key with an empty text and not
    // be dropped.
    rule.trigger_config = {{"hotkey", "3,78"}, {"b", ""}};
    rule.action_config = {{"url", "https://example.com/?q=1"}};
    rule.group_name = "Daily";
    rule.cooldown_seconds = 30;
    rule.retry_count = 2;
    rule.retry_interval_seconds = 9;
    rule.startup_delay_seconds = 4;
    rule.condition_weekdays = true;
    rule.condition_start_time = "08:00";
    rule.condition_end_time = "18:30";
    rule.condition_ac_power = true;
    rule.condition_network = true;
    rule.sort_order = 99;       // ignored
    rule.last_status = "error"; // ignored
    const int64_t first = Add(rule);
    const int64_t second = Add(Rule("Second"));

    const AutomationRule stored = rules.Get(first).Value();
    EXPECT_EQ(stored.id, first);
    EXPECT_EQ(stored.name, "Morning");
    EXPECT_FALSE(stored.enabled);
    EXPECT_EQ(stored.trigger_type, "hotkey");
    EXPECT_EQ(stored.trigger_config, rule.trigger_config);
    EXPECT_EQ(stored.action_type, "open_url");
    EXPECT_EQ(stored.action_config, rule.action_config);
    EXPECT_EQ(stored.group_name, "Daily");
    EXPECT_EQ(stored.cooldown_seconds, 30);
    EXPECT_EQ(stored.retry_count, 2);
    EXPECT_EQ(stored.retry_interval_seconds, 9);
    EXPECT_EQ(stored.startup_delay_seconds, 4);
    EXPECT_TRUE(stored.condition_weekdays && stored.condition_ac_power && stored.condition_network);
    EXPECT_EQ(stored.condition_start_time, "08:00");
    EXPECT_EQ(stored.condition_end_time, "18:30");
    EXPECT_EQ(stored.sort_order, 1);
    EXPECT_FALSE(stored.created_at.empty());
    // Both times are set together on insert, so they are equal until the first update.
    EXPECT_EQ(stored.created_at, stored.updated_at);
    // The joined text is empty only if all three parts are, so the "error" passed in was dropped
    // as well.
    EXPECT_EQ(stored.last_run_at + stored.last_status + stored.last_error, "");
    // Two trigger entries and one action entry make three rows, the empty value included.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_rule_params WHERE rule_id = " + std::to_string(first) + ";"), 3);

    const std::vector<AutomationRule> listed = rules.List().Value();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, first);
    // List() has to load the parameter maps as Get() does, not just the columns of the rule
    // itself.
    EXPECT_EQ(listed[0].action_config, rule.action_config);
    EXPECT_EQ(listed[1].id, second);
    EXPECT_EQ(listed[1].sort_order, 2);

    // Equal sort orders fall back to the id.
    t.Exec("UPDATE automation_rules SET sort_order = 5;");
    EXPECT_EQ(rules.List().Value().at(0).id, first);
}

TEST_F(AutomationRepository, UpdateReplacesSettingsAndMapsButKeepsPlaceAndRuns) {
    AutomationRule rule = Rule("R");
    rule.trigger_config = {{"a", "1"}, {"b", "2"}};
    rule.id = Add(rule);
    Add(Rule("Other"));
    ASSERT_TRUE(rules.RecordRun(rule.id, "success", "").Ok());
    // Stamps of the insert and the update could be equal on a fast machine, so an old one is
    // planted to make the change visible.
    t.Exec("UPDATE automation_rules SET updated_at = '2020-01-01 00:00:00';");

    rule.name = "Renamed";
    rule.action_type = "run_command";
    // Merging would keep "a" at 1 beside the new "b"; replacing the map whole leaves only "b" with
    // 3.
    rule.trigger_config = {{"b", "3"}};
    rule.action_config = {{"command", "echo hi"}};
    rule.sort_order = 40;
    ASSERT_TRUE(rules.Update(rule).Ok());
    const AutomationRule stored = rules.Get(rule.id).Value();
    EXPECT_EQ(stored.name, "Renamed");
    EXPECT_EQ(stored.action_type, "run_command");
    EXPECT_EQ(stored.trigger_config, (ConfigMap{{"b", "3"}}));
    EXPECT_EQ(stored.action_config, (ConfigMap{{"command", "echo hi"}}));
    EXPECT_EQ(stored.sort_order, 1);
    EXPECT_EQ(stored.last_status, "success");
    EXPECT_NE(stored.updated_at, "2020-01-01 00:00:00");
    // The history keeps the name and action of the time of the run.
    EXPECT_EQ(rules.ListHistory(rule.id, 0).Value().at(0).rule_name, "R");
    EXPECT_EQ(rules.ListHistory(rule.id, 0).Value().at(0).action_type, "open_url");
}

TEST_F(AutomationRepository, MissingRules) {
    EXPECT_EQ(rules.Get(404).ErrorText(), "自动化规则不存在。");
    EXPECT_EQ(rules.Remove(404).ErrorText(), "自动化规则不存在。");
    EXPECT_EQ(rules.SetEnabled(404, false).ErrorText(), "自动化规则不存在。");
    EXPECT_EQ(rules.RecordRun(404, "success", "").ErrorText(), "自动化规则不存在。");
    // The failed RecordRun() must not leave a history line for a rule that doesn't exist.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_run_history;"), 0);

    // Update does not look for the row: with parameters the foreign key refuses it as a whole,
    // without any it succeeds and changes nothing.
    AutomationRule ghost = Rule("Ghost");
    ghost.id = 404;
    ghost.action_config = {{"url", "x"}};
    // This is SQLite's own message, passed on as it is: the parameter row would refer to rule 404,
    // which has no row.
    EXPECT_EQ(rules.Update(ghost).ErrorText(), "FOREIGN KEY constraint failed");
    ghost.action_config.clear();
    EXPECT_TRUE(rules.Update(ghost).Ok());
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_rules;") + t.Int("SELECT COUNT(*) FROM automation_rule_params;"),
              0);
}

TEST_F(AutomationRepository, SetEnabledAndRemoveWithItsRows) {
    AutomationRule rule = Rule("R");
    rule.action_config = {{"url", "x"}};
    const int64_t id = Add(rule);
    const int64_t other = Add(Rule("Other"));
    ASSERT_TRUE(rules.SetEnabled(id, false).Ok());
    EXPECT_FALSE(rules.Get(id).Value().enabled);
    ASSERT_TRUE(rules.RecordRun(id, "error", "failed").Ok());

    ASSERT_TRUE(rules.Remove(id).Ok());
    // The other rule has neither parameters nor runs, so a count of 0 here and below means that
    // the rows of the removed rule went with it.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_rule_params;"), 0);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_run_history;"), 0);
    // Removing the first rule doesn't close the gap; the other one stays at 2.
    EXPECT_EQ(rules.Get(other).Value().sort_order, 2);
}

TEST_F(AutomationRepository, RecordRunKeepsTheNewestHundredPerRule) {
    const int64_t busy = Add(Rule("Busy"));
    const int64_t quiet = Add(Rule("Quiet"));
    // This run is the oldest row in the history, so trimming by age across all rules would drop it
    // first.
    ASSERT_TRUE(rules.RecordRun(quiet, "success", "").Ok());
    // One run more than is kept. Odd runs succeed and even ones fail, so run 1 drops out, the
    // oldest line left is run 2 with "error" and the newest is run 101 with "success".
    for (int run = 1; run <= 101; ++run)
        ASSERT_TRUE(rules.RecordRun(busy, run % 2 ? "success" : "error", "run " + std::to_string(run)).Ok());

    const std::vector<std::string> lines = History(busy, 0);
    // Fatal, because front() and back() are undefined on an empty vector.
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "Busy/success/run 101");
    EXPECT_EQ(lines.back(), "Busy/error/run 2");
    EXPECT_EQ(History(quiet, 0), (std::vector<std::string>{"Quiet/success/"}));

    const AutomationRule stored = rules.Get(busy).Value();
    EXPECT_EQ(stored.last_status, "success");
    // The text of the latest run is stored with the rule even when its status is "success".
    EXPECT_EQ(stored.last_error, "run 101");
    EXPECT_FALSE(stored.last_run_at.empty());

    // All rules together, newest first.
    EXPECT_EQ(History(0, 5), (std::vector<std::string>{"Busy/success/run 101", "Busy/error/run 100",
                                                       "Busy/success/run 99", "Busy/error/run 98",
                                                       "Busy/success/run 97"}));
    // 101 rows are left, 100 of Busy and 1 of Quiet, so a negative limit doesn't mean unlimited:
    // it gives 100.
    EXPECT_EQ(History(0, -1).size(), 100u);
}

TEST_F(AutomationRepository, ClearHistoryOfOneRuleOrAll) {
    const int64_t a = Add(Rule("A"));
    const int64_t b = Add(Rule("B"));
    rules.RecordRun(a, "success", "");
    rules.RecordRun(b, "success", "");
    ASSERT_TRUE(rules.ClearHistory(a).Ok());
    EXPECT_EQ(History(0, 0), (std::vector<std::string>{"B/success/"}));
    ASSERT_TRUE(rules.ClearHistory(0).Ok());
    EXPECT_TRUE(History(0, 0).empty());
    // Clearing a history that is already empty succeeds; it isn't reported as a missing row.
    EXPECT_TRUE(rules.ClearHistory(0).Ok());
}

}  // namespace
