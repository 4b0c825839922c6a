// A fresh "launcher.db" in a temporary folder, and raw SQL probes that go around the stores so
// that tests can set up states and look at what really is in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "core/hotkey.h"
#include "store/database.h"
#include "temp_dir.h"

class AppRepository;
class wxString;
class CategoryRepository;

class TestDatabase {
public:
    TestDatabase();
    Database& Db() { return db_; }
    const TempDir& Dir() const { return dir_; }
    std::string Path() const { return path_; }

    // Runs statements on the open connection; a failure fails the test.
    void Exec(const std::string& sql);
    // Column 0 of the first row as text ("" without a row, "<error: …>" on failure).
    std::string Text(const std::string& sql);
    int64_t Int(const std::string& sql);

private:
    TempDir dir_;
    std::string path_;
    Database db_;
};

// A whole file written or read as bytes (the path is UTF-8 inside the toolkit string).
void WriteText(const wxString& path, const std::string& text);
std::string ReadText(const wxString& path);

// Every row of a query on a connection, each column as text (NULL as nullText).
std::vector<std::vector<std::string>> QueryRows(sqlite3* db, const std::string& sql, const std::string& nullText = "");

// The same probes on a file that no Database has open (fixtures of older versions, copies).
void RawExec(const std::string& path, const std::string& sql);
std::string RawText(const std::string& path, const std::string& sql);

// Gives the file (not open elsewhere) an index whose entries no longer match its table, the kind
// of damage the integrity check reports line by line.
void DamageIndex(const std::string& path);

// Adds an app or a category through its store; a failure fails the test and gives 0.
int64_t AddTestApp(AppRepository& apps, const std::string& name, const std::string& target,
                   int64_t category = 1, Hotkey hotkey = {});
int64_t AddTestCategory(CategoryRepository& categories, const std::string& name);

// The names of apps or categories, in their order.
template <typename Record>
std::vector<std::string> Names(const std::vector<Record>& records) {
    std::vector<std::string> names;
    for (const Record& r : records) names.push_back(r.name);
    return names;
}
template <typename Record>
std::vector<std::string> Names(const std::vector<const Record*>& records) {
    std::vector<std::string> names;
    for (const Record* r : records) names.push_back(r->name);
    return names;
}

// Sets the process's time zone (POSIX form, such as "CST-8") and restores it when destroyed.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();

private:
    std::string previous_;
    bool had_previous_ = false;
};

// Counts the commits of a connection while it lives; with refuse set it turns each into a
// rollback, as SQLite does with a commit that fails.
class CommitCounter {
public:
    explicit CommitCounter(Database& db, bool refuse = false) : db_(db), refuse_(refuse) {
        sqlite3_commit_hook(db_.Handle(), &CommitCounter::OnCommit, this);
    }
    ~CommitCounter() { sqlite3_commit_hook(db_.Handle(), nullptr, nullptr); }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;
    int Commits() const { return commits_; }

private:
    static int OnCommit(void* self) {
        auto* counter = static_cast<CommitCounter*>(self);
        ++counter->commits_;
        return counter->refuse_ ? 1 : 0;
    }
    Database& db_;
    bool refuse_;
    int commits_ = 0;
};
