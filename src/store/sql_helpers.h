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

// All rows of a query, each turned into a T by read(statement); a failing step discards them.
template <typename T, typename Read, typename... Args>
Result<std::vector<T>> Query(Database& database, const char* sql, Read read, const Args&... args) {
    std::string error;
    Statement statement(database.Handle(), sql, error);
    if (!statement.Handle()) return Result<std::vector<T>>::Error(error);
    BindAll(statement, 1, args...);
    std::vector<T> rows;
    for (;;) {
        const int step = statement.Step(error);
        if (step == kStepDone) return rows;
        if (step != kStepRow) return Result<std::vector<T>>::Error(error);
        rows.push_back(read(statement));
    }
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
// a failure of the body or of the commit rolls back and returns that failure's text.
template <typename T, typename Body>
Result<T> InTransaction(Database& database, Body body) {
    std::string error;
    if (!database.Exec("BEGIN IMMEDIATE;", error)) return Result<T>::Error(error);
    Result<T> result = body();
    if (!result.Ok()) return RollbackWithError<T>(database, result.ErrorText());
    if (!database.Exec("COMMIT;", error)) return RollbackWithError<T>(database, error);
    return result;
}

}  // namespace store_sql
