// Files a user may offer to restore or to import, from good backups to hostile ones, each staged
// (or refused) while the program runs and followed by a real next start: afterwards the data is
// exactly the former data or exactly the chosen file's.
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "app/startup.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "store/backup_service.h"
#include "store/category.h"
#include "store/chosen_file_check.h"
#include "store/migrations.h"
#include "store/pending_restore.h"
#include "store_fixture.h"
#include "unreadable_marker.h"

namespace {

// Every row of every table, as text. The default category's stamps are left out: a migration
// that creates it stamps the time it runs, and the two opens compared here can fall in different
// seconds.
std::string Dump(sqlite3* db) {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    std::string dump;
    for (const auto& table : QueryRows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")) {
        for (const auto& row : QueryRows(db, "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid;", "<null>")) {
            std::string line = table[0];
            for (const std::string& column : row) line += "|" + column;
            if (table[0] == "categories" && !row.empty() && row[0] == std::to_string(kDefaultCategoryId))
                line = std::regex_replace(line, stamp, "<stamp>");
            dump += line + "\n";
        }
    }
    return dump;
}

// The data of a file as the program sees it once opened (read through SQLite with its "-wal",
// copied aside and migrated there, so the file itself is not touched).
std::string DataAsOpened(const wxString& path, const TempDir& scratch) {
    const std::string copy = scratch.FileUtf8("as-opened.db");
    sqlite3* source = nullptr;
    sqlite3* destination = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.utf8_string().c_str(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_open(copy.c_str(), &destination), SQLITE_OK);
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
    sqlite3_backup_finish(backup);
    sqlite3_close(destination);
    sqlite3_close(source);
    Database db;
    std::string error;
    EXPECT_TRUE(db.Open(copy, error)) << error;
    return Dump(db.Handle());
}

// What a live database holds when the chosen files are made from it, and what it holds after.
constexpr const char* kChosenData =
    "INSERT INTO settings(key, value) VALUES('who', 'chosen');"
    "INSERT INTO apps(name, target) VALUES('Chosen', 'chosen.exe');"
    "INSERT INTO notes(title, content) VALUES('n', 'chosen note');";
constexpr const char* kFormerData =
    "UPDATE settings SET value = 'former' WHERE key = 'who';"
    "INSERT INTO apps(name, target) VALUES('Former', 'former.exe');"
    "INSERT INTO notes(title, content) VALUES('n', 'former note');";

// A file with the program's schema at the given version (9 by default) and the chosen data, then
// the given statements.
wxString OwnSchemaFile(const TempDir& dir, const char* name, const std::string& then, int version = kSchemaVersion) {
    std::string script;
    for (int step = 1; step <= version; ++step) script += MigrationScript(step);
    const wxString path = dir.File(name);
    RawExec(path.utf8_string(), script + kChosenData + then);
    return path;
}

// Gives the apps table a column CHECK of the given expression, around SQLite's own checks.
std::string AppsCheck(const std::string& expression) {
    return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'sort_order INTEGER NOT NULL "
           "DEFAULT 0,', 'sort_order INTEGER NOT NULL DEFAULT 0 CHECK(" +
           expression + "),') WHERE name = 'apps';";
}

struct Made {
    wxString path;
    bool live = false;  // a name of the live database: its bytes change with the program's writes
};

struct Case {
    const char* what;
    std::function<Made(Database& live, const TempDir& dir)> make;
    // "" when the file is staged and restored; "%P" stands for the chosen path.
    std::string restoreError;
    std::string importError;
    const char* mustContain = nullptr;  // a text the chosen file's data holds
};

std::string Filled(std::string text, const wxString& path) {
    const size_t at = text.find("%P");
    if (at != std::string::npos) text.replace(at, 2, path.utf8_string());
    return text;
}

std::vector<Case> Cases() {
    const std::string notOurBackup = "所选文件不是 Zendrik 的有效备份。";
    const std::string notAConfiguration = "所选文件不是 Zendrik 的完整配置。";
    const std::string liveRestore = "所选文件是当前正在使用的数据库，不能用来恢复。";
    const std::string liveImport = "所选文件是当前正在使用的数据库，不能导入。";
    const std::string indexLines = "row 1 missing from index idx_filler\nrow 2 missing from index idx_filler";
    std::string tenOfFifteen;
    for (int i = 0; i < 10; ++i) tenOfFifteen += "CHECK constraint failed in apps\n";
    tenOfFifteen += "……（另有 5 行）";
    const auto own = [](const char* name, std::string then) {
        return [name, then](Database&, const TempDir& dir) { return Made{OwnSchemaFile(dir, name, then)}; };
    };
    const auto raw = [](const char* name, std::string sql) {
        return [name, sql](Database&, const TempDir& dir) {
            RawExec(dir.FileUtf8(name), sql);
            return Made{dir.File(name)};
        };
    };
    const auto live = [](const char* suffix) {
        return [suffix](Database&, const TempDir&) { return Made{DatabasePath() + suffix, true}; };
    };
    std::vector<Case> cases = {
        {"a backup",
         [](Database& db, const TempDir&) {
             wxString path;
             wxString error;
             EXPECT_TRUE(CreateBackup(db, "manual", error, &path)) << error;
             return Made{path};
         },
         "", ""},
        {"an export",
         [](Database& db, const TempDir& dir) {
             wxString error;
             EXPECT_TRUE(ExportFullConfig(db, dir.File("export.zdkconfig"), error)) << error;
             return Made{dir.File("export.zdkconfig")};
         },
         "", ""},
        {"a backup of version 1",
         raw("v1.db", std::string(MigrationScript(1)) +
                          "INSERT INTO apps(name, target) VALUES('Old', 'old.exe');"
                          "INSERT INTO settings VALUES('who', 'version 1'); PRAGMA user_version = 1;"),
         "", notAConfiguration, "version 1"},
        {"a configuration of version 5",
         [](Database&, const TempDir& dir) {
             return Made{OwnSchemaFile(dir, "v5.db", "UPDATE settings SET value = 'version 5';", 5)};
         },
         "", "", "version 5"},
        {"a WAL-mode copy with commits only in its -wal",
         [](Database& db, const TempDir& dir) {
             const wxString path = dir.File("wal.db");
             wxString error;
             EXPECT_TRUE(ExportFullConfig(db, path, error)) << error;
             sqlite3* c = nullptr;
             sqlite3_open(path.utf8_string().c_str(), &c);
             sqlite3_exec(c, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
             sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_exec(c, "INSERT INTO settings VALUES('wal', 'only in the log');", nullptr, nullptr, nullptr);
             sqlite3_close(c);
             EXPECT_GT(wxFileName::GetSize(path + "-wal"), 0u);
             return Made{path};
         },
         "", "", "only in the log"},
        {"the program's schema labelled version 0", own("v0.db", "PRAGMA user_version = 0;"),
         "备份版本不受支持（版本 0，当前支持最高 9）。", "配置版本不受支持（版本 0，当前支持最高 9）。"},
        {"the program's schema labelled version -1", own("v-1.db", "PRAGMA user_version = -1;"),
         "备份版本不受支持（版本 -1，当前支持最高 9）。", "配置版本不受支持（版本 -1，当前支持最高 9）。"},
        {"the program's schema labelled version 8", own("v8.db", "PRAGMA user_version = 8;"),
         "备份文件无法升级到当前版本：duplicate column name: pinned",
         "配置文件无法升级到当前版本：duplicate column name: pinned"},
        {"the program's schema labelled version 10", own("v10.db", "PRAGMA user_version = 10;"),
         "备份版本不受支持（版本 10，当前支持最高 9）。", "配置版本不受支持（版本 10，当前支持最高 9）。"},
        {"a foreign table named apps, version 0",
         raw("foreign0.db", "CREATE TABLE apps(x TEXT); INSERT INTO apps VALUES('x');"),
         "备份版本不受支持（版本 0，当前支持最高 9）。", "配置版本不受支持（版本 0，当前支持最高 9）。"},
        {"a foreign table named apps, version 1",
         raw("foreign1.db", "CREATE TABLE apps(x TEXT); INSERT INTO apps VALUES('x'); PRAGMA user_version = 1;"),
         "备份文件无法升级到当前版本：no such column: sort_order", notAConfiguration},
        {"none of the program's tables", raw("other.db", "CREATE TABLE other(x); PRAGMA user_version = 9;"),
         notOurBackup, notAConfiguration},
        {"a trigger that deletes every note when an app is added",
         own("trigger.db", "CREATE TRIGGER wipe AFTER INSERT ON apps BEGIN DELETE FROM notes; END;"), notOurBackup,
         notAConfiguration},
        {"a view", own("view.db", "CREATE VIEW v AS SELECT * FROM apps;"), notOurBackup, notAConfiguration},
        {"a CHECK that refuses every insert", own("check.db", "DELETE FROM apps;" + AppsCheck("0")), notOurBackup,
         notAConfiguration},
        {"a CHECK that calls an unknown function", own("check-fn.db", "DELETE FROM apps;" + AppsCheck("nosuch(1)")),
         "无法校验备份文件：unknown function: nosuch()", "无法校验配置文件：unknown function: nosuch()"},
        {"a CHECK that fifteen rows break",
         own("check-rows.db",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 14) "
             "INSERT INTO apps(name, target) SELECT 'x', 'x' || i FROM n;" +
                 AppsCheck("0")),
         "备份文件损坏：\n" + tenOfFifteen, "配置文件损坏：\n" + tenOfFifteen},
        {"a damaged index",
         [](Database&, const TempDir& dir) {
             const wxString path = OwnSchemaFile(dir, "damaged.db", "");
             DamageIndex(path.utf8_string());
             return Made{path};
         },
         "备份文件损坏：\n" + indexLines, "配置文件损坏：\n" + indexLines},
        {"a cut-off backup",
         [](Database& db, const TempDir& dir) {
             const wxString path = dir.File("cut.db");
             wxString error;
             EXPECT_TRUE(ExportFullConfig(db, path, error)) << error;
             const std::string bytes = ReadText(path);
             WriteText(path, bytes.substr(0, bytes.size() / 2));
             return Made{path};
         },
         "无法校验备份文件：database disk image is malformed", "无法校验配置文件：database disk image is malformed"},
        {"a text file",
         [](Database&, const TempDir& dir) {
             WriteText(dir.File("text.db"), std::string(2048, 't'));
             return Made{dir.File("text.db")};
         },
         "无法校验备份文件：file is not a database", "无法校验配置文件：file is not a database"},
        {"an empty file",
         [](Database&, const TempDir& dir) {
             WriteText(dir.File("empty.db"), "");
             return Made{dir.File("empty.db")};
         },
         "备份文件为空：%P", "配置文件为空：%P"},
        {"a folder named x.db",
         [](Database&, const TempDir& dir) {
             wxMkdir(dir.File("x.db"));
             return Made{dir.File("x.db")};
         },
         "所选的是文件夹，不是备份文件：%P", "所选的是文件夹，不是配置文件：%P"},
        {"a missing file", [](Database&, const TempDir& dir) { return Made{dir.File("gone.db")}; },
         "备份文件不存在：%P", "配置文件不存在：%P"},
        {"the live database", live(""), liveRestore, liveImport},
        {"the live database's -wal", live("-wal"), liveRestore, liveImport},
        {"the live database's -shm", live("-shm"), liveRestore, liveImport},
        {"the live database through ..",
         [](Database&, const TempDir&) {
             return Made{
                 DataDirectory() + wxFILE_SEP_PATH + ".." + wxFILE_SEP_PATH + "data" + wxFILE_SEP_PATH + "launcher.db",
                 true};
         },
         liveRestore, liveImport},
#ifndef _WIN32
        {"a symbolic link to the live database",
         [](Database&, const TempDir& dir) {
             EXPECT_EQ(symlink(DatabasePath().utf8_string().c_str(), dir.FileUtf8("link.db").c_str()), 0);
             return Made{dir.File("link.db"), true};
         },
         liveRestore, liveImport},
        {"a hard link to the live database's -wal",
         [](Database&, const TempDir& dir) {
             EXPECT_EQ(link((DatabasePath() + "-wal").utf8_string().c_str(), dir.FileUtf8("hard-wal").c_str()), 0);
             return Made{dir.File("hard-wal"), true};
         },
         liveRestore, liveImport},
        {"a named pipe",
         [](Database&, const TempDir& dir) {
             EXPECT_EQ(mkfifo(dir.FileUtf8("pipe.db").c_str(), 0600), 0);
             return Made{dir.File("pipe.db")};
         },
         "所选的不是普通文件，不能作为备份文件：%P", "所选的不是普通文件，不能作为配置文件：%P"},
#endif
    };
    return cases;
}

class RestoreAndImport : public ::testing::Test {
protected:
    RestoreAndImport() {
        hooks.messageBox = [this](const wxString& text, const wxString&, long) { boxes.push_back(text); };
#ifdef __WINDOWS__
        hooks.instanceName = wxString::Format("Zendrik-test-%lu", wxGetProcessId());
#endif
    }

    // A start in a fresh data folder; the database then holds the data the chosen files are made of.
    void FirstStart(AppServices& first) {
        boxes.clear();
        ASSERT_TRUE(PrepareServices(false, hooks, first));
        std::string error;
        ASSERT_TRUE(first.database->Exec(kChosenData, error)) << error;
    }

    // The database as it is after a start that follows a restore or import of the file.
    void Run(const Case& c, bool restore) {
        SCOPED_TRACE(std::string(restore ? "restore " : "import ") + c.what);
        ScopedAppDirectory app;
        TempDir scratch;
        AppServices first;
        ASSERT_NO_FATAL_FAILURE(FirstStart(first));
        std::string error;
        const Made made = c.make(*first.database, app.Dir());
        ASSERT_TRUE(first.database->Exec(kFormerData, error)) << error;

        const std::string expectedError = Filled(restore ? c.restoreError : c.importError, made.path);
        const bool staged = expectedError.empty();
        const std::string chosen = staged ? DataAsOpened(made.path, scratch) : "";
        if (staged && c.mustContain) {
            EXPECT_NE(chosen.find(c.mustContain), std::string::npos) << chosen;
        }
        const bool regular = wxFileExists(made.path) && !made.live;
        const std::string bytes = regular ? ReadText(made.path) : "";
        const std::string former = Dump(first.database->Handle());

        wxString message;
        EXPECT_EQ(restore ? ScheduleRestore(made.path, message) : ScheduleImport(made.path, message), staged);
        EXPECT_EQ(message.utf8_string(), expectedError);
        EXPECT_EQ(wxFileExists(PendingRestorePath()), staged);
        EXPECT_FALSE(wxFileName::Exists(PendingRestorePath() + ".tmp"));
        if (regular) {
            EXPECT_EQ(ReadText(made.path), bytes);  // the chosen file is only read
        }
        ReleaseServices(first);

        AppServices next;
        ASSERT_TRUE(PrepareServices(false, hooks, next));
        EXPECT_TRUE(boxes.empty()) << boxes.front().utf8_string();
        EXPECT_EQ(Dump(next.database->Handle()), staged ? chosen : former);
        EXPECT_FALSE(wxFileExists(PendingRestorePath()));
        EXPECT_EQ(wxFileExists(DatabasePath() + ".before-restore"), staged);
        EXPECT_FALSE(wxFileExists(DatabasePath() + ".restoring"));
    }

    StartupHooks hooks;
    std::vector<wxString> boxes;
};

TEST_F(RestoreAndImport, EveryFileIsRefusedOrRestoredExactly) {
    for (const Case& c : Cases()) {
        Run(c, true);
        Run(c, false);
    }
}

TEST_F(RestoreAndImport, ARestoredFileThatFailsItsFirstOpenIsPutBack) {
    const struct {
        const char* what;
        std::function<void(const wxString& staged)> spoil;
        std::string reason;
    } cases[] = {
        {"newer version", [](const wxString& staged) { RawExec(staged.utf8_string(), "PRAGMA user_version = 10;"); },
         "无法打开恢复的数据库，恢复没有生效：\n数据库版本高于当前程序支持的版本，请升级程序。"},
        // Caught by the apply's own check: it never replaces the database.
        {"no database", [](const wxString& staged) { WriteText(staged, std::string(4096, 'x')); },
         "待恢复的数据库备份已损坏，恢复没有生效：\nfile is not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAppDirectory app;
        AppServices first;
        ASSERT_NO_FATAL_FAILURE(FirstStart(first));
        std::string error;
        wxString message;
        ASSERT_TRUE(ExportFullConfig(*first.database, app.Dir().File("chosen.db"), message)) << message;
        ASSERT_TRUE(ScheduleRestore(app.Dir().File("chosen.db"), message)) << message;
        // The staged file passed the checks; it is spoilt afterwards, as a disk might. The former
        // database ends with its last commit only in its log, as after a crash.
        c.spoil(PendingRestorePath());
        ASSERT_TRUE(first.database->Exec(kFormerData, error)) << error;
        const std::string former = Dump(first.database->Handle());
        sqlite3_db_config(first.database->Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ReleaseServices(first);
        ASSERT_TRUE(wxFileExists(DatabasePath() + "-wal"));

        AppServices next;
        ASSERT_TRUE(PrepareServices(false, hooks, next));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ((boxes[0]).utf8_string(), c.reason);
        EXPECT_EQ(Dump(next.database->Handle()), former);
        EXPECT_FALSE(wxFileExists(PendingRestorePath()));
        EXPECT_FALSE(wxFileExists(DatabasePath() + ".before-restore"));
        EXPECT_FALSE(wxFileExists(DatabasePath() + ".restoring"));
    }
}

// The setting "who" of a database file ("<none>" without the file), read with its log.
std::string WhoIn(const wxString& path) {
    if (!wxFileExists(path)) return "<none>";
    const std::string who = RawText(path.utf8_string(), "SELECT value FROM settings WHERE key = 'who';");
    return who.empty() ? "<no row>" : who;
}

wxString KeptPath() { return DatabasePath() + ".before-restore"; }
wxString MarkerFile() { return DatabasePath() + ".restoring"; }

// A data folder whose database says "former", with the chosen file's copy staged (it says
// "chosen"); the first start is released.
void StageARestore(const std::function<void(AppServices&)>& firstStart) {
    AppServices first;
    firstStart(first);
    wxString message;
    ASSERT_TRUE(ExportFullConfig(*first.database, DataDirectory() + "/../chosen.db", message)) << message;
    ASSERT_TRUE(ScheduleRestore(DataDirectory() + "/../chosen.db", message)) << message;
    std::string error;
    ASSERT_TRUE(first.database->Exec(kFormerData, error)) << error;
    ReleaseServices(first);
}

// After a restore is complete the kept database is no one's data but the user's: it comes back
// only for a restore still in progress (the restored file gone before it opened), and then a box
// says so. A database that is simply missing starts empty and the kept one stays as it is.
TEST_F(RestoreAndImport, TheKeptDatabaseComesBackOnlyWhileARestoreIsInProgress) {
    const struct {
        const char* what;
        bool inProgress;
        const char* markerLeft;  // by a start that could not remove it; nullptr: none
    } cases[] = {
        {"the database deleted afterwards", false, nullptr},
        {"the database deleted afterwards, beside a marker that says accepted", false, "accepted\n"},
        {"the restored file gone before it opened", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool inProgress = c.inProgress;
        ScopedAppDirectory app;
        ASSERT_NO_FATAL_FAILURE(StageARestore([&](AppServices& first) { FirstStart(first); }));
        if (inProgress) {
            // As a start leaves it that was cut off between the swap and the open.
            wxString error;
            bool applied = false;
            ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
            ASSERT_TRUE(applied);
        } else {
            AppServices restored;
            ASSERT_TRUE(PrepareServices(false, hooks, restored));
            ReleaseServices(restored);
        }
        ASSERT_EQ(WhoIn(KeptPath()), "former");
        const std::string kept = ReadText(KeptPath());
        if (c.markerLeft) WriteText(MarkerFile(), c.markerLeft);
        for (const char* suffix : {"", "-wal", "-shm"}) wxRemoveFile(DatabasePath() + suffix);
        boxes.clear();

        AppServices next;
        ASSERT_TRUE(PrepareServices(false, hooks, next));
        if (inProgress) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].utf8_string(), "找不到恢复的数据库，已换回恢复前的数据库。");
            EXPECT_EQ(next.settings->Get("who", "<none>"), "former");
            EXPECT_FALSE(wxFileExists(KeptPath()));
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front().utf8_string();
            EXPECT_EQ(next.settings->Get("who", "<none>"), "<none>");  // a new, empty database
            EXPECT_TRUE(ReadText(KeptPath()) == kept) << "the kept database changed";
        }
        EXPECT_FALSE(wxFileExists(MarkerFile()));
    }
}

// A start that meets a marker it can't read, while the restored file it was about is gone, ends
// with a box and makes no database; once the marker can be read the next start takes the former
// database back, as the marker asks.
TEST_F(RestoreAndImport, AStartThatCantReadTheMarkerOpensNoDatabaseAndTheRollbackStays) {
    ScopedAppDirectory app;
    ASSERT_NO_FATAL_FAILURE(StageARestore([&](AppServices& first) { FirstStart(first); }));
    wxString error;
    bool applied = false;
    ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;  // cut off between the swap and the open
    ASSERT_TRUE(applied);
    for (const char* suffix : {"", "-wal", "-shm"}) wxRemoveFile(DatabasePath() + suffix);
    boxes.clear();
    {
#ifdef _WIN32
        const UnreadableMarker unreadable(MarkerFile(), UnreadableMarker::Why::kHeldOpen);
#else
        const UnreadableMarker unreadable(MarkerFile(), UnreadableMarker::Why::kDiskError);
#endif
        AppServices held;
        EXPECT_FALSE(PrepareServices(false, hooks, held));
        EXPECT_EQ(held.database, nullptr);
        ReleaseServices(held);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].utf8_string(),
              "无法读取恢复进度的标记文件，数据库文件都没有改动。请确认程序能读取这个文件，然后重新启动：\n" +
                  MarkerFile().utf8_string());
    EXPECT_FALSE(wxFileExists(DatabasePath())) << "an empty database was made in its place";

    boxes.clear();
    AppServices next;
    ASSERT_TRUE(PrepareServices(false, hooks, next));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].utf8_string(), "找不到恢复的数据库，已换回恢复前的数据库。");
    EXPECT_EQ(next.settings->Get("who", "<none>"), "former");
}

// A folder under the marker's name: the restore staged before it does not apply, and the start
// says once what to remove; the starts after go on without a word.
TEST_F(RestoreAndImport, AFolderUnderTheMarkersNameIsToldOnceAndTheStartsGoOn) {
    ScopedAppDirectory app;
    ASSERT_NO_FATAL_FAILURE(StageARestore([&](AppServices& first) { FirstStart(first); }));
    ASSERT_TRUE(wxMkdir(MarkerFile()));
    WriteText(MarkerFile() + "/inside", "x");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
        boxes.clear();
        AppServices next;
        ASSERT_TRUE(PrepareServices(false, hooks, next));
        if (start == 0) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].utf8_string(), "恢复没有生效：请删除数据目录中的这个文件夹，然后重新恢复或导入：\n" +
                                                  MarkerFile().utf8_string());
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front().utf8_string();
        }
        EXPECT_EQ(next.settings->Get("who", "<none>"), "former");
        EXPECT_FALSE(wxFileExists(PendingRestorePath()));
        ReleaseServices(next);
    }
}

// The open of a restored file that fails because of what is around it (here another program holds
// the database locked) never puts the kept database back, nor does any failing open once a marker
// outlived the open it was for (its removal failed) and the database has been used since.
TEST_F(RestoreAndImport, AMarkerNeverRevertsTheDatabaseForAnOpenThatFailsAroundItOrOutlivedItsOpen) {
    const std::string locked = "无法打开数据库：\ndatabase is locked";
    const std::string newer = "无法打开数据库：\n数据库版本高于当前程序支持的版本，请升级程序。";
    const struct {
        const char* what;
        bool opened;  // the restored file opened, and was used since; the marker stayed
        bool lockIt;  // another program holds the database locked at the next start
        std::string box;
        std::string who;  // what the database says afterwards
    } cases[] = {
        {"in progress, the database locked", false, true, locked, "chosen"},
        {"outlived its open, the database locked", true, true, locked, "current"},
        {"outlived its open, the database of a newer version", true, false, newer, "current"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAppDirectory app;
        ASSERT_NO_FATAL_FAILURE(StageARestore([&](AppServices& first) { FirstStart(first); }));
        if (c.opened) {
            SetRestoreStepHookForTesting([](const char* step) { return std::string(step) == "remove marker"; });
            AppServices restored;
            const bool started = PrepareServices(false, hooks, restored);
            SetRestoreStepHookForTesting({});
            ASSERT_TRUE(started);
            ASSERT_TRUE(wxFileExists(MarkerFile()));
            restored.settings->Set("who", "current");
            ReleaseServices(restored);
        } else {
            wxString error;
            bool applied = false;
            ASSERT_TRUE(ApplyPendingRestore(error, &applied)) << error;
            ASSERT_TRUE(applied);
        }
        if (!c.lockIt) RawExec(DatabasePath().utf8_string(), "PRAGMA user_version = 10;");
        sqlite3* holder = nullptr;
        if (c.lockIt) {
            ASSERT_EQ(sqlite3_open(DatabasePath().utf8_string().c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(
                sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                SQLITE_OK);
        }
        boxes.clear();
        AppServices next;
        EXPECT_FALSE(PrepareServices(false, hooks, next));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].utf8_string(), c.box);
        sqlite3_close(holder);
        EXPECT_EQ(WhoIn(DatabasePath()), c.who);
        EXPECT_EQ(WhoIn(KeptPath()), "former");
        ReleaseServices(next);
        if (!c.lockIt) continue;

        // Once the other program let go, the database opens as it is.
        boxes.clear();
        AppServices after;
        ASSERT_TRUE(PrepareServices(false, hooks, after));
        EXPECT_TRUE(boxes.empty()) << boxes.front().utf8_string();
        EXPECT_EQ(after.settings->Get("who", ""), c.who);
        EXPECT_FALSE(wxFileExists(MarkerFile()));
        EXPECT_EQ(WhoIn(KeptPath()), "former");
    }
}

}  // namespace
