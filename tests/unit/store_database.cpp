// The connection: opening, closed-state errors, integrity check, online copy, statements.
#include <sqlite3.h>

#include <fstream>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "store/database.h"
#include "store/migrations.h"
#include "store_fixture.h"

namespace {

// Runs the connection against files in temporary folders and compares results, error texts and
// file contents. Each test builds its own folder or database, so none depends on another having
// run first. Work goes through the Database object, and the outcome is read back through the same
// connection, through a raw read of the file, or from file sizes. Error messages are matched word
// for word, so a change of wording in the store breaks these tests too.
int DbConfig(sqlite3* db, int option) {
    int value = -1;
    // A new value of -1 leaves the option as it is and just reports it. Since value also starts at
    // -1, an option SQLite doesn't know can't pass for 0 or 1.
    sqlite3_db_config(db, option, -1, &value);
    return value;
}

uint64_t FileSize(const std::string& path) { return wxFileName::GetSize(wxString::FromUTF8(path)).GetValue(); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Database, OpenInMissingFolderFailsAndLeavesItClosed) {
    TempDir dir;
    Database db;
    std::string error;
    // SQLite creates a missing file but not a missing folder, which makes this a dependable way to
    // fail an open.
    EXPECT_FALSE(db.Open(dir.FileUtf8("missing/launcher.db"), error));
    EXPECT_EQ(error, "unable to open database file");
    EXPECT_EQ(db.Handle(), nullptr);
    EXPECT_EQ(db.Path(), "");

    // Every operation of a closed object says so.
    error.clear();
    // The text is cleared before these calls, so a message left by an earlier one can't satisfy
    // the check.
    EXPECT_FALSE(db.Exec("SELECT 1;", error));
    EXPECT_EQ(error, "数据库未打开");
    error.clear();
    EXPECT_FALSE(db.Migrate(error));
    EXPECT_EQ(error, "数据库未打开");
    error.clear();
    EXPECT_FALSE(db.BackupTo(dir.FileUtf8("copy.db"), error));
    EXPECT_EQ(error, "数据库未打开");
    EXPECT_EQ(db.IntegrityCheck().ErrorText(), "数据库未打开");
    EXPECT_EQ(db.Vacuum().ErrorText(), "数据库未打开");
    EXPECT_EQ(db.LastInsertRowId(), 0);
    error.clear();
    // A closed database hands out a null handle, and the statement must turn that into the same
    // message instead of passing it on to SQLite.
    Statement statement(db.Handle(), "SELECT 1;", error);
    EXPECT_EQ(statement.Handle(), nullptr);
    EXPECT_EQ(error, "数据库未打开");

    // And it can be opened again afterwards.
    EXPECT_TRUE(db.Open(dir.FileUtf8("launcher.db"), error)) << error;
}

TEST(Database, FreshFileIsConfiguredAndReopensWithoutMigrating) {
    TestDatabase t;
    EXPECT_EQ(t.Db().Path(), t.Path());
    EXPECT_EQ(t.Int("PRAGMA user_version;"), kSchemaVersion);
    // Foreign keys and the busy timeout belong to the connection, not to the file, so Open has to
    // set them every time; the WAL mode is stored in the file.
    EXPECT_EQ(t.Int("PRAGMA foreign_keys;"), 1);
    EXPECT_EQ(t.Text("PRAGMA journal_mode;"), "wal");
    EXPECT_EQ(t.Int("PRAGMA busy_timeout;"), 3000);
    EXPECT_EQ(DbConfig(t.Db().Handle(), SQLITE_DBCONFIG_DEFENSIVE), 1);
    EXPECT_EQ(DbConfig(t.Db().Handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA), 0);

    // A second run of any step would fail on its ALTERs, so a clean reopen means none ran.
    t.Db().Close();
    std::string error;
    EXPECT_TRUE(t.Db().Open(t.Path(), error)) << error;
    EXPECT_EQ(t.Int("PRAGMA user_version;"), kSchemaVersion);
}

TEST(Database, OpeningATextFileFailsWithSqlitesMessage) {
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(path) << "this is not a database, just some text that is long enough to be a header";
    Database db;
    std::string error;
    // SQLite reads the header on first use, not when it opens the file, so Open can fail here only
    // because it goes on to access the content.
    EXPECT_FALSE(db.Open(path, error));
    EXPECT_EQ(error, "file is not a database");
    EXPECT_EQ(db.Handle(), nullptr);
}

TEST(Database, IntegrityCheckReportsDamageAsText) {
    TestDatabase t;
    EXPECT_EQ(t.Db().IntegrityCheck().Value(), "ok");

    t.Db().Close();
    DamageIndex(t.Path());
    std::string error;
    // Damage in an index doesn't stop the file from opening; it takes the integrity check to find
    // it.
    ASSERT_TRUE(t.Db().Open(t.Path(), error)) << error;
    Result<std::string> check = t.Db().IntegrityCheck();
    // A damaged file is still a successful check: Ok says that the check ran, and Value holds its
    // findings, one per line with no line feed at the end.
    ASSERT_TRUE(check.Ok()) << check.ErrorText();
    EXPECT_EQ(check.Value(), "row 1 missing from index idx_filler\nrow 2 missing from index idx_filler");
}

TEST(Database, BackupToMakesAStandaloneCopyAndRefusesNonDatabases) {
    TestDatabase t;
    t.Exec("INSERT INTO settings(key, value) VALUES('k', 'v');");

    std::string error;
    const std::string copy = t.Dir().FileUtf8("copy.db");
    ASSERT_TRUE(t.Db().BackupTo(copy, error)) << error;
    EXPECT_EQ(RawText(copy, "SELECT value FROM settings WHERE key = 'k';"), "v");
    // The version travels with the copy, which can therefore be opened without migrating. The
    // literal has to follow kSchemaVersion when a step is added.
    EXPECT_EQ(RawText(copy, "PRAGMA user_version;"), "9");

    // A second copy replaces an existing database file.
    t.Exec("UPDATE settings SET value = 'w';");
    ASSERT_TRUE(t.Db().BackupTo(copy, error)) << error;
    EXPECT_EQ(RawText(copy, "SELECT value FROM settings WHERE key = 'k';"), "w");

    const std::string text = t.Dir().FileUtf8("notes.txt");
    const std::string content(4096, 'x');
    std::ofstream(text, std::ios::binary) << content;
    EXPECT_FALSE(t.Db().BackupTo(text, error));
    EXPECT_EQ(error, "file is not a database");
    // A refused target must keep its bytes, and the source connection must stay usable after the
    // failed copy.
    EXPECT_EQ(ReadFile(text), content);
    EXPECT_EQ(t.Text("SELECT value FROM settings;"), "w");
    EXPECT_EQ(t.Db().IntegrityCheck().Value(), "ok");
}

TEST(Database, StatementBindsAndReadsExactly) {
    TestDatabase t;
    t.Exec("CREATE TABLE probe(i INTEGER, t TEXT);");
    std::string error;
    {
        Statement insert(t.Db().Handle(), "INSERT INTO probe(i, t) VALUES(?, ?);", error);
        ASSERT_NE(insert.Handle(), nullptr) << error;
        insert.BindInt(1, -1);
        // The explicit length keeps the zero byte and the b after it; reading up to the first zero
        // would give just "a".
        insert.BindText(2, std::string("a\0b", 3));
        EXPECT_EQ(insert.Step(error), kStepDone);
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        insert.Reset();
        // Nine billion doesn't fit in 32 bits, so a narrowing anywhere on the way in or out would
        // show.
        insert.BindInt64(1, INT64_C(9000000000));
        // An empty text must be stored as text, not as NULL; typeof below tells them apart, while
        // ColumnText gives "" for both.
        insert.BindText(2, "");
        EXPECT_EQ(insert.Step(error), kStepDone);
    }
    EXPECT_EQ(t.Text("SELECT i FROM probe WHERE rowid = 1;"), "-1");
    EXPECT_EQ(t.Text("SELECT typeof(t) FROM probe WHERE rowid = 2;"), "text");

    Statement read(t.Db().Handle(), "SELECT i, t, NULL FROM probe ORDER BY rowid;", error);
    ASSERT_EQ(read.Step(error), kStepRow);
    EXPECT_EQ(read.ColumnInt(0), -1);
    EXPECT_EQ(read.ColumnText(1), std::string("a\0b", 3));
    EXPECT_EQ(read.ColumnText(2), "");
    ASSERT_EQ(read.Step(error), kStepRow);
    EXPECT_EQ(read.ColumnInt64(0), INT64_C(9000000000));
    EXPECT_EQ(read.Step(error), kStepDone);

    Statement broken(t.Db().Handle(), "SELECT x FROM nowhere;", error);
    EXPECT_EQ(broken.Handle(), nullptr);
    EXPECT_EQ(error, "no such table: nowhere");

    // This one compiles, since the constraint is checked when the row is written: the error comes
    // from Step, not from the constructor.
    Statement failing(t.Db().Handle(), "INSERT INTO settings(key, value) VALUES('k', NULL);", error);
    EXPECT_EQ(failing.Step(error), kStepFailed);
    EXPECT_EQ(error, "NOT NULL constraint failed: settings.value");
}

TEST(Database, RollbackWithErrorUndoesTheTransaction) {
    TestDatabase t;
    std::string error;
    ASSERT_TRUE(t.Db().Exec("BEGIN IMMEDIATE; INSERT INTO settings(key, value) VALUES('k', 'v');", error));
    Result<int64_t> failed = RollbackWithError<int64_t>(t.Db(), "boom");
    EXPECT_EQ(failed.ErrorText(), "boom");
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM settings;"), 0);
    // Without an open transaction the rollback's own failure is ignored.
    EXPECT_EQ(RollbackWithError(t.Db(), "again").ErrorText(), "again");
}

TEST(Database, VacuumCompactsInPlace) {
    TestDatabase t;
    t.Exec("INSERT INTO settings(key, value) VALUES('k', 'v');");
    EXPECT_TRUE(t.Db().Vacuum().Ok());
    EXPECT_EQ(t.Text("SELECT value FROM settings;"), "v");
}

// Commits leave their pages in the log for a checkpoint outside them: the database file takes no
// page while the log grows past the thousand pages at which SQLite's own habit copies it inside a
// commit. A commit that fills the log to the bound copies it itself, so that the log stays
// bounded when no idle time comes; and a checkpoint copies it all.
TEST(Database, CommitsLeaveTheCheckpointOutsideThemWithinTheBound) {
    TestDatabase t;
    t.Exec("CREATE TABLE big(body TEXT);");
    // Empties the log into the file first, so that the size taken next already includes the new
    // table.
    ASSERT_TRUE(t.Db().CheckpointWal());
    const std::string file = t.Path();
    const uint64_t before = FileSize(file);
    const std::string megabyte(1024 * 1024, 'x');
    const auto insert = [&] {
        std::string error;
        Statement statement(t.Db().Handle(), "INSERT INTO big(body) VALUES(?);", error);
        statement.BindText(1, megabyte);
        // A fatal assertion inside the lambda leaves the lambda, not the test.
        ASSERT_EQ(statement.Step(error), kStepDone) << error;
    };
    const int pageSize = static_cast<int>(t.Int("PRAGMA page_size;"));
    // With 4096-byte pages a body takes 256 pages, and two more allow for the table and header
    // pages: 258 per insert. Then 1000 / 258 + 2 gives 5 inserts, about 1290 pages, past SQLite's
    // thousand.
    const int pagesPerInsert = static_cast<int>(megabyte.size() / pageSize) + 2;
    const int beyondSqlitesHabit = 1000 / pagesPerInsert + 2;
    for (int i = 0; i < beyondSqlitesHabit; ++i) insert();
    EXPECT_EQ(FileSize(file), before);

    const uint64_t frame = static_cast<uint64_t>(pageSize) + 24;
    // A log is a 32-byte header followed by frames, each a page with a 24-byte header. The limit
    // allows one insert beyond the bound, because the commit that reaches it is written to the log
    // before it is copied.
    const uint64_t walLimit = 32 + (Database::kWalPagesBound + pagesPerInsert) * frame;
    for (int i = 0; i < Database::kWalPagesBound / pagesPerInsert + 2; ++i) {
        insert();
        EXPECT_LE(FileSize(file + "-wal"), walLimit) << "after insert " << i;
    }
    // Growth of the file without a call to CheckpointWal shows that a commit did the copying.
    EXPECT_GT(FileSize(file), before);

    insert();
    EXPECT_TRUE(t.Db().CheckpointWal());
    // page_count includes pages that are still in the log, so the sizes agree only once they have
    // all reached the file.
    EXPECT_EQ(static_cast<int64_t>(FileSize(file)), t.Int("PRAGMA page_count;") * pageSize);
}
