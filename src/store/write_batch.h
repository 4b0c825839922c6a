// One user action that stores many rows (an import, many files dropped at once, a command of a
// batch dialog) as one transaction: one commit, so one flush to disk however many rows, and after
// a crash either the whole action or none of it. Each item runs in a savepoint of its own: an
// item that fails is undone alone and the others go on. Nothing is stored before Commit.
#pragma once

#include <string>

#include "core/result.h"
#include "store/sql_helpers.h"

class Database;

class WriteBatch {
public:
    explicit WriteBatch(Database& database);
    // Undoes what was not committed.
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Runs one item (a function returning Result<T>); when it fails, what it wrote is undone. Once
    // the batch can't go on (it could not begin, or a failure ended the whole transaction, as a
    // full disk does), every further item fails with that text and Commit does too.
    template <typename T, typename Body>
    Result<T> Item(Body body) {
        if (!failure_.empty()) return Result<T>::Error(failure_);
        Result<T> result = store_sql::InTransaction<T>(database_, body);
        if (!result.Ok() && !StillOpen()) failure_ = result.ErrorText();
        return result;
    }
    // Stores every item that succeeded; on failure none of them is stored (the transaction is rolled
    // back at once), and the text says why.
    Status Commit();

private:
    bool StillOpen() const;

    Database& database_;
    bool open_ = false;
    std::string failure_;  // why the batch can't go on
};
