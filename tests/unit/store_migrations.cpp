// The file format: every starting version migrates to exactly the same schema, failed steps
// stay rolled back, newer files are refused, and the constraints hold.
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "store/database.h"
#include "store/migrations.h"
#include "store_fixture.h"

namespace {

// name type notnull default pk, per column in table order.
const std::map<std::string, std::vector<std::string>> kColumns = {
    {"apps",
     {"id INTEGER 0 - 1", "name TEXT 1 - 0", "target TEXT 1 - 0", "arguments TEXT 1 '' 0", "working_dir TEXT 1 '' 0",
      "hotkey_modifiers INTEGER 1 0 0", "hotkey_key INTEGER 1 0 0", "sort_order INTEGER 1 0 0",
      "created_at TEXT 1 datetime('now') 0", "category_id INTEGER 1 1 0", "last_used_at TEXT 0 - 0",
      "use_count INTEGER 1 0 0", "run_as_admin INTEGER 1 0 0", "pinned INTEGER 1 0 0"}},
    {"settings", {"key TEXT 0 - 1", "value TEXT 1 - 0"}},
    {"categories",
     {"id INTEGER 0 - 1", "name TEXT 1 - 0", "sort_order INTEGER 1 0 0", "created_at TEXT 1 datetime('now') 0"}},
    {"notes",
     {"id INTEGER 0 - 1", "title TEXT 1 - 0", "content TEXT 1 '' 0", "version INTEGER 1 1 0",
      "created_at TEXT 1 datetime('now', 'localtime') 0", "updated_at TEXT 1 datetime('now', 'localtime') 0",
      "deleted_at TEXT 0 - 0", "tags TEXT 1 '' 0", "pinned INTEGER 1 0 0"}},
    {"note_history",
     {"id INTEGER 0 - 1", "note_id INTEGER 1 - 0", "version INTEGER 1 - 0", "title TEXT 1 - 0", "content TEXT 1 - 0",
      "saved_at TEXT 1 datetime('now', 'localtime') 0"}},
    {"automation_rules",
     {"id INTEGER 0 - 1", "name TEXT 1 - 0", "enabled INTEGER 1 1 0", "trigger_type TEXT 1 - 0",
      "action_type TEXT 1 - 0", "sort_order INTEGER 1 0 0", "created_at TEXT 1 datetime('now', 'localtime') 0",
      "updated_at TEXT 1 datetime('now', 'localtime') 0", "last_run_at TEXT 0 - 0", "last_status TEXT 0 - 0",
      "last_error TEXT 0 - 0", "cooldown_seconds INTEGER 1 0 0", "group_name TEXT 1 '' 0",
      "retry_count INTEGER 1 0 0", "retry_interval_seconds INTEGER 1 5 0", "startup_delay_seconds INTEGER 1 0 0",
      "condition_weekdays INTEGER 1 0 0", "condition_start_time TEXT 1 '' 0", "condition_end_time TEXT 1 '' 0",
      "condition_ac_power INTEGER 1 0 0", "condition_network INTEGER 1 0 0"}},
    {"automation_rule_params",
     {"rule_id INTEGER 1 - 1", "scope TEXT 1 - 2", "key TEXT 1 - 3", "value TEXT 1 '' 0"}},
    {"automation_run_history",
     {"id INTEGER 0 - 1", "rule_id INTEGER 1 - 0", "rule_name TEXT 1 - 0", "action_type TEXT 1 - 0",
      "run_at TEXT 1 datetime('now', 'localtime') 0", "status TEXT 1 - 0", "error TEXT 1 '' 0"}},
};

// The named indexes: unique flag, then key columns with their collation and direction.
const std::map<std::string, std::string> kIndexes = {
    {"idx_apps_target", "apps 1 target NOCASE asc"},
    {"idx_apps_category", "apps 0 category_id BINARY asc, sort_order BINARY asc"},
    {"idx_categories_name", "categories 1 name NOCASE asc"},
    {"idx_notes_deleted", "notes 0 deleted_at BINARY asc"},
    {"idx_note_history_note", "note_history 0 note_id BINARY asc, version BINARY desc"},
    {"idx_automation_rules_order", "automation_rules 0 sort_order BINARY asc, id BINARY asc"},
    {"idx_automation_history_rule", "automation_run_history 0 rule_id BINARY asc, id BINARY desc"},
};

// Every foreign key of the schema: table.column -> parent(column) on delete.
const std::vector<std::string> kForeignKeys = {
    "automation_rule_params.rule_id -> automation_rules(id) CASCADE",
    "automation_run_history.rule_id -> automation_rules(id) CASCADE",
    "note_history.note_id -> notes(id) CASCADE",
};

// Each row's columns joined by spaces, NULL as "-".
std::vector<std::string> Rows(sqlite3* db, const std::string& sql) {
    std::vector<std::string> joined;
    // The last argument stands in for NULL, so a column without a default reads as "-", while an
    // empty-string default reads as its SQL text, two quotes.
    for (const std::vector<std::string>& row : QueryRows(db, sql, "-")) {
        std::string text;
        // For example id, INTEGER, 0, NULL, 1 becomes "id INTEGER 0 - 1", the form used in
        // kColumns.
        for (const std::string& column : row) text += (text.empty() ? "" : " ") + column;
        joined.push_back(text);
    }
    return joined;
}

// Reads the schema back from SQLite's own catalogue and compares it with the three lists above. A
// migration that changes tables, named indexes or foreign keys must change those lists too. The
// checks are non-fatal, so one run reports all the differences.
void ExpectCurrentSchema(sqlite3* db) {
    // sqlite_sequence is SQLite's own table for AUTOINCREMENT. Sorting by name matches the key
    // order of the map, so the two lists can be compared directly.
    const std::vector<std::string> tables =
        Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'sqlite_sequence' ORDER BY name;");
    std::vector<std::string> expectedTables;
    for (const auto& [name, columns] : kColumns) expectedTables.push_back(name);
    EXPECT_EQ(tables, expectedTables);

    // Columns are compared in table order, so one added in another place fails even if its
    // definition is right. The last number is the position in the primary key: rule_id 1, scope 2
    // and key 3 in automation_rule_params.
    for (const auto& [table, columns] : kColumns)
        EXPECT_EQ(Rows(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('" + table + "');"),
                  columns)
            << table;

    std::map<std::string, std::string> indexes;
    // The name pattern leaves out the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
    // constraints, whose names start with sqlite_autoindex.
    for (const std::string& name :
         Rows(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%';")) {
        // The name has just come from the same catalogue, so there is a first row to take.
        std::string description = Rows(db, "SELECT tbl_name FROM sqlite_master WHERE name = '" + name + "';")[0];
        description += " " + Rows(db,
                                  "SELECT \"unique\" FROM pragma_index_list((SELECT tbl_name FROM sqlite_master "
                                  "WHERE name = '" + name + "')) WHERE name = '" + name + "';")[0];
        const std::vector<std::string> keys =
            Rows(db,
                 "SELECT name, coll, CASE desc WHEN 1 THEN 'desc' ELSE 'asc' END FROM pragma_index_xinfo('" + name +
                     "') WHERE key = 1 ORDER BY seqno;");
        for (size_t i = 0; i < keys.size(); ++i) description += (i ? ", " : " ") + keys[i];
        indexes[name] = description;
    }
    EXPECT_EQ(indexes, kIndexes);

    // Tables are visited in map order, so kForeignKeys must be sorted by table name for the
    // vectors to match.
    std::vector<std::string> foreignKeys;
    for (const auto& [table, columns] : kColumns)
        for (const std::string& fk :
             Rows(db, "SELECT '" + table + ".' || \"from\" || ' -> ' || \"table\" || '(' || \"to\" || ') ' || on_delete "
                      "FROM pragma_foreign_key_list('" + table + "');"))
            foreignKeys.push_back(fk);
    EXPECT_EQ(foreignKeys, kForeignKeys);
    // The schema has no triggers or views, so a migration that leaves a temporary one behind fails
    // here.
    EXPECT_TRUE(Rows(db, "SELECT name FROM sqlite_master WHERE type IN ('trigger', 'view');").empty());
}

// A file at the given version, built by running the steps as an older program would have.
void BuildVersion(const std::string& path, int version) {
    // The first script doesn't write its version, so it is added here. Later scripts run as they
    // are and have to set their own number. For version 0 neither line runs, so no file exists and
    // Open creates it.
    if (version >= 1) RawExec(path, std::string(MigrationScript(1)) + "PRAGMA user_version = 1;");
    for (int step = 2; step <= version; ++step) RawExec(path, MigrationScript(step));
}

}  // namespace

// Data written at each older version keeps its values and gets the defaults of later columns.
class MigrationsFromVersion : public ::testing::TestWithParam<int> {};

TEST_P(MigrationsFromVersion, ReachesTheCurrentSchemaAndKeepsData) {
    const int from = GetParam();
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    BuildVersion(path, from);
    // Rows go in only from the version at which their table exists: apps from 1, notes from 3 and
    // automation_rules from 4. Below that, the matching query further down expects an empty text.
    if (from >= 1) RawExec(path, "INSERT INTO apps(name, target) VALUES('Editor', 'C:\\\\editor.exe');");
    if (from >= 3) RawExec(path, "INSERT INTO notes(title) VALUES('Old note');");
    if (from >= 4)
        RawExec(path, "INSERT INTO automation_rules(name, trigger_type, action_type) VALUES('Rule', 'startup', 'x');");

    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path, error)) << error;
    // Read through a separate connection while db is still open, so the migration must have been
    // committed. The number has to follow kSchemaVersion.
    EXPECT_EQ(RawText(path, "PRAGMA user_version;"), "9");
    ExpectCurrentSchema(db.Handle());
    // Whatever the starting version, the default category has id 1, which is also the default of
    // apps.category_id.
    EXPECT_EQ(RawText(path, "SELECT id || ' ' || name || ' ' || sort_order FROM categories;"), "1 未分类 0");
    // Later columns get their defaults in the rows that were there (empty texts where none).
    EXPECT_EQ(RawText(path, "SELECT category_id || use_count || coalesce(last_used_at, '-') || run_as_admin || "
                            "pinned FROM apps;"),
              from >= 1 ? "10-00" : "");
    // NULL joined to anything gives NULL, hence the coalesce. A note from before these columns
    // reads "-" for deleted_at, nothing for tags, the bar, then 0 for pinned.
    EXPECT_EQ(RawText(path, "SELECT coalesce(deleted_at, '-') || tags || '|' || pinned FROM notes;"),
              from >= 3 ? "-|0" : "");
    // "0050" is cooldown 0, an empty group, retry count 0, retry interval 5, an empty start time
    // and network 0.
    EXPECT_EQ(RawText(path, "SELECT cooldown_seconds || group_name || retry_count || retry_interval_seconds || "
                            "condition_start_time || condition_network FROM automation_rules;"),
              from >= 4 ? "0050" : "");
}

// The end of Range is exclusive, so this runs versions 0 to 9: from no file at all to one with
// nothing left to migrate. A new step gets its own case without a change here.
INSTANTIATE_TEST_SUITE_P(Migrations, MigrationsFromVersion, ::testing::Range(0, kSchemaVersion + 1));

TEST(Migrations, VersionTwoKeepsARenamedDefaultCategory) {
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    BuildVersion(path, 2);
    // The update relies on version 2 having already made category 1. Later steps must neither
    // rename it nor insert the default again.
    RawExec(path, "UPDATE categories SET name = 'Work' WHERE id = 1;");
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path, error)) << error;
    EXPECT_EQ(RawText(path, "SELECT name FROM categories WHERE id = 1;"), "Work");
}

TEST(Migrations, VersionZeroWithAnAppsTableFromAnInterruptedStart) {
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    // The table exists but the version is still 0, so Open runs the first step again, and that
    // step has to accept an apps table that is already there.
    RawExec(path, MigrationScript(1));  // the version was never written
    RawExec(path, "INSERT INTO apps(name, target) VALUES('A', 'a');");
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path, error)) << error;
    // "A1" is the kept name followed by category_id 1, the default given to the old row by a later
    // step.
    EXPECT_EQ(RawText(path, "SELECT name || category_id FROM apps;"), "A1");
}

TEST(Migrations, AFailedStepStaysRolledBackAfterTheCommittedOnes) {
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    BuildVersion(path, 5);
    // Step 8 adds this same column. With it already there, steps 6 and 7 go through and step 8
    // fails, without any change to the scripts.
    RawExec(path, "ALTER TABLE automation_rules ADD COLUMN retry_count INTEGER NOT NULL DEFAULT 0;");

    Database db;
    std::string error;
    EXPECT_FALSE(db.Open(path, error));
    EXPECT_EQ(error, "duplicate column name: retry_count");
    // A failed migration closes the connection, so callers never get a handle to a half-migrated
    // file.
    EXPECT_EQ(db.Handle(), nullptr);
    // The committed steps keep their version, so the next start resumes at step 8 instead of
    // repeating 6 and 7.
    EXPECT_EQ(RawText(path, "PRAGMA user_version;"), "7");
    // Steps 6 and 7 are in; nothing of step 8 is.
    EXPECT_EQ(RawText(path, "SELECT COUNT(*) FROM pragma_table_info('automation_rules') WHERE name IN "
                            "('cooldown_seconds', 'group_name');"),
              "2");
    EXPECT_EQ(RawText(path, "SELECT COUNT(*) FROM pragma_table_info('apps') WHERE name = 'use_count';"), "1");
    // run_as_admin and retry_interval_seconds are step 8 columns on two different tables. Looking
    // for both shows that the rollback covers the whole step and not just the failing ALTER.
    EXPECT_EQ(RawText(path, "SELECT COUNT(*) FROM pragma_table_info('apps') WHERE name = 'run_as_admin';"), "0");
    EXPECT_EQ(RawText(path, "SELECT COUNT(*) FROM pragma_table_info('automation_rules') WHERE name = "
                            "'retry_interval_seconds';"),
              "0");
}

TEST(Migrations, NewerVersionsAreRefusedUntouched) {
    // 10 is the first version beyond the supported 9, and 12 shows that the refusal isn't limited
    // to the next one. Once version 10 exists, these numbers have to move up.
    for (const int version : {10, 12}) {
        TempDir dir;
        const std::string path = dir.FileUtf8("launcher.db");
        RawExec(path, "PRAGMA user_version = " + std::to_string(version) + ";");
        Database db;
        std::string error;
        EXPECT_FALSE(db.Open(path, error));
        EXPECT_EQ(error, "数据库版本高于当前程序支持的版本，请升级程序。");
        EXPECT_EQ(RawText(path, "PRAGMA user_version;"), std::to_string(version));
        // An empty catalogue proves that the version is checked before any step creates a table.
        EXPECT_EQ(RawText(path, "SELECT COUNT(*) FROM sqlite_master;"), "0");
    }
}

TEST(Migrations, ConstraintsAndCascades) {
    struct Case {
        const char* sql;
        const char* error;  // nullptr: succeeds
    };
    // The cases run in order on one database, so a row that goes in stays for those after it. The
    // first must fail because NOCASE treats C:\APP.EXE and the seeded c:\app.exe as equal; É and é
    // stay different, so the next one succeeds.
    const Case cases[] = {
        {"INSERT INTO apps(name, target) VALUES('b', 'C:\\APP.EXE');", "UNIQUE constraint failed: apps.target"},
        // Only ASCII letters fold.
        {"INSERT INTO apps(name, target) VALUES('c', 'C:\\É.exe');", nullptr},
        {"INSERT INTO categories(name) VALUES('WORK');", "UNIQUE constraint failed: categories.name"},
        {"INSERT INTO automation_rule_params(rule_id, scope, key) VALUES(1, 'other', 'k');",
         "CHECK constraint failed: scope IN ('trigger', 'action')"},
        {"INSERT INTO automation_rule_params(rule_id, scope, key) VALUES(99, 'action', 'k');",
         "FOREIGN KEY constraint failed"},
        {"INSERT INTO note_history(note_id, version, title, content) VALUES(1, 1, 't', 'c');",
         "UNIQUE constraint failed: note_history.note_id, note_history.version"},
        // No foreign key from apps to categories.
        {"INSERT INTO apps(name, target, category_id) VALUES('d', 'd', 42);", nullptr},
    };
    TestDatabase t;
    // The fresh tables number their rows from 1, which is why rule 1 and note 1 can be named
    // directly. The category added here gets id 2, after the default one.
    t.Exec("INSERT INTO apps(name, target) VALUES('a', 'c:\\app.exe');"
           "INSERT INTO apps(name, target) VALUES('e', 'C:\\é.exe');"
           "INSERT INTO categories(name) VALUES('work');"
           "INSERT INTO automation_rules(name, trigger_type, action_type) VALUES('r', 't', 'a');"
           "INSERT INTO automation_rule_params(rule_id, scope, key) VALUES(1, 'trigger', 'k');"
           "INSERT INTO automation_run_history(rule_id, rule_name, action_type, status) VALUES(1, 'r', 'a', 's');"
           "INSERT INTO notes(title) VALUES('n');"
           "INSERT INTO note_history(note_id, version, title, content) VALUES(1, 1, 't', 'c');");
    for (const Case& c : cases) {
        // A new string per case, so a message from an earlier failure can't match. An insert that
        // wrongly succeeds leaves it empty and fails the comparison.
        std::string error;
        const bool ok = t.Db().Exec(c.sql, error);
        if (c.error)
            EXPECT_EQ(error, c.error) << c.sql;
        else
            EXPECT_TRUE(ok) << c.sql << ": " << error;
    }

    // The three child tables hold one row each at this point, since the rejected inserts added
    // nothing. Deleting the parents must empty them, which needs foreign keys switched on for this
    // connection.
    t.Exec("DELETE FROM automation_rules WHERE id = 1; DELETE FROM notes WHERE id = 1;");
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_rule_params;"), 0);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM automation_run_history;"), 0);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM note_history;"), 0);
}

TEST(Migrations, CreationTimesOfAppsAndCategoriesAreUtcTheRestLocal) {
    // In this notation the sign is reversed: -8 means eight hours ahead of UTC. The zone is
    // declared before the database so that it is in force for every stamp and outlives the
    // connection.
    ScopedTimeZone zone("CST-8");  // eight hours from UTC, so the two kinds can't be confused
    TestDatabase t;
    // If the zone had not taken effect, both clocks would agree and the checks below would prove
    // nothing, so the test stops here.
    ASSERT_NE(t.Text("SELECT datetime('now');"), t.Text("SELECT datetime('now', 'localtime');"));
    // Each stamp must lie between the clock read before and after the rows went in (a slow
    // machine can't push it outside); the eight hours apart tell UTC from local.
    const auto now = [&](const char* modifier) {
        // The modifier is pasted in after 'now'. With localtime the local clock time is counted as
        // if it were UTC, so the result is 28800 seconds above the plain one.
        return t.Int(std::string("SELECT strftime('%s', datetime('now'") + modifier + "));");
    };
    const int64_t utcBefore = now(""), localBefore = now(", 'localtime'");
    // None of these inserts names a time column, so the stamps come from the column defaults. The
    // child rows use id 1, the first note and rule of a fresh database.
    t.Exec("INSERT INTO apps(name, target) VALUES('a', 'a');"
           "INSERT INTO categories(name) VALUES('c');"
           "INSERT INTO notes(title) VALUES('n');"
           "INSERT INTO note_history(note_id, version, title, content) VALUES(1, 1, 't', 'c');"
           "INSERT INTO automation_rules(name, trigger_type, action_type) VALUES('r', 't', 'a');"
           "INSERT INTO automation_run_history(rule_id, rule_name, action_type, status) VALUES(1, 'r', 'a', 's');");
    const int64_t utcAfter = now(""), localAfter = now(", 'localtime'");
    // The newest row: categories also holds the default one, stamped when the database was made.
    const auto stamp = [&](const std::string& column, const std::string& table) {
        return t.Int("SELECT strftime('%s', " + column + ") FROM " + table + " ORDER BY rowid DESC LIMIT 1;");
    };
    // A local stamp here would lie 28800 seconds past utcAfter and fail the second check. The
    // bounds are inclusive because stamps hold whole seconds, and the insert may share its second
    // with either reading.
    for (const char* table : {"apps", "categories"}) {
        EXPECT_LE(utcBefore, stamp("created_at", table)) << table;
        EXPECT_LE(stamp("created_at", table), utcAfter) << table;
    }
    // Columns such as last_run_at and deleted_at are absent because they have no default and stay
    // NULL on insert.
    const std::vector<std::pair<const char*, const char*>> local = {
        {"created_at", "notes"},         {"updated_at", "notes"},          {"saved_at", "note_history"},
        {"created_at", "automation_rules"}, {"updated_at", "automation_rules"}, {"run_at", "automation_run_history"}};
    for (const auto& [column, table] : local) {
        // A UTC stamp in one of these columns would lie 28800 seconds before localBefore and fail
        // this check.
        EXPECT_LE(localBefore, stamp(column, table)) << table << "." << column;
        EXPECT_LE(stamp(column, table), localAfter) << table << "." << column;
    }
}
