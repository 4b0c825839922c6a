#include "store/write_batch.h"

#include <sqlite3.h>

#include "store/database.h"

WriteBatch::WriteBatch(Database& database) : database_(database) {
    std::string error;
    open_ = database_.Exec("BEGIN IMMEDIATE;", error);
    if (!open_) failure_ = error;
}

WriteBatch::~WriteBatch() {
    if (!open_) return;
    std::string ignored;
    database_.Exec("ROLLBACK;", ignored);
}

bool WriteBatch::StillOpen() const {
    return open_ && database_.Handle() && sqlite3_get_autocommit(database_.Handle()) == 0;
}

Status WriteBatch::Commit() {
    if (!failure_.empty()) return Status::Error(failure_);
    std::string error;
    const bool committed = database_.Exec("COMMIT;", error);
    if (!committed) {
        // A commit that fails may leave the transaction open (a busy database): it goes at once,
        // so that nothing reads what was not stored.
        std::string ignored;
        database_.Exec("ROLLBACK;", ignored);
        failure_ = error;
    }
    open_ = false;
    return committed ? Status() : Status::Error(error);
}
