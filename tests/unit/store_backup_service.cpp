// Backups, the backup list, export, validation and the staged restore, on a real data folder
// with a fixed clock.
#include <sqlite3.h>

#include <fstream>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "fake_platform/fake_file_sync.h"
#include "store/backup_service.h"
#include "store/chosen_file_check.h"
#include "store/database.h"
#include "store/migrations.h"
#include "store/note_repository.h"
#include "store/pending_restore.h"
#include "store_fixture.h"

namespace {

// Runs the backup service on real SQLite files in a data folder of the test's own, with the
// service's clock set by the fixture. Tests put recognizable values into the live database, copy
// it out as a backup or an export, and open the copies directly to see what they hold. A restore
// has two halves: scheduling checks a file and stages it, and applying swaps it in, which the
// tests do only while the live database is closed. Once the restored file has been opened the
// restore can be accepted; until then the replaced database can be put back.
void SetModified(const wxString& path, const wxDateTime& time) { wxFileName(path).SetTimes(nullptr, &time, nullptr); }

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const wxString& folder) {
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    // IsOpened() is asked first, so a folder that doesn't exist gives an empty list. The default
    // flags also report subfolders and hidden files, so leftovers of those kinds would show up in
    // the comparisons.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name)) names.push_back(name.utf8_string());
    // The order is by byte value, so capitals come first: AUTO-old.db stands before
    // auto-20230101.db.
    std::sort(names.begin(), names.end());
    return names;
}

class BackupService : public ::testing::Test {
protected:
    void SetUp() override {
        // SQLite creates a missing database file but not a missing folder, so this has to come
        // before OpenDatabase().
        ASSERT_TRUE(wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        OpenDatabase();
        // The date and time in the expected file names follow from this moment: auto-20240315.db
        // and manual-20240315-102030.db.
        SetClock(wxDateTime(15, wxDateTime::Mar, 2024, 10, 20, 30));
    }
    // The clock is set through a free function and outlives the fixture, so it is cleared here;
    // the next test in the process would otherwise inherit it.
    void TearDown() override { SetBackupClockForTesting({}); }

    void OpenDatabase() {
        std::string error;
        ASSERT_TRUE(db.Open(DatabasePath().utf8_string(), error)) << error;
    }
    void SetClock(const wxDateTime& now) {
        // The time is captured by value, because the stored function is called long after this
        // parameter is gone.
        SetBackupClockForTesting([now] { return now; });
    }
    void Put(const std::string& key, const std::string& value) {
        // Replacing lets a test write the same key again and still find a single row for it.
        std::string error;
        ASSERT_TRUE(db.Exec("INSERT OR REPLACE INTO settings(key, value) VALUES('" + key + "', '" + value + "');", error))
            << error;
    }
    wxString Backup(const wxString& name) { return wxFileName(BackupDirectory(), name).GetFullPath(); }
    wxString Data(const wxString& name) { return wxFileName(DataDirectory(), name).GetFullPath(); }
    // An exported copy of the database as it is now.
    wxString Export(const char* name) {
        const wxString path = app.Dir().File(name);
        wxString error;
        EXPECT_TRUE(ExportFullConfig(db, path, error)) << error;
        return path;
    }

    // Declared ahead of the database, so the database is destroyed first, while its folder is
    // still set up.
    ScopedAppDirectory app;
    Database db;
};

TEST_F(BackupService, AutomaticBackupOncePerDay) {
    Put("k", "first");
    wxString error;
    ASSERT_TRUE(CreateAutoBackup(db, error)) << error;
    EXPECT_EQ(FilesIn(BackupDirectory()), (std::vector<std::string>{"auto-20240315.db"}));
    EXPECT_EQ(RawText(Backup("auto-20240315.db").utf8_string(), "SELECT value FROM settings;"), "first");

    // Later the same day: nothing is copied again.
    Put("k", "second");
    SetClock(wxDateTime(15, wxDateTime::Mar, 2024, 23, 59, 59));
    ASSERT_TRUE(CreateAutoBackup(db, error)) << error;
    EXPECT_EQ(RawText(Backup("auto-20240315.db").utf8_string(), "SELECT value FROM settings;"), "first");

    // Only two seconds after the last call, but a new date: the calendar day decides, not a span
    // of 24 hours.
    SetClock(wxDateTime(16, wxDateTime::Mar, 2024, 0, 0, 1));
    ASSERT_TRUE(CreateAutoBackup(db, error)) << error;
    EXPECT_EQ(RawText(Backup("auto-20240316.db").utf8_string(), "SELECT value FROM settings;"), "second");
}

TEST_F(BackupService, AFailedBackupLeavesNothingThatCountsAsOne) {
    db.Close();
    wxString error;
    EXPECT_FALSE(CreateAutoBackup(db, error));
    EXPECT_EQ(error.utf8_string(), "自动备份失败：数据库未打开");
    EXPECT_FALSE(CreateBackup(db, "manual", error));
    EXPECT_EQ(error.utf8_string(), "创建备份失败：数据库未打开");
    // A file left here under the day's name would be taken for the day's backup, and the call
    // after reopening would skip the copy.
    EXPECT_TRUE(FilesIn(BackupDirectory()).empty());

    OpenDatabase();
    ASSERT_TRUE(CreateAutoBackup(db, error)) << error;
    EXPECT_EQ(FilesIn(BackupDirectory()), (std::vector<std::string>{"auto-20240315.db"}));
}

TEST_F(BackupService, BackupFolderThatCannotBeMade) {
    WriteText(BackupDirectory(), "a file where the folder should be");
    wxString error;
    EXPECT_FALSE(EnsureBackupDirectory(error));
    EXPECT_EQ(error, U("无法创建备份目录：") + BackupDirectory());
    EXPECT_FALSE(CreateBackup(db, "manual", error));
    // The folder's message is passed on as it is, without the prefix that a failed copy gets.
    EXPECT_EQ(error, U("无法创建备份目录：") + BackupDirectory());
}

TEST_F(BackupService, PruningKeepsTheSevenNewestAutomaticBackups) {
    wxString error;
    ASSERT_TRUE(EnsureBackupDirectory(error));
    // Names and times disagree on purpose: the times decide.
    const wxDateTime base(1, wxDateTime::Jan, 2024, 12, 0, 0);
    for (int i = 0; i < 9; ++i) {
        // i = 0 gives auto-20230901.db the oldest time and i = 8 gives auto-20230101.db the
        // newest, so names run against times. The backup made below carries the real clock's file
        // time and is the newest of ten; i = 3 to 8, months 06 down to 01, fill the other six
        // places and months 07 to 09 go.
        const wxString path = Backup(wxString::Format("auto-2023%02d01.db", 9 - i));
        std::string copyError;
        ASSERT_TRUE(db.BackupTo(path.utf8_string(), copyError)) << copyError;
        SetModified(path, base + wxTimeSpan::Days(i));
    }
    // Being the oldest files, these would be the first to go if they counted. They differ from
    // automatic backups in the prefix, the extension and the case of the prefix.
    for (const char* other : {"manual-20200101-000000.db", "auto-x.txt", "AUTO-old.db"}) {
        WriteText(Backup(other), "x");
        SetModified(Backup(other), base - wxTimeSpan::Days(400));
    }
    // Pruning has no call of its own in this test; it comes with making the automatic backup.
    ASSERT_TRUE(CreateAutoBackup(db, error)) << error;
    EXPECT_EQ(FilesIn(BackupDirectory()),
              (std::vector<std::string>{"AUTO-old.db", "auto-20230101.db", "auto-20230201.db", "auto-20230301.db",
                                        "auto-20230401.db", "auto-20230501.db", "auto-20230601.db", "auto-20240315.db",
                                        "auto-x.txt", "manual-20200101-000000.db"}));
}

TEST_F(BackupService, ManualBackupsAreNamedByTheSecond) {
    wxString error;
    wxString created;
    Put("k", "one");
    ASSERT_TRUE(CreateBackup(db, "manual", error, &created)) << error;
    EXPECT_EQ(created, Backup("manual-20240315-102030.db"));
    Put("k", "two");
    // The clock hasn't moved, so this backup gets the same name and replaces the first without an
    // error. The argument that receives the path may be left out.
    ASSERT_TRUE(CreateBackup(db, "manual", error)) << error;
    EXPECT_EQ(FilesIn(BackupDirectory()), (std::vector<std::string>{"manual-20240315-102030.db"}));
    EXPECT_EQ(RawText(created.utf8_string(), "SELECT value FROM settings;"), "two");
}

TEST_F(BackupService, ListShowsDatabaseFilesNewestFirst) {
    // The backup folder doesn't exist yet, which gives an empty list and not a failure.
    EXPECT_TRUE(ListBackups().empty());
    wxString error;
    ASSERT_TRUE(EnsureBackupDirectory(error));
    const wxDateTime noon(1, wxDateTime::Jun, 2024, 12, 0, 0);
    // More hours means newer. The two files at 5 tie and are listed by descending path, b before
    // a. The two at 9 would lead the list but are left out, since neither ends in exactly ".db";
    // the prefix makes no difference.
    const struct {
        const char* name;
        int hours;
    } files[] = {{"auto-20240601.db", 0}, {"b-same.db", 5}, {"a-same.db", 5}, {"AUTO-upper.db", 1},
                 {"auto-x.txt", 9},       {"upper.DB", 9}};
    for (const auto& f : files) {
        WriteText(Backup(f.name), "12345");
        SetModified(Backup(f.name), noon + wxTimeSpan::Hours(f.hours));
    }
    std::vector<std::string> listed;
    for (const BackupInfo& info : ListBackups()) {
        listed.push_back(wxFileName(info.path).GetFullName().utf8_string());
        EXPECT_EQ(info.size, 5u);
        EXPECT_TRUE(info.modified.IsValid());
        EXPECT_EQ(wxFileName(info.path).GetPath(), BackupDirectory());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"b-same.db", "a-same.db", "AUTO-upper.db", "auto-20240601.db"}));
}

#ifndef _WIN32
TEST_F(BackupService, EntriesWithoutATimeGoLast) {
    wxString error;
    ASSERT_TRUE(EnsureBackupDirectory(error));
    const wxDateTime noon(1, wxDateTime::Jun, 2024, 12, 0, 0);
    for (int i = 0; i < 12; ++i) {
        // 7 and 12 share no factor, so the twelve letters are all different but out of step with
        // the times: a, h, c, j and so on. An order by name can't pass for one by time.
        const wxString name = wxString::Format("%c-timed.db", 'a' + (i * 7) % 12);
        WriteText(Backup(name), "x");
        SetModified(Backup(name), noon + wxTimeSpan::Minutes(i));
        // Dangling links: listed, but neither time nor size can be read.
        ASSERT_EQ(symlink("/nonexistent/file", Backup(wxString::Format("%c-broken.db", 'a' + i)).utf8_string().c_str()),
                  0);
    }
    const std::vector<BackupInfo> listed = ListBackups();
    ASSERT_EQ(listed.size(), 24u);
    // Indexes 0 to 11 hold the timed files and 12 to 23 the broken links. With no time to go by,
    // the links are ordered by descending path, from l-broken.db to a-broken.db.
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(listed[i].modified.IsValid());
        EXPECT_FALSE(listed[12 + i].modified.IsValid());
        EXPECT_EQ(listed[12 + i].size, wxInvalidSize);
        // At i = 0 the first half has no predecessor, and that of the second half would be index
        // 11, a timed file.
        if (i == 0) continue;
        EXPECT_TRUE(listed[i - 1].modified.IsLaterThan(listed[i].modified));
        EXPECT_GT(listed[12 + i - 1].path, listed[12 + i].path);
    }
}
#endif

TEST_F(BackupService, ExportRefusesTheLiveDatabase) {
    wxString error;
    EXPECT_FALSE(ExportFullConfig(db, "", error));
    EXPECT_EQ(error.utf8_string(), "导出路径不能为空。");

    // Comparing paths as plain text would let several of these through. A name that differs only
    // in case is refused even on a file system where it would be another file, and the log and
    // index files belong to the database as much as the main file.
    std::vector<wxString> refused = {DatabasePath(), Data("LAUNCHER.DB"), DatabasePath() + "-wal",
                                     DatabasePath() + "-shm",
                                     DataDirectory() + wxFILE_SEP_PATH + ".." + wxFILE_SEP_PATH + "data" +
                                         wxFILE_SEP_PATH + "launcher.db"};
#ifndef _WIN32
    ASSERT_EQ(symlink(DatabasePath().utf8_string().c_str(), app.Dir().File("link.db").utf8_string().c_str()), 0);
    // A hard link has no target to resolve: it is a second name for the same file, so only the
    // identity of the file gives it away.
    ASSERT_EQ(link(DatabasePath().utf8_string().c_str(), app.Dir().File("hard.db").utf8_string().c_str()), 0);
    refused.push_back(app.Dir().File("link.db"));
    refused.push_back(app.Dir().File("hard.db"));
#endif
    Put("k", "kept");
    for (const wxString& path : refused) {
        EXPECT_FALSE(ExportFullConfig(db, path, error)) << path;
        EXPECT_EQ(error.utf8_string(), "不能覆盖当前正在使用的数据库。") << path;
    }
    // The live database is still the file that is written to.
    Put("k", "after");
    // Had an export replaced the file under the open connection, the last value would have gone
    // into the old file and be missing after the reopening.
    db.Close();
    OpenDatabase();
    EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT value FROM settings WHERE key = 'k';"), "after");
    EXPECT_EQ(db.IntegrityCheck().Value(), "ok");
}

TEST_F(BackupService, ExportReplacesAFileOnlyWhenTheCopySucceeded) {
    const wxString path = app.Dir().File("Zendrik-config-20240315.zdkconfig");
    WriteText(path, "older export");
    db.Close();
    wxString error;
    EXPECT_FALSE(ExportFullConfig(db, path, error));
    EXPECT_EQ(error.utf8_string(), "导出全部配置失败：数据库未打开");
    // The failed copy never touched the target, so the earlier export is still whole.
    EXPECT_EQ(ReadText(path), "older export");

    OpenDatabase();
    Put("k", "exported");
    ASSERT_TRUE(ExportFullConfig(db, path, error)) << error;
    EXPECT_EQ(RawText(path.utf8_string(), "SELECT value FROM settings;"), "exported");
    EXPECT_TRUE(ValidateConfigFile(path, error)) << error;
    // No temporary file is left beside it.
    EXPECT_EQ(FilesIn(app.Dir().Path()), (std::vector<std::string>{"Zendrik-config-20240315.zdkconfig", "data"}));

    // The service doesn't create missing folders for an export. SQLite's own text follows the
    // prefix.
    EXPECT_FALSE(ExportFullConfig(db, app.Dir().File("missing/x.zdkconfig"), error));
    EXPECT_EQ(error.utf8_string(), "导出全部配置失败：unable to open database file");
}

TEST_F(BackupService, ValidateConfigFile) {
    const wxString good = Export("good.zdkconfig");
    const std::string goodContent = ReadText(good);
    WriteText(app.Dir().File("text.txt"), std::string(2048, 't'));
    WriteText(app.Dir().File("empty.db"), "");
    // The table is created and dropped to make SQLite write the file. The result is a real
    // database with no tables and version 0, unlike empty.db, which has no content at all.
    RawExec(app.Dir().File("no-tables.db").utf8_string(), "CREATE TABLE x(a); DROP TABLE x;");
    RawExec(app.Dir().File("v10.db").utf8_string(), "PRAGMA user_version = 10;");
    // Starting from a full export leaves the dropped table as the only reason for a refusal.
    const wxString incomplete = Export("incomplete.db");
    RawExec(incomplete.utf8_string(), "DROP TABLE note_history;");
    const wxString trigger = Export("trigger.db");
    // The tables are all in place here. An additional trigger is enough for a refusal, and so is
    // the view below.
    RawExec(trigger.utf8_string(), "CREATE TRIGGER t AFTER INSERT ON apps BEGIN DELETE FROM notes; END;");
    const wxString view = Export("view.db");
    RawExec(view.utf8_string(), "CREATE VIEW v AS SELECT 1;");
    // Every table by name, but not the program's: migrating it would not give the program's schema.
    const wxString foreign = app.Dir().File("foreign.db");
    RawExec(foreign.utf8_string(), "CREATE TABLE apps(id); CREATE TABLE categories(id); CREATE TABLE notes(id);"
                         "CREATE TABLE note_history(id); CREATE TABLE automation_rules(id);"
                         "CREATE TABLE automation_rule_params(id); CREATE TABLE automation_run_history(id);"
                         "CREATE TABLE settings(id); PRAGMA user_version = 9;");

    const struct {
        wxString path;
        std::string error;  // empty: accepted
    } cases[] = {
        {good, ""},
        {foreign, "所选文件不是 Zendrik 的完整配置。"},
        {app.Dir().File("nothing.db"), "配置文件不存在：" + app.Dir().File("nothing.db").utf8_string()},
        {app.Dir().File("text.txt"), "无法校验配置文件：file is not a database"},
        {app.Dir().File("empty.db"), "配置文件为空：" + app.Dir().File("empty.db").utf8_string()},
        {app.Dir().File("no-tables.db"), "配置版本不受支持（版本 0，当前支持最高 9）。"},
        {app.Dir().File("v10.db"), "配置版本不受支持（版本 10，当前支持最高 9）。"},
        {incomplete, "所选文件不是 Zendrik 的完整配置。"},
        {trigger, "所选文件不是 Zendrik 的完整配置。"},
        {view, "所选文件不是 Zendrik 的完整配置。"},
    };
    for (const auto& c : cases) {
        // Starts empty, so the accepted file also shows that success writes no text.
        wxString error;
        const bool ok = ValidateConfigFile(c.path, error);
        EXPECT_EQ(ok, c.error.empty()) << c.path;
        EXPECT_EQ(error.utf8_string(), c.error) << c.path;
    }
    // Validation only reads, and its copy is gone afterwards.
    EXPECT_EQ(ReadText(good), goodContent);
    EXPECT_FALSE(wxFileExists(good + "-wal"));
    // The -shm and -wal files belong to the live database, which is still open.
    EXPECT_EQ(FilesIn(DataDirectory()), (std::vector<std::string>{"launcher.db", "launcher.db-shm", "launcher.db-wal"}));
}

TEST_F(BackupService, DamagedFilesAreNeitherImportedNorRestored) {
    const wxString damaged = Export("damaged.db");
    // Going by the messages below, rows are missing from an index while the file still opens, so
    // it takes an integrity check to find the damage.
    DamageIndex(damaged.utf8_string());
    wxString error;
    EXPECT_FALSE(ValidateConfigFile(damaged, error));
    EXPECT_EQ(error.utf8_string(), "配置文件损坏：\nrow 1 missing from index idx_filler\nrow 2 missing from index idx_filler");
    // The findings are the same as for the validation, but the first line speaks of a backup file
    // and not of a configuration file.
    EXPECT_FALSE(ScheduleRestore(damaged, error));
    EXPECT_EQ(error.utf8_string(), "备份文件损坏：\nrow 1 missing from index idx_filler\nrow 2 missing from index idx_filler");
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
}

TEST_F(BackupService, ScheduleRestoreRefusesOnlyFilesThatCouldNotStart) {
    WriteText(app.Dir().File("text.db"), std::string(2048, 't'));
    RawExec(app.Dir().File("v10.db").utf8_string(), "PRAGMA user_version = 10;");
    const struct {
        wxString path;
        std::string error;
    } refused[] = {
        {app.Dir().File("gone.db"), "备份文件不存在：" + app.Dir().File("gone.db").utf8_string()},
        {app.Dir().File("text.db"), "无法校验备份文件：file is not a database"},
        {app.Dir().File("v10.db"), "备份版本不受支持（版本 10，当前支持最高 9）。"},
    };
    for (const auto& c : refused) {
        wxString error;
        EXPECT_FALSE(ScheduleRestore(c.path, error)) << c.path;
        EXPECT_EQ(error.utf8_string(), c.error);
        EXPECT_FALSE(wxFileExists(PendingRestorePath()));
        // Whatever a restore refuses here an import refuses too. The reverse doesn't hold, as the
        // old database below shows.
        EXPECT_FALSE(ScheduleImport(c.path, error)) << c.path;
    }
    wxString error;
    EXPECT_FALSE(ScheduleImport(app.Dir().File("gone.db"), error));
    EXPECT_EQ(error.utf8_string(), "配置文件不存在：" + app.Dir().File("gone.db").utf8_string());

    // An old backup with fewer tables restores (and is migrated when opened).
    const wxString old = app.Dir().File("old.db");
    // The first migration script alone gives a database of version 1: within the supported range,
    // but without the full set of tables that an import asks for.
    RawExec(old.utf8_string(), std::string(MigrationScript(1)) +
                         "INSERT INTO apps(name, target) VALUES('Old', 'old.exe'); PRAGMA user_version = 1;");
    EXPECT_FALSE(ScheduleImport(old, error));
    EXPECT_EQ(error.utf8_string(), "所选文件不是 Zendrik 的完整配置。");
    ASSERT_TRUE(ScheduleRestore(old, error)) << error;
    db.Close();
    ASSERT_TRUE(ApplyPendingRestore(error)) << error;
    OpenDatabase();
    // "Old1" is the name followed by the category id 1, although the row was inserted without
    // naming a category.
    EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT name || category_id FROM apps;"), "Old1");
}

TEST_F(BackupService, StagedRestoreReplacesTheDatabaseOnce) {
    Put("k", "first");
    const wxString first = Export("first.zdkconfig");
    Put("k", "second");
    const wxString second = Export("second.zdkconfig");
    Put("k", "live");

    wxString error;
    ASSERT_TRUE(ScheduleImport(first, error)) << error;
    ASSERT_TRUE(ScheduleRestore(second, error)) << error;  // the later staging wins
    // Staging leaves the live database alone; the swap waits for ApplyPendingRestore().
    EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT value FROM settings;"), "live");

    // A leftover log of the old database must not be replayed into the restored one.
    db.Close();
    // Closing the last connection normally removes SQLite's own log and index, so stale ones are
    // planted by hand.
    WriteText(DatabasePath() + "-wal", "stale");
    WriteText(DatabasePath() + "-shm", "stale");
    ASSERT_TRUE(ApplyPendingRestore(error)) << error;
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
    EXPECT_FALSE(wxFileExists(DatabasePath() + "-wal"));
    EXPECT_FALSE(wxFileExists(DatabasePath() + "-shm"));
    OpenDatabase();
    Put("k2", "written after the restore");
    db.Close();
    // A second start finds nothing staged and keeps what was written since.
    ASSERT_TRUE(ApplyPendingRestore(error)) << error;
    OpenDatabase();
    EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT group_concat(value, ',') FROM (SELECT value FROM settings ORDER BY key);"),
              "second,written after the restore");
}

// A note saved up to its last version: the save after is refused, and an export of the database
// imports and a backup of it restores, with the note as it was saved.
TEST_F(BackupService, ANoteSavedToItsLastVersionIsExportedImportedAndRestored) {
    NoteRepository notes(db);
    const Result<Note> created = notes.Create("t", "first", "", false);
    ASSERT_TRUE(created.Ok()) << created.ErrorText();
    const int64_t id = created.Value().id;
    std::string sqlError;
    // One below the largest signed 32-bit integer: the next save reaches 2147483647, and the one
    // after that has no number left.
    ASSERT_TRUE(db.Exec("UPDATE notes SET version = 2147483646;", sqlError)) << sqlError;
    const Result<Note> last = notes.Update(id, "t", "last", "", false);
    ASSERT_TRUE(last.Ok()) << last.ErrorText();
    ASSERT_EQ(last.Value().version, 2147483647);
    EXPECT_EQ(notes.Update(id, "t", "past the last", "", false).ErrorText(), "记事的版本号已到上限，无法再保存。");

    // The first round brings the note back to "last", so the second starts from the same state.
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "a backup restored" : "an export imported");
        wxString error;
        wxString chosen;
        if (restore) {
            ASSERT_TRUE(CreateBackup(db, "manual", error, &chosen)) << error;
        } else {
            chosen = Export("last-version.zdkconfig");
        }
        // Changed after the copy was taken, so "last" can only come from the restored file.
        ASSERT_TRUE(db.Exec("UPDATE notes SET content = 'changed since';", sqlError)) << sqlError;
        EXPECT_TRUE(restore ? ScheduleRestore(chosen, error) : ScheduleImport(chosen, error)) << error;
        EXPECT_EQ(error.utf8_string(), "");
        db.Close();
        bool applied = false;
        ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
        EXPECT_TRUE(applied);
        OpenDatabase();
        // Called only after the restored file has opened. Accepting earlier would give up the way
        // back to the replaced database before it is known that the new one works.
        AcceptAppliedRestore();
        const Result<Note> restored = NoteRepository(db).Get(id);
        ASSERT_TRUE(restored.Ok()) << restored.ErrorText();
        EXPECT_EQ(restored.Value().version, 2147483647);
        EXPECT_EQ(restored.Value().content, "last");
    }
}

TEST_F(BackupService, ApplyFailuresKeepTheStagedFileAndTheDatabase) {
    Put("k", "staged");
    const wxString staged = Export("staged.zdkconfig");
    Put("k", "live");
    wxString error;
    ASSERT_TRUE(ScheduleImport(staged, error)) << error;
    db.Close();
    const wxString failed = U("无法应用待恢复的数据库备份：") + PendingRestorePath();
    const wxString kept = DatabasePath() + ".before-restore";

    // An index of the old log that cannot be removed, and a kept database that cannot make room
    // for the next: the database stays as it is.
    for (const wxString& inTheWay : {DatabasePath() + "-shm", kept}) {
        // A folder with something in it can't be deleted or replaced like a file, so the step that
        // needs this name fails.
        ASSERT_TRUE(wxMkdir(inTheWay));
        WriteText(inTheWay + "/inside", "x");
        // Starts as true, so the false expected below must have been written by the failing call.
        bool applied = true;
        EXPECT_FALSE(ApplyPendingRestore(error, &applied)) << inTheWay;
        EXPECT_FALSE(applied);
        EXPECT_EQ(error, failed);
        // The second round depends on this: it applies the same staged file without scheduling it
        // again.
        EXPECT_TRUE(wxFileExists(PendingRestorePath()));
        ASSERT_TRUE(wxFileName::Rmdir(inTheWay, wxPATH_RMDIR_RECURSIVE));
        EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT value FROM settings;"), "live");
    }

    // An emptied staged file is one that was applied already.
    WriteText(PendingRestorePath(), "");
    // SQLite opens a file of zero bytes as a new, empty database, so swapping this one in would
    // lose the live data. It is removed instead, and the call succeeds.
    EXPECT_TRUE(ApplyPendingRestore(error));
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
}

TEST_F(BackupService, TheReplacedDatabaseIsKeptWithItsLogAndCanComeBack) {
    Put("k", "restored");
    const wxString chosen = Export("chosen.zdkconfig");
    wxString error;
    ASSERT_TRUE(ScheduleRestore(chosen, error)) << error;
    // The former database ends with commits only in its log, as after a crash.
    Put("k", "former");
    // By default SQLite moves the log into the database when the last connection closes and
    // deletes it. With that switched off, "former" remains only in the -wal file.
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.Close();
    ASSERT_TRUE(wxFileExists(DatabasePath() + "-wal"));
    const wxString kept = DatabasePath() + ".before-restore";
    // There is room for one kept database, so this older one has to give way to the database
    // replaced now.
    WriteText(kept, "an older kept database");

    bool applied = false;
    // The replaced database and its log are moved aside as a pair. SQLite looks for a log under
    // the database's name plus -wal, so the kept file can still find its last commits. The index
    // isn't needed, as SQLite rebuilds it from the log.
    ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
    EXPECT_TRUE(applied);
    // The marker stays until the restored file has opened.
    EXPECT_EQ(FilesIn(DataDirectory()),
              (std::vector<std::string>{"launcher.db", "launcher.db.before-restore", "launcher.db.before-restore-wal",
                                        "launcher.db.restoring"}));
    EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT value FROM settings;"), "restored");

    // Putting it back brings the former data with what its log held.
    ASSERT_TRUE(RevertAppliedRestore(error)) << error;
    // "former" was written only to the log, so reading it here proves that the log came back with
    // its database.
    EXPECT_EQ(RawText(DatabasePath().utf8_string(), "SELECT value FROM settings;"), "former");
    EXPECT_FALSE(wxFileExists(kept));
    EXPECT_FALSE(wxFileExists(DatabasePath() + ".restoring"));
}

TEST_F(BackupService, CopiesAreFlushedBeforeTheRenameAndInterruptedOnesRemoved) {
    wxString error;
    ASSERT_TRUE(EnsureBackupDirectory(error));
    // What backups cut off by a killed process leave; a file that merely looks alike stays.
    for (const char* name : {"auto-20240314.db.tmp", "auto-20240314.db.tmp-journal", "manual-20240301-101010.db.tmp",
                             "notes.tmp"})
        WriteText(Backup(name), "left over");
    // The recorded flushes are cleared, so the list compared below holds just those of the next
    // backup.
    fake_platform::ResetFlushes();
    ASSERT_TRUE(CreateAutoBackup(db, error)) << error;
    // An automatic backup clears the leftovers of manual ones too, and the journal of a cut-off
    // copy. notes.tmp stays, as it has no ".db" before the ".tmp".
    EXPECT_EQ(FilesIn(BackupDirectory()), (std::vector<std::string>{"auto-20240315.db", "notes.tmp"}));
    // The file is flushed under its temporary name, so its content is on the disk before the final
    // name exists. The folder follows, because the rename is a change to the folder. In the other
    // order a power failure could leave a finished name on an unfinished copy.
    EXPECT_EQ(fake_platform::Flushes(),
              (std::vector<std::string>{"file:" + Backup("auto-20240315.db.tmp").utf8_string(),
                                        "folder:" + BackupDirectory().utf8_string()}));

    // A copy that can't be written to the disk counts as failed and leaves nothing.
    fake_platform::FailFileFlushes(true);
    EXPECT_FALSE(CreateBackup(db, "manual", error));
    fake_platform::ResetFlushes();
    EXPECT_EQ(error.utf8_string(), "创建备份失败：无法把副本写入磁盘");
    // The copy failed before it got its final name, and its temporary file is gone as well, so the
    // folder is the same as before.
    EXPECT_EQ(FilesIn(BackupDirectory()), (std::vector<std::string>{"auto-20240315.db", "notes.tmp"}));
}

}  // namespace
