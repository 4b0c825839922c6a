/*
 * Stores automation rules in SQLite across three tables: the rule's own columns, its trigger and
 * action settings as key/value rows, and a history of runs. Reading joins the first two in memory:
 * a rule is built from its row, then its parameters are loaded by its id. Adding or updating a
 * rule writes both tables in one transaction, and recording a run likewise updates the rule and
 * its history together. The column list, the readers and the binders depend on matching positions,
 * so a new column has to be added to all of them in step.
 */
#include "store/automation_repository.h"

#include "store/database.h"
#include "store/sql_helpers.h"

namespace {

// ReadRule reads these columns by position, 0 for id to 20 for condition_network, so the order
// here is part of its contract. The trailing space lets a caller append its WHERE or ORDER BY as
// an adjacent literal.
#define RULE_COLUMNS                                                                                       \
    "SELECT id, name, enabled, trigger_type, action_type, cooldown_seconds, sort_order, created_at, "     \
    "updated_at, last_run_at, last_status, last_error, group_name, retry_count, retry_interval_seconds, " \
    "startup_delay_seconds, condition_weekdays, condition_start_time, condition_end_time, "               \
    "condition_ac_power, condition_network FROM automation_rules "

constexpr const char* kMissing = "自动化规则不存在。";

// Binds the fourteen settings that Add and Update write, in their statements' order, from index 1.
void BindSettings(Statement& statement, const AutomationRule& rule) {
    store_sql::BindAll(statement, 1, rule.name, rule.enabled, rule.trigger_type, rule.action_type,
                       rule.cooldown_seconds, rule.group_name, rule.retry_count, rule.retry_interval_seconds,
                       rule.startup_delay_seconds, rule.condition_weekdays, rule.condition_start_time,
                       rule.condition_end_time, rule.condition_ac_power, rule.condition_network);
}

}  // namespace

// Expects a row selected with RULE_COLUMNS. The two config maps stay empty until LoadParams fills
// them.
AutomationRule AutomationRepository::ReadRule(const Statement& row) {
    AutomationRule rule;
    rule.id = row.ColumnInt64(0);
    rule.name = row.ColumnText(1);
    rule.enabled = row.ColumnInt(2) != 0;
    rule.trigger_type = row.ColumnText(3);
    rule.action_type = row.ColumnText(4);
    rule.cooldown_seconds = row.ColumnInt(5);
    rule.sort_order = row.ColumnInt(6);
    rule.created_at = row.ColumnText(7);
    rule.updated_at = row.ColumnText(8);
    rule.last_run_at = row.ColumnText(9);
    rule.last_status = row.ColumnText(10);
    rule.last_error = row.ColumnText(11);
    rule.group_name = row.ColumnText(12);
    rule.retry_count = row.ColumnInt(13);
    rule.retry_interval_seconds = row.ColumnInt(14);
    rule.startup_delay_seconds = row.ColumnInt(15);
    rule.condition_weekdays = row.ColumnInt(16) != 0;
    rule.condition_start_time = row.ColumnText(17);
    rule.condition_end_time = row.ColumnText(18);
    rule.condition_ac_power = row.ColumnInt(19) != 0;
    rule.condition_network = row.ColumnInt(20) != 0;
    return rule;
}

// Adds the stored parameters to the rule's maps, using rule.id, which must already be set. A row
// with a scope other than "trigger" or "action" is ignored.
void AutomationRepository::LoadParams(AutomationRule& rule) const {
    std::string error;
    Statement query(database_.Handle(),
                    "SELECT scope, key, value FROM automation_rule_params WHERE rule_id = ? ORDER BY scope, key;", error);
    if (!query.Handle()) return;
    query.BindInt64(1, rule.id);
    while (query.Step(error) == kStepRow) {
        const std::string scope = query.ColumnText(0);
        if (scope == "trigger")
            rule.trigger_config[query.ColumnText(1)] = query.ColumnText(2);
        else if (scope == "action")
            rule.action_config[query.ColumnText(1)] = query.ColumnText(2);
    }
}

// Reuses one prepared statement for each pair, and for both scopes when called from WriteParams.
// An empty map inserts nothing and counts as success; on failure the text is left in error.
bool AutomationRepository::InsertParams(Statement& insert, int64_t ruleId, const ConfigMap& config,
                                        const std::string& scope, std::string& error) {
    for (const auto& [key, value] : config) {
        store_sql::BindAll(insert, 1, ruleId, scope, key, value);
        if (insert.Step(error) != kStepDone) return false;
        // SQLite needs a stepped statement reset before new values can be bound to it.
        insert.Reset();
    }
    return true;
}

// Only inserts, so rows already stored for the rule must be gone first. It opens no transaction of
// its own and relies on the one its callers hold. The id is separate from the rule because in Add
// the new id isn't in the rule yet.
Status AutomationRepository::WriteParams(const AutomationRule& rule, int64_t ruleId) {
    std::string error;
    Statement insert(database_.Handle(),
                     "INSERT INTO automation_rule_params(rule_id, scope, key, value) VALUES(?, ?, ?, ?);", error);
    if (!insert.Handle()) return Status::Error(error);
    if (!InsertParams(insert, ruleId, rule.trigger_config, "trigger", error) ||
        !InsertParams(insert, ruleId, rule.action_config, "action", error))
        return Status::Error(error);
    return {};
}

// Runs one further parameter query per rule, so ten rules take eleven queries. The id settles the
// order of rules with equal sort_order.
Result<std::vector<AutomationRule>> AutomationRepository::List() const {
    return store_sql::Query<AutomationRule>(database_, RULE_COLUMNS "ORDER BY sort_order, id;",
                                            [this](const Statement& row) {
                                                AutomationRule rule = ReadRule(row);
                                                LoadParams(rule);
                                                return rule;
                                            });
}

Result<AutomationRule> AutomationRepository::Get(int64_t id) const {
    Result<AutomationRule> rule =
        store_sql::QueryOne<AutomationRule>(database_, RULE_COLUMNS "WHERE id = ? LIMIT 1;", kMissing, ReadRule, id);
    if (rule.Ok()) LoadParams(rule.Value());
    return rule;
}

// The new rule goes to the end of the list: with sort orders 1, 2 and 7 stored it gets 8, and in
// an empty table 1. Any id or sort_order in the rule passed in is ignored.
Result<int64_t> AutomationRepository::Add(const AutomationRule& rule) {
    return store_sql::InTransaction<int64_t>(database_, [&]() -> Result<int64_t> {
        std::string error;
        {
            Statement insert(database_.Handle(),
                             "INSERT INTO automation_rules(name, enabled, trigger_type, action_type, cooldown_seconds, "
                             "sort_order, group_name, retry_count, retry_interval_seconds, startup_delay_seconds, "
                             "condition_weekdays, condition_start_time, condition_end_time, condition_ac_power, "
                             "condition_network) VALUES(?, ?, ?, ?, ?, "
                             "COALESCE((SELECT MAX(sort_order) + 1 FROM automation_rules), 1), "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?);",
                             error);
            if (!insert.Handle()) return Result<int64_t>::Error(error);
            // The sort_order subquery sits between the fifth and sixth placeholders but has none
            // itself, so group_name is still parameter 6, as in Update.
            BindSettings(insert, rule);
            if (insert.Step(error) != kStepDone) return Result<int64_t>::Error(error);
        }
        // Read before WriteParams, whose own inserts can change the last row id.
        const int64_t id = database_.LastInsertRowId();
        Status params = WriteParams(rule, id);
        if (!params.Ok()) return Result<int64_t>::Error(params.ErrorText());
        return id;
    });
}

// Leaves sort_order, created_at and the last-run fields as stored.
Status AutomationRepository::Update(const AutomationRule& rule) {
    return store_sql::InTransaction<void>(database_, [&]() -> Status {
        std::string error;
        {
            Statement update(database_.Handle(),
                             "UPDATE automation_rules SET name = ?, enabled = ?, trigger_type = ?, action_type = ?, "
                             "cooldown_seconds = ?, group_name = ?, retry_count = ?, retry_interval_seconds = ?, "
                             "startup_delay_seconds = ?, condition_weekdays = ?, condition_start_time = ?, "
                             "condition_end_time = ?, condition_ac_power = ?, condition_network = ?, "
                             "updated_at = datetime('now', 'localtime') WHERE id = ?;",
                             error);
            if (!update.Handle()) return Status::Error(error);
            BindSettings(update, rule);
            // The id follows the fourteen settings; a setting added to BindSettings moves this
            // index.
            update.BindInt64(15, rule.id);
            if (update.Step(error) != kStepDone) return Status::Error(error);
        }
        // Parameters are replaced as a whole, so a key dropped from the rule disappears: stored
        // keys a and b with only b passed in leave just b. A rule may have had no parameters, so
        // no message for a missing row is given.
        Status cleared =
            store_sql::Write(database_, "DELETE FROM automation_rule_params WHERE rule_id = ?;", {}, rule.id);
        if (!cleared.Ok()) return cleared;
        return WriteParams(rule, rule.id);
    });
}

Status AutomationRepository::Remove(int64_t id) {
    return store_sql::Write(database_, "DELETE FROM automation_rules WHERE id = ?;", {kMissing}, id);
}

// Changes the switch alone, without rewriting the parameters, but still moves updated_at.
Status AutomationRepository::SetEnabled(int64_t id, bool enabled) {
    return store_sql::Write(database_,
                            "UPDATE automation_rules SET enabled = ?, updated_at = datetime('now', 'localtime') "
                            "WHERE id = ?;",
                            {kMissing}, enabled, id);
}

// Marks the rule, appends to the history, then trims it, in one transaction, so the last-run
// fields and the history agree. updated_at isn't touched, as a run is no edit.
Status AutomationRepository::RecordRun(int64_t ruleId, const std::string& status, const std::string& error) {
    return store_sql::InTransaction<void>(database_, [&]() -> Status {
        Status marked = store_sql::Write(database_,
                                         "UPDATE automation_rules SET last_run_at = datetime('now', 'localtime'), "
                                         "last_status = ?, last_error = ? WHERE id = ?;",
                                         {kMissing}, status, error, ruleId);
        if (!marked.Ok()) return marked;
        // Name and action type are copied from the rule as it is now, so the entry keeps them
        // after a later rename.
        Status added = store_sql::Write(database_,
                                        "INSERT INTO automation_run_history(rule_id, rule_name, action_type, run_at, "
                                        "status, error) SELECT id, name, action_type, datetime('now', 'localtime'), "
                                        "?, ? FROM automation_rules WHERE id = ?;",
                                        {}, status, error, ruleId);
        if (!added.Ok()) return added;
        // Keeps the newest 100 entries of this rule by id: when the rule already has 100, the one
        // just added makes 101 and the oldest goes. Other rules' entries don't count.
        return store_sql::Write(database_,
                                "DELETE FROM automation_run_history WHERE rule_id = ? AND id NOT IN "
                                "(SELECT id FROM automation_run_history WHERE rule_id = ? ORDER BY id DESC LIMIT 100);",
                                {}, ruleId, ruleId);
    });
}

// Newest first. A ruleId of 0 selects the runs of all rules, which is why it is bound twice: once
// for the test against 0 and once for the match. A limit of 0 or less becomes 100, across all
// rules together when ruleId is 0.
Result<std::vector<AutomationRunRecord>> AutomationRepository::ListHistory(int64_t ruleId, int32_t limit) const {
    return store_sql::Query<AutomationRunRecord>(
        database_,
        "SELECT id, rule_id, rule_name, action_type, run_at, status, error FROM automation_run_history "
        "WHERE (? = 0 OR rule_id = ?) ORDER BY id DESC LIMIT ?;",
        [](const Statement& row) {
            return AutomationRunRecord{row.ColumnInt64(0), row.ColumnInt64(1), row.ColumnText(2), row.ColumnText(3),
                                       row.ColumnText(4),  row.ColumnText(5),  row.ColumnText(6)};
        },
        ruleId, ruleId, limit <= 0 ? 100 : limit);
}

// As in ListHistory, 0 stands for all rules. The last-run fields on the rules themselves remain.
Status AutomationRepository::ClearHistory(int64_t ruleId) {
    if (ruleId == 0) return store_sql::Write(database_, "DELETE FROM automation_run_history;", {});
    return store_sql::Write(database_, "DELETE FROM automation_run_history WHERE rule_id = ?;", {}, ruleId);
}
