// Small building blocks the stores share: binding a list of values, one-statement writes and
// queries with the stores' error conventions, and the BEGIN IMMEDIATE … COMMIT frame.
#pragma once

#include <sqlite3.h>

#include <string>
#include <type_traits>
#include <vector>

#include "store/database.h"

namespace store_sql {

constexpr int kUniqueViolation = SQLITE_CONSTRAINT_UNIQUE;  // 2067

template <typename T>
void BindOne(Statement& statement, int index, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        statement.BindInt(index, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        statement.BindInt(index, static_cast<int32_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        statement.BindInt64(index, static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        statement.BindText(index, value);
    } else {
        statement.BindText(index, std::string(value));
    }
}

inline void BindAll(Statement&, int) {}

template <typename T, typename... Rest>
void BindAll(Statement& statement, int index, const T& value, const Rest&... rest) {
    BindOne(statement, index, value);
    BindAll(statement, index + 1, rest...);
}

// Texts that replace SQLite's own for a write: no row changed, or the unique index refused it.
struct WriteMessages {
    const char* missing_row = nullptr;
    const char* duplicate = nullptr;
};

// Prepares, binds and steps one write; done is success.
template <typename... Args>
Status Write(Database& database, const char* sql, WriteMessages messages, const Args&... args) {
    std::string error;
    Statement statement(database.Handle(), sql, error);
    if (!statement.Handle()) return Status::Error(error);
    BindAll(statement, 1, args...);
    if (statement.Step(error) != kStepDone) {
        if (messages.duplicate && sqlite3_extended_errcode(database.Handle()) == kUniqueViolation)
            return Status::Error(messages.duplicate);
        return Status::Error(error);
    }
    if (messages.missing_row && sqlite3_changes(database.Handle()) == 0)
        return Status::Error(messages.missing_row);
    return {};
}

// Holds the connection's own mutex over a run of calls. The connection is opened serialized, so
// every column read would otherwise lock and unlock it once more; taken again by the same
// thread it is only a counter.
class ConnectionLock {
public:
    explicit ConnectionLock(Database& database)
        : mutex_(database.Handle() ? sqlite3_db_mutex(database.Handle()) : nullptr) {
        sqlite3_mutex_enter(mutex_);
    }
    ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;
};

// Calls onRow(statement) for each row of a query; a failing step stops with its text.
template <typename OnRow, typename... Args>
Status ForEachRow(Database& database, const char* sql, OnRow onRow, const Args&... args) {
    ConnectionLock lock(database);
    std::string error;
    Statement statement(database.Handle(), sql, error);
    if (!statement.Handle()) return Status::Error(error);
    BindAll(statement, 1, args...);
    for (;;) {
        const int step = statement.Step(error);
        if (step == kStepDone) return {};
        if (step != kStepRow) return Status::Error(error);
        onRow(statement);
    }
}

// Reads the current row's columns through sqlite3_column_value: one call into the connection
// per column, where a text costs two through Statement. Only for use under a ConnectionLock
// (as inside ForEachRow), which is what makes reading such a value safe. NULL reads as 0 or "".
class RowValues {
public:
    explicit RowValues(const Statement& row) : statement_(row.Handle()) {}
    // The column as Int64 reads it, and whether it is stored as an integer: one read for both.
    bool Int64IfInteger(int column, int64_t& into) const {
        sqlite3_value* value = Value(column);
        const bool integer = sqlite3_value_type(value) == SQLITE_INTEGER;
        into = sqlite3_value_int64(value);
        return integer;
    }
    int64_t Int64(int column) const { return sqlite3_value_int64(Value(column)); }
    int32_t Int(int column) const { return sqlite3_value_int(Value(column)); }
    void Text(int column, std::string& into) const {
        sqlite3_value* value = Value(column);
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (text) into.assign(text, static_cast<size_t>(sqlite3_value_bytes(value)));
        else into.clear();
    }

private:
    sqlite3_value* Value(int column) const { return sqlite3_column_value(statement_, column); }
    sqlite3_stmt* statement_;
};

// All rows of a query, each turned into a T by read(statement); a failing step discards them.
template <typename T, typename Read, typename... Args>
Result<std::vector<T>> Query(Database& database, const char* sql, Read read, const Args&... args) {
    std::vector<T> rows;
    Status status = ForEachRow(
        database, sql, [&](const Statement& statement) { rows.push_back(read(statement)); }, args...);
    if (!status.Ok()) return Result<std::vector<T>>::Error(status.ErrorText());
    return rows;
}

// The first row of a query, or missingRow when there is none.
template <typename T, typename Read, typename... Args>
Result<T> QueryOne(Database& database, const char* sql, const char* missingRow, Read read,
                   const Args&... args) {
    std::string error;
    Statement statement(database.Handle(), sql, error);
    if (!statement.Handle()) return Result<T>::Error(error);
    BindAll(statement, 1, args...);
    const int step = statement.Step(error);
    if (step == kStepRow) return read(statement);
    if (step == kStepDone) return Result<T>::Error(missingRow);
    return Result<T>::Error(error);
}

// Runs body() between "BEGIN IMMEDIATE;" and "COMMIT;". A failing BEGIN returns its text as it is;
// a failure of the body or of the commit rolls back and returns that failure's text. Inside a
// transaction already (a WriteBatch's) body() runs in a savepoint instead, which a failure undoes
// alone: the outer transaction goes on and commits the rest.
template <typename T, typename Body>
Result<T> InTransaction(Database& database, Body body) {
    std::string error;
    if (database.Handle() && sqlite3_get_autocommit(database.Handle()) == 0) {
        if (!database.Exec("SAVEPOINT nested;", error)) return Result<T>::Error(error);
        Result<T> result = body();
        if (result.Ok() && database.Exec("RELEASE nested;", error)) return result;
        const std::string failure = result.Ok() ? error : result.ErrorText();
        std::string ignored;
        database.Exec("ROLLBACK TO nested; RELEASE nested;", ignored);
        return Result<T>::Error(failure);
    }
    if (!database.Exec("BEGIN IMMEDIATE;", error)) return Result<T>::Error(error);
    Result<T> result = body();
    if (!result.Ok()) return RollbackWithError<T>(database, result.ErrorText());
    if (!database.Exec("COMMIT;", error)) return RollbackWithError<T>(database, error);
    return result;
}

}  // namespace store_sql
