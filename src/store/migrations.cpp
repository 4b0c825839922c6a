/*
 * Keeps the schema's history as SQL text and hands it out one step at a time; nothing here touches
 * a database. A caller asks for the script of the step after the version it has, runs it whole,
 * and goes on until kSchemaVersion. The scripts build on each other, since later ones alter tables
 * that earlier ones create, so they have to run in ascending order. A change to the schema belongs
 * in a new step at the end: an edit to an old one never reaches a database already past it.
 */
#include "store/migrations.h"

// Creation times of apps and categories default to UTC (nothing reads them); every other time
// column defaults to local time. Creates are guarded so that an interrupted first start can run
// step 1 again; the ALTERs are not, so a step never runs twice silently.
namespace {

// The commas separate the steps, and the literals inside a step join into one script: a lost comma
// would merge two steps and leave the last entry null. Because user_version is set inside the
// transaction, a rollback takes it back together with the tables. A script that fails half-way can
// leave its transaction open for the caller to end. SQLite adds a NOT NULL column only with a
// non-null default, which also fills the existing rows: step 2 gives every older app category_id
// 1, the category it inserts. The NOCASE index on target makes "C:\A.exe" and "c:\a.exe" the same
// app.
const char* const kSteps[kSchemaVersion] = {
    // 1: apps and settings
    "CREATE TABLE IF NOT EXISTS apps ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, "
    "target TEXT NOT NULL, "
    "arguments TEXT NOT NULL DEFAULT '', "
    "working_dir TEXT NOT NULL DEFAULT '', "
    "hotkey_modifiers INTEGER NOT NULL DEFAULT 0, "
    "hotkey_key INTEGER NOT NULL DEFAULT 0, "
    "sort_order INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL DEFAULT (datetime('now')));"
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_apps_target ON apps(target COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY, "
    "value TEXT NOT NULL);",

    // 2: categories
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS categories ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, "
    "sort_order INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL DEFAULT (datetime('now')));"
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_categories_name ON categories(name COLLATE NOCASE);"
    "INSERT OR IGNORE INTO categories(id, name, sort_order) VALUES(1, '未分类', 0);"
    "ALTER TABLE apps ADD COLUMN category_id INTEGER NOT NULL DEFAULT 1;"
    "CREATE INDEX IF NOT EXISTS idx_apps_category ON apps(category_id, sort_order);"
    "PRAGMA user_version = 2;"
    "COMMIT;",

    // 3: notes and their versions
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS notes ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "title TEXT NOT NULL, "
    "content TEXT NOT NULL DEFAULT '', "
    "version INTEGER NOT NULL DEFAULT 1, "
    "created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), "
    "updated_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));"
    "CREATE TABLE IF NOT EXISTS note_history ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "note_id INTEGER NOT NULL REFERENCES notes(id) ON DELETE CASCADE, "
    "version INTEGER NOT NULL, "
    "title TEXT NOT NULL, "
    "content TEXT NOT NULL, "
    "saved_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), "
    "UNIQUE(note_id, version));"
    "CREATE INDEX IF NOT EXISTS idx_note_history_note ON note_history(note_id, version DESC);"
    "PRAGMA user_version = 3;"
    "COMMIT;",

    // 4: automation rules and their parameters
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS automation_rules ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, "
    "enabled INTEGER NOT NULL DEFAULT 1, "
    "trigger_type TEXT NOT NULL, "
    "action_type TEXT NOT NULL, "
    "sort_order INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), "
    "updated_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), "
    "last_run_at TEXT, "
    "last_status TEXT, "
    "last_error TEXT);"
    "CREATE INDEX IF NOT EXISTS idx_automation_rules_order ON automation_rules(sort_order, id);"
    "CREATE TABLE IF NOT EXISTS automation_rule_params ("
    "rule_id INTEGER NOT NULL REFERENCES automation_rules(id) ON DELETE CASCADE, "
    "scope TEXT NOT NULL CHECK(scope IN ('trigger', 'action')), "
    "key TEXT NOT NULL, "
    "value TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY(rule_id, scope, key));"
    "PRAGMA user_version = 4;"
    "COMMIT;",

    // 5: run history
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS automation_run_history ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "rule_id INTEGER NOT NULL REFERENCES automation_rules(id) ON DELETE CASCADE, "
    "rule_name TEXT NOT NULL, "
    "action_type TEXT NOT NULL, "
    "run_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), "
    "status TEXT NOT NULL, "
    "error TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX IF NOT EXISTS idx_automation_history_rule ON automation_run_history(rule_id, id DESC);"
    "PRAGMA user_version = 5;"
    "COMMIT;",

    // 6: notes trash, rule cooldown
    "BEGIN IMMEDIATE;"
    "ALTER TABLE notes ADD COLUMN deleted_at TEXT;"
    "CREATE INDEX IF NOT EXISTS idx_notes_deleted ON notes(deleted_at);"
    "ALTER TABLE automation_rules ADD COLUMN cooldown_seconds INTEGER NOT NULL DEFAULT 0;"
    "PRAGMA user_version = 6;"
    "COMMIT;",

    // 7: rule groups, launch statistics
    "BEGIN IMMEDIATE;"
    "ALTER TABLE automation_rules ADD COLUMN group_name TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE apps ADD COLUMN last_used_at TEXT;"
    "ALTER TABLE apps ADD COLUMN use_count INTEGER NOT NULL DEFAULT 0;"
    "PRAGMA user_version = 7;"
    "COMMIT;",

    // 8: elevated launch, rule retries, startup delay and conditions
    "BEGIN IMMEDIATE;"
    "ALTER TABLE apps ADD COLUMN run_as_admin INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE automation_rules ADD COLUMN retry_count INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE automation_rules ADD COLUMN retry_interval_seconds INTEGER NOT NULL DEFAULT 5;"
    "ALTER TABLE automation_rules ADD COLUMN startup_delay_seconds INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE automation_rules ADD COLUMN condition_weekdays INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE automation_rules ADD COLUMN condition_start_time TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE automation_rules ADD COLUMN condition_end_time TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE automation_rules ADD COLUMN condition_ac_power INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE automation_rules ADD COLUMN condition_network INTEGER NOT NULL DEFAULT 0;"
    "PRAGMA user_version = 8;"
    "COMMIT;",

    // 9: pinned apps, note tags and pins
    "BEGIN IMMEDIATE;"
    "ALTER TABLE apps ADD COLUMN pinned INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE notes ADD COLUMN tags TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE notes ADD COLUMN pinned INTEGER NOT NULL DEFAULT 0;"
    "PRAGMA user_version = 9;"
    "COMMIT;",
};

}  // namespace

// The text returned is a string literal that lives as long as the program, so the caller neither
// frees nor copies it. Steps 2 to 9 open their own transaction, and SQLite refuses a BEGIN inside
// another one: the caller must not have a transaction open when it runs them.
const char* MigrationScript(int step) {
    // Both ends are checked before the array is touched: step 0 would read index -1, and step 10
    // would read index 9, one past the last entry.
    if (step < 1 || step > kSchemaVersion) return nullptr;
    // Steps count from 1 and the array from 0, so step 2, the one for categories, is kSteps[1] and
    // step 9 is kSteps[8]. Raising kSchemaVersion without adding a script would return null here
    // for the new step.
    return kSteps[step - 1];
}
