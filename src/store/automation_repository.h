// The automation rules, their trigger and action parameters and their run history (at most the
// newest 100 lines per rule). Parameters and history go with their rule when it is deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "store/automation_rule.h"

class Database;
class Statement;

class AutomationRepository {
public:
    explicit AutomationRepository(Database& database) : database_(database) {}

    // The database it writes to, for a WriteBatch of many writes.
    Database& Storage() const { return database_; }

    // Every rule by sort order, then id, with both parameter maps.
    Result<std::vector<AutomationRule>> List() const;
    Result<AutomationRule> Get(int64_t id) const;
    // Appends the rule after all others; returns its id.
    Result<int64_t> Add(const AutomationRule& rule);
    // Rewrites the rule's settings and replaces both maps; sort order, creation and last run stay.
    Status Update(const AutomationRule& rule);
    Status Remove(int64_t id);
    Status SetEnabled(int64_t id, bool enabled);
    // Notes a run on the rule and in its history, keeping the newest 100 history lines.
    Status RecordRun(int64_t ruleId, const std::string& status, const std::string& error);
    // Newest first; rule id 0 means every rule, a limit of 0 or less means 100.
    Result<std::vector<AutomationRunRecord>> ListHistory(int64_t ruleId, int32_t limit) const;
    // Rule id 0 clears the whole history.
    Status ClearHistory(int64_t ruleId);

private:
    static AutomationRule ReadRule(const Statement& row);
    void LoadParams(AutomationRule& rule) const;
    static bool InsertParams(Statement& insert, int64_t ruleId, const ConfigMap& config, const std::string& scope,
                             std::string& error);
    Status WriteParams(const AutomationRule& rule, int64_t ruleId);

    Database& database_;
};
