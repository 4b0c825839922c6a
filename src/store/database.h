// The program's one SQLite connection, the prepared statement that finalizes itself, and the
// rollback that ends every failed multi-statement write. Errors are UTF-8 texts for the user;
// nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;
class wxTimer;

// Why an open failed: the file itself (no database, damaged, of a newer version, or a schema that
// its migration can't take), or anything around it (busy, locked, no permission, disk full, ...).
enum class OpenFailure { kNone, kTheFile, kAroundIt };

// The pages that commits append to the log ("-wal") are copied into the database file by a passive
// checkpoint once the log holds kIdleCheckpointPages (SQLite's own mark), shortly after the
// commit that filled it and once the program has no events waiting (or at close), not inside
// that commit: a save of a large note would otherwise carry megabytes of copying. A commit that
// leaves the log at kWalPagesBound pages or more copies it itself, so the log stays bounded when
// no idle time comes. Every commit is durable in the log before it returns, as before.
class Database {
public:
    static constexpr int kIdleCheckpointPages = 1000;
    static constexpr int kWalPagesBound = 4096;
    static constexpr int kCheckpointDelayMs = 1000;

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) and migrates the file; on failure the object stays closed and
    // why (when given) tells what failed.
    bool Open(const std::string& path, std::string& error, OpenFailure* why = nullptr);
    // Opens an existing file with the same connection settings but a rollback journal and without
    // migrating, so that a copy can be checked step by step before anything uses it.
    bool OpenForChecking(const std::string& path, std::string& error);
    void Close();
    // Brings the schema to the current version, one committed step at a time.
    bool Migrate(std::string& error);
    // Runs one or more statements without reading rows. Never pass user text here.
    bool Exec(const std::string& sql, std::string& error);
    int64_t LastInsertRowId() const;
    Result<std::string> IntegrityCheck();
    Status Vacuum();
    // Online copy of the whole database into the file at path (replacing a database there).
    bool BackupTo(const std::string& path, std::string& error);

    // Copies the log into the database file as far as no reader holds it back (a passive
    // checkpoint); true when the file then holds every committed page.
    bool CheckpointWal();

    sqlite3* Handle() const { return connection_; }
    const std::string& Path() const { return path_; }

private:
    bool Connect(const std::string& path, int flags, const char* journalMode, std::string& error);
    static int OnWalCommit(void* self, sqlite3* connection, const char* name, int pages);
    void CheckpointWhenIdle();
    void OnCheckpointTimer();

    sqlite3* connection_ = nullptr;
    std::string path_;
    int failureCode_ = 0;                       // SQLite's code for the last failure of Connect, Exec or Migrate
    std::unique_ptr<wxTimer> checkpointTimer_;  // made at the first write, when the program has a loop
};

// Online copy of the whole database on the source connection into the file at path (replacing a
// database there). The copy is a single file in rollback-journal mode.
bool CopyDatabase(sqlite3* source, const std::string& path, std::string& error);

// Turns off what a hostile database file could use against us: schema-borne functions and the
// defensive-mode loopholes. Every connection of the program goes through this.
void HardenConnection(sqlite3* connection);

class Statement {
public:
    // Prepares the text on the connection; without a connection or on a syntax error the
    // statement stays null and error is set.
    Statement(sqlite3* connection, const std::string& sql, std::string& error);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Handle() const { return statement_; }

    void BindInt64(int index, int64_t value);
    void BindInt(int index, int32_t value);
    void BindText(int index, const std::string& value);
    // 100 when a row is ready, 101 when done, 1 for any failure (then error is set).
    int Step(std::string& error);
    void Reset();
    int64_t ColumnInt64(int column) const;
    int32_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

constexpr int kStepRow = 100;
constexpr int kStepDone = 101;
constexpr int kStepFailed = 1;

// Rolls the open transaction back (ignoring how that went) and returns the given error as the
// operation's failed result.
template <typename T = void>
Result<T> RollbackWithError(Database& database, const std::string& error) {
    std::string ignored;
    database.Exec("ROLLBACK;", ignored);
    return Result<T>::Error(error);
}
