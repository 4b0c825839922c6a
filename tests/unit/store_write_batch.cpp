// Many writes of one user action as one transaction: one commit, each item undone alone when it
// fails (also half-way through the rows it writes), and nothing visible outside before the commit.
#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/write_batch.h"
#include "store_fixture.h"

namespace {

AutomationRule Rule(const std::string& name, const std::string& command) {
    AutomationRule rule;
    rule.name = name;
    rule.trigger_type = "startup";
    rule.action_type = "run_command";
    rule.action_config = {{"command", command}, {"shell", "cmd"}};
    return rule;
}

// Rows of a table as another connection to the file sees them.
int64_t RowsSeenOutside(const std::string& path, const char* table) {
    sqlite3* outside = nullptr;
    int64_t rows = -1;
    if (sqlite3_open_v2(path.c_str(), &outside, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const std::vector<std::vector<std::string>> read =
            QueryRows(outside, std::string("SELECT COUNT(*) FROM ") + table + ";");
        if (!read.empty()) rows = std::stoll(read[0][0]);
    }
    sqlite3_close(outside);
    return rows;
}

}  // namespace

TEST(WriteBatch, ARuleRefusedHalfWayLeavesNoRowOfItAndTheOthersAreOneCommit) {
    TestDatabase db;
    AutomationRepository rules(db.Db());
    // The rule's row goes in, then its parameters are refused.
    db.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON automation_rule_params WHEN NEW.value = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    CommitCounter commits(db.Db());
    {
        WriteBatch batch(db.Db());
        EXPECT_TRUE(batch.Item<int64_t>([&] { return rules.Add(Rule("一", "echo 1")); }).Ok());
        const Result<int64_t> refused = batch.Item<int64_t>([&] { return rules.Add(Rule("二", "refused")); });
        EXPECT_FALSE(refused.Ok());
        EXPECT_EQ(refused.ErrorText(), "refused");
        EXPECT_TRUE(batch.Item<int64_t>([&] { return rules.Add(Rule("三", "echo 3")); }).Ok());
        EXPECT_EQ(RowsSeenOutside(db.Path(), "automation_rules"), 0) << "nothing is seen before the commit";
        EXPECT_EQ(commits.Commits(), 0);
        EXPECT_TRUE(batch.Commit().Ok());
    }
    EXPECT_EQ(commits.Commits(), 1);
    EXPECT_EQ(db.Text("SELECT group_concat(name, ',') FROM (SELECT name FROM automation_rules ORDER BY id);"), "一,三");
    EXPECT_EQ(db.Int("SELECT COUNT(*) FROM automation_rule_params WHERE rule_id NOT IN "
                     "(SELECT id FROM automation_rules);"),
              0);
    EXPECT_EQ(db.Int("SELECT COUNT(*) FROM automation_rule_params;"), 4);
}

TEST(WriteBatch, WhatIsNotCommittedIsNotStoredAndTheConnectionGoesOnAsBefore) {
    TestDatabase db;
    AppRepository apps(db.Db());
    {
        WriteBatch batch(db.Db());
        for (const char* target : {"/a.exe", "/b.exe"}) {
            AppEntry entry;
            entry.name = target;
            entry.target = target;
            EXPECT_TRUE(batch.Item<int64_t>([&] { return apps.Add(entry); }).Ok());
        }
        // A store call that is a transaction of its own becomes a savepoint inside the batch.
        const int64_t first = db.Int("SELECT MIN(id) FROM apps;");
        EXPECT_TRUE(batch.Item<void>([&] { return apps.Move(first, 1, 0, true); }).Ok());
        EXPECT_EQ(db.Int("SELECT COUNT(*) FROM apps;"), 2) << "the batch sees its own writes";
    }
    EXPECT_EQ(db.Int("SELECT COUNT(*) FROM apps;"), 0);
    AppEntry later;
    later.name = "c";
    later.target = "/c.exe";
    EXPECT_TRUE(apps.Add(later).Ok()) << "no transaction is left open";
    EXPECT_EQ(RowsSeenOutside(db.Path(), "apps"), 1);
}
