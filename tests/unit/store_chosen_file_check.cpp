// The checks of a file that the user chooses to import or restore: what is refused before SQLite
// ever opens it, values that would break the store for good, and that the import's question and
// the staged file come from the same checked copy.
#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "store/backup_files.h"
#include "store/backup_service.h"
#include "store/chosen_file_check.h"
#include "store/database.h"
#include "store_fixture.h"

namespace {

// Makes real exports of a small live database, spoils them with SQL, side files or changed bytes,
// and passes them to the import and restore entry points. Import and restore word their messages
// differently, so both texts are compared in full for most refusals. Both stage their result at
// the same pending path in the data folder, which is why the tests look there after a call and
// clear it between cases. The live database has to be open before a file can be exported from it,
// and SetUp sees to that. The line-limit test works on strings alone and uses no fixture.
class ChosenFileCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder comes first, since SQLite creates a missing database file but not a missing
        // folder. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        std::string error;
        ASSERT_TRUE(db.Open(DatabasePath().utf8_string(), error)) << error;
        // The note added here is the one that a later case refers to as note 1 in its history row.
        ASSERT_TRUE(
            db.Exec("INSERT INTO apps(name, target) VALUES('App', 'app.exe');"
                    "INSERT INTO notes(title, content) VALUES('n', 'text');",
                    error))
            << error;
    }
    // An export of the live database, then the given statements on it.
    wxString Exported(const char* name, const std::string& then = "") {
        const wxString path = app.Dir().File(name);
        wxString error;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The statements
        // below run on the exported file, so the live database stays as it was.
        EXPECT_TRUE(ExportFullConfig(db, path, error)) << error;
        if (!then.empty()) RawExec(path.utf8_string(), then);
        return path;
    }
    // The data folder's names besides the live database's own.
    std::vector<std::string> LeftInDataFolder() {
        std::vector<std::string> names;
        wxDir dir(DataDirectory());
        wxString name;
        // Skips names such as launcher.db and launcher.db-wal, but keeps those that go on with a
        // dot, such as launcher.db.pending-restore, so that a staged file shows up.
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            if (!name.StartsWith("launcher.db") || name.StartsWith("launcher.db.")) names.push_back(name.utf8_string());
        return names;
    }

    // Members are destroyed in reverse order, so the database goes before the directory object.
    ScopedAppDirectory app;
    Database db;
};

TEST_F(ChosenFileCheck, FilesThatAreNoPlainFileOrTooBigAreRefusedBeforeTheyAreRead) {
    const wxString good = Exported("good.zdkconfig");
    // Bigger than the free space of the data folder's disk, though only a few bytes are written.
    const wxString huge = Exported("huge.zdkconfig");
    std::error_code ec;
    const auto space = std::filesystem::space(DataDirectory().utf8_string(), ec);
    // On an error the sizes are set to the largest number, and adding 1 GiB would wrap around to a
    // file of just under 1 GiB, which might well fit.
    ASSERT_FALSE(ec);
    // The extra 1 GiB keeps the file too big even if some space is freed while the test runs.
    std::filesystem::resize_file(huge.utf8_string(), space.available + (1u << 30), ec);
    if (ec) GTEST_SKIP() << "no sparse file of that size here: " << ec.message();

    struct Case {
        const char* what;
        wxString path;
        std::string importError, restoreError;
    };
    std::vector<Case> cases = {
        {"bigger than the free space", huge, "配置文件太大，数据目录所在的磁盘空间不够：" + huge.utf8_string(),
         "备份文件太大，数据目录所在的磁盘空间不够：" + huge.utf8_string()},
    };
#ifndef _WIN32
    const wxString pipe = app.Dir().File("pipe.zdkconfig");
    // Opening a pipe to read waits until someone opens it to write, so a check that merely tried
    // to open this one would hang.
    ASSERT_EQ(mkfifo(pipe.utf8_string().c_str(), 0600), 0);
    // A log beside a good file in WAL mode, which SQLite would open with it (and wait on forever).
    const wxString withPipedLog = Exported("piped-log.zdkconfig", "PRAGMA journal_mode = WAL;");
    // WAL mode is stored in the database file and outlives the connection, so SQLite would look
    // for this name on the next open. mkfifo fails if the name is taken, so the export's own log
    // must be gone by now.
    ASSERT_EQ(mkfifo((withPipedLog + "-wal").utf8_string().c_str(), 0600), 0);
    const wxString withDeviceJournal = Exported("device-journal.zdkconfig");
    // Reading the link's target never reaches an end, so copying this journal would not finish.
    ASSERT_EQ(symlink("/dev/zero", (withDeviceJournal + "-journal").utf8_string().c_str()), 0);
    cases.push_back({"a named pipe", pipe, "所选的不是普通文件，不能作为配置文件：" + pipe.utf8_string(),
                     "所选的不是普通文件，不能作为备份文件：" + pipe.utf8_string()});
    cases.push_back({"a device", "/dev/zero", "所选的不是普通文件，不能作为配置文件：/dev/zero",
                     "所选的不是普通文件，不能作为备份文件：/dev/zero"});
    // The message has to name the side file at fault, not the file that the user chose.
    cases.push_back({"a named pipe as the log", withPipedLog,
                     "所选的不是普通文件，不能作为配置文件：" + withPipedLog.utf8_string() + "-wal",
                     "所选的不是普通文件，不能作为备份文件：" + withPipedLog.utf8_string() + "-wal"});
    cases.push_back({"a device as the journal", withDeviceJournal,
                     "所选的不是普通文件，不能作为配置文件：" + withDeviceJournal.utf8_string() + "-journal",
                     "所选的不是普通文件，不能作为备份文件：" + withDeviceJournal.utf8_string() + "-journal"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedImport import;
        wxString error;
        EXPECT_FALSE(import.Check(c.path, error));
        EXPECT_EQ(error.utf8_string(), c.importError);
        EXPECT_TRUE(import.Rules().empty());
        // Stage depends on a Check that succeeded: after a refusal it must fail, just as the rules
        // must be empty.
        EXPECT_FALSE(import.Stage(error));
        EXPECT_FALSE(ScheduleRestore(c.path, error));
        // The same string went through the calls above, so ScheduleRestore has to replace the text
        // and not add to it.
        EXPECT_EQ(error.utf8_string(), c.restoreError);
        EXPECT_EQ(LeftInDataFolder(), std::vector<std::string>{});  // nothing copied, nothing staged
    }
    wxString error;
    // The counterpart: an untouched export passes, so the refusals above come from what was done
    // to the files.
    EXPECT_TRUE(ValidateConfigFile(good, error)) << error;
}

TEST_F(ChosenFileCheck, TheQuestionsRulesAreThoseOfTheStagedCopy) {
    std::string error;
    ASSERT_TRUE(
        db.Exec("INSERT INTO automation_rules(name, enabled, trigger_type, action_type) VALUES"
                "('one', 1, 'startup', 'show_main'), ('off', 0, 'startup', 'run_command');",
                error))
        << error;
    const wxString path = Exported("wal.zdkconfig");
    // Two more enabled rules that only the file's log holds, as a copy taken from a running program.
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(path.utf8_string().c_str(), &c), SQLITE_OK);
    sqlite3_exec(c, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
    // Closing the last connection normally copies the log into the database and deletes it. With
    // this switch the two new rules stay in the -wal file alone, and a check that read only the
    // main file would miss them.
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(c,
                           "INSERT INTO automation_rules(name, enabled, trigger_type, action_type) VALUES"
                           "('two', 1, 'startup', 'run_command'), ('three', 1, 'startup', 'run_program');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    ASSERT_GT(wxFileName::GetSize(path + "-wal"), 0u);
    const auto names = [](const std::vector<AutomationRule>& rules) {
        std::string text;
        for (const AutomationRule& rule : rules) text += rule.name + (rule.enabled ? "+ " : "- ");
        return text;
    };
    {
        // Plays the user who declines: the object ends with its block and Stage is never called.
        CheckedImport answeredNo;
        wxString message;
        ASSERT_TRUE(answeredNo.Check(path, message)) << message;
        // Disabled rules are listed as well, with a minus. "two" and "three" appear only if the
        // log was read along with the file.
        EXPECT_EQ(names(answeredNo.Rules()), "one+ off- two+ three+ ");
    }
    EXPECT_EQ(LeftInDataFolder(), std::vector<std::string>{});  // a copy not staged is gone

    CheckedImport import;
    wxString message;
    ASSERT_TRUE(import.Check(path, message)) << message;
    // Taken before Stage, so that the comparison below is with what the user would have been
    // asked.
    const std::string asked = names(import.Rules());
    ASSERT_TRUE(import.Stage(message)) << message;
    // A log beside the staged file would be listed here too, so the rules from the log must be
    // inside the file itself.
    EXPECT_EQ(LeftInDataFolder(), std::vector<std::string>{"launcher.db.pending-restore"});
    Database staged;
    ASSERT_TRUE(staged.OpenForChecking(PendingRestorePath().utf8_string(), error)) << error;
    std::string stagedNames;
    for (const auto& row : QueryRows(staged.Handle(), "SELECT name, enabled FROM automation_rules ORDER BY id;"))
        stagedNames += row[0] + (row[1] == "1" ? "+ " : "- ");
    EXPECT_EQ(stagedNames, asked);
}

TEST_F(ChosenFileCheck, ValuesTheProgramCannotWorkWithAreRefused) {
    const struct {
        const char* what;
        // Written straight to the export. SQLite's column types are only preferences here:
        // 'first', 1.5 and a blob stay what they are in an integer column, so such files can
        // exist.
        std::string sql;
        std::string lines;  // after the kind's own first line; empty: accepted
    } cases[] = {
        {"large values that still fit",
         "INSERT INTO apps(id, name, target, sort_order) VALUES(1099511627776, 'big', 'big.exe', -2147483648);"
         "UPDATE notes SET version = 2147483646;",
         ""},
        {"a note at the last version a save numbers",
         "UPDATE notes SET version = 2147483647;"
         "INSERT INTO note_history(note_id, version, title, content) VALUES(1, 2147483647, 'n', '');",
         ""},
        {"an apps sequence at its maximum", "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'apps';",
         "表 apps 的编号已用到上限，无法再添加记录。"},
        {"a note id at its maximum",
         "INSERT INTO notes(id, title) VALUES(9223372036854775807, 'last'); DELETE FROM sqlite_sequence;",
         "表 notes 的编号已用到上限，无法再添加记录。"},
        {"a note whose version is behind its history",
         "INSERT INTO notes(id, title, version) VALUES(5, 'n', 2);"
         "INSERT INTO note_history(note_id, version, title, content) VALUES(5, 1, 'n', ''), (5, 3, 'n', '');",
         "记事 5 的版本号 2 落后于它的历史版本 3，无法再保存。"},
        {"text in an integer column", "UPDATE apps SET sort_order = 'first';",
         "表 apps 的 sort_order 列有 1 行不是整数。"},
        {"a fraction in an integer column", "UPDATE apps SET hotkey_key = 1.5;",
         "表 apps 的 hotkey_key 列有 1 行不是整数。"},
        {"a number beyond 32 bits", "UPDATE notes SET version = 4294967296;",
         "表 notes 的 version 列有 1 行超出程序能处理的范围。"},
        {"bytes in a text column", "UPDATE apps SET name = x'00ff';", "表 apps 的 name 列有 1 行不是文本。"},
        {"several at once",
         "UPDATE apps SET use_count = 'often', pinned = x'01';"
         "INSERT INTO settings(key, value) VALUES('a', x'41'), ('b', x'42');",
         "表 apps 的 use_count 列有 1 行不是整数。\n表 apps 的 pinned 列有 1 行不是整数。\n"
         "表 settings 的 value 列有 2 行不是文本。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = Exported("values.zdkconfig", c.sql);
        wxString error;
        EXPECT_EQ(ValidateConfigFile(path, error), c.lines.empty());
        EXPECT_EQ(error.utf8_string(), c.lines.empty() ? "" : "配置文件中有程序无法使用的数据：\n" + c.lines);
        error.clear();
        EXPECT_EQ(ScheduleRestore(path, error), c.lines.empty());
        EXPECT_EQ(error.utf8_string(), c.lines.empty() ? "" : "备份文件中有程序无法使用的数据：\n" + c.lines);
        // A staged file exists exactly when the values were accepted.
        EXPECT_EQ(wxFileExists(PendingRestorePath()), c.lines.empty());
        // Otherwise the next refused case would find this one's staged file. Removing a file that
        // is not there is no error, so refused cases pass through here too.
        std::filesystem::remove(PendingRestorePath().utf8_string());
        std::filesystem::remove(path.utf8_string());
    }
}

// What the running program tells about a staged change: the last staging that succeeded (a
// refused one leaves the one before), and nothing once the staged file is gone.
TEST_F(ChosenFileCheck, WhatIsStagedIsTheLastStagingThatSucceeded) {
    EXPECT_FALSE(StagedThisRun().has_value());
    const wxString backup = Exported("backup.db");
    wxString error;
    ASSERT_TRUE(ScheduleRestore(backup, error)) << error;
    // ASSERT, because the lines below reach into the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(StagedThisRun().has_value());
    EXPECT_EQ(StagedThisRun()->kind, StagedKind::Restore);
    EXPECT_EQ(StagedThisRun()->source, backup);

    const wxString config = Exported("all.zdkconfig");
    // Staged on top of the waiting restore without cancelling it first; the newer one takes its
    // place.
    ASSERT_TRUE(ScheduleImport(config, error)) << error;
    EXPECT_EQ(StagedThisRun()->kind, StagedKind::Import);
    EXPECT_EQ(StagedThisRun()->source, config);

    const wxString junk = app.Dir().File("junk.db");
    WriteText(junk, "no database");
    EXPECT_FALSE(ScheduleRestore(junk, error));
    EXPECT_EQ(StagedThisRun()->kind, StagedKind::Import);
    EXPECT_EQ(StagedThisRun()->source, config);

    ASSERT_TRUE(wxRemoveFile(PendingRestorePath()));
    // The file was deleted without telling the store, so the answer must depend on the file and
    // not only on what was remembered.
    EXPECT_FALSE(StagedThisRun().has_value());
}

TEST(ShownCheckLines, TheBoxShowsTenLinesHoweverTheCheckGroupsThem) {
    const auto numbered = [](int from, int to, const char* separator) {
        std::string text;
        // The separator goes only between numbers: 1 to 3 with "\n" gives "1\n2\n3".
        for (int i = from; i <= to; ++i) text += (i > from ? separator : "") + std::to_string(i);
        return text;
    };
    const std::string firstTen = numbered(1, 10, "\n");
    // Lines are counted, not rows. In the mixed case 1, 2 to 8, 9 to 12 and 13 make 13 lines from
    // four rows, so ten are shown and 3 are counted as left over. A "\r\n" counts as one break and
    // leaves no "\r" behind, and empty lines are neither shown nor counted.
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::string shown;
    } cases[] = {
        {"one line", {"ok"}, "ok"},
        {"ten rows", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, firstTen},
        {"eleven rows", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, firstTen + "\n……（另有 1 行）"},
        {"one row of ten lines", {numbered(1, 10, "\n")}, firstTen},
        {"one row of 47 lines", {numbered(1, 47, "\n")}, firstTen + "\n……（另有 37 行）"},
        {"rows of several lines mixed with single ones",
         {"1", numbered(2, 8, "\r\n"), numbered(9, 12, "\n"), "13"},
         firstTen + "\n……（另有 3 行）"},
        {"empty lines and a closing line break", {"1\n\n2\n", "", "3"}, "1\n2\n3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store_files::ShownCheckLines(c.rows), c.shown);
    }
}

TEST_F(ChosenFileCheck, DamagedPagesAreShownInTenLines) {
    // Forty pages that the freelist no longer holds: SQLite reports them as one row of lines.
    const wxString path = Exported("pages.zdkconfig",
                                   "CREATE TABLE filler(b); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM n WHERE i < 40) INSERT INTO filler SELECT randomblob(3000) FROM n;"
                                   "DROP TABLE filler;");
    std::string bytes = ReadText(path);
    // A blob of 3000 bytes leaves no room for a second one in a page of 4096, so forty rows need
    // at least forty pages. Dropping the table frees the pages but does not shrink the file.
    ASSERT_GT(bytes.size(), 40u * 4096u);
    // Eight bytes replace eight, so the file keeps its size. The freed pages now belong to neither
    // a table nor the freelist.
    bytes.replace(32, 8, 8, '\0');  // the freelist's first page and count
    WriteText(path, bytes);
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "import");
        wxString error;
        EXPECT_FALSE(restore ? ScheduleRestore(path, error) : ValidateConfigFile(path, error));
        std::vector<std::string> lines;
        std::istringstream text(error.utf8_string());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        // Twelve is the heading, ten shown lines and the closing count. ASSERT, because the lines
        // up to index 11 are read below.
        ASSERT_EQ(lines.size(), 12u) << error;
        EXPECT_EQ(lines[0], restore ? "备份文件损坏：" : "配置文件损坏：");
        EXPECT_TRUE(std::regex_match(lines[2], std::regex("Page \\d+ is never used"))) << lines[2];
        std::smatch more;
        ASSERT_TRUE(std::regex_match(lines[11], more, std::regex("……（另有 (\\d+) 行）"))) << lines[11];
        // At least forty reports less the ten lines shown leave 30 or more. The exact number
        // depends on how SQLite laid out the pages.
        EXPECT_GE(std::stoi(more[1]), 30);
        EXPECT_FALSE(wxFileExists(PendingRestorePath()));
    }
}

}  // namespace
