#include "store/database.h"

#include <sqlite3.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "store/migrations.h"

namespace {

constexpr const char* kNotOpen = "数据库未打开";
constexpr const char* kStepFailedNoConnection = "SQLite 执行失败";

std::string ConnectionMessage(sqlite3* connection) {
    return connection ? sqlite3_errmsg(connection) : kStepFailedNoConnection;
}

static_assert(kStepRow == SQLITE_ROW && kStepDone == SQLITE_DONE);

// The refusal of a database of a newer version: no SQLite code, but the file's own doing.
constexpr int kNewerVersion = -1;

// Codes that come from what the file holds; everything else (busy, locked, no permission, a full
// disk, an I/O error, no memory) comes from around it and may be gone at the next try.
OpenFailure FailureOf(int code) {
    switch (code == kNewerVersion ? code : code & 0xff) {
        case kNewerVersion:
        case SQLITE_ERROR:  // a statement the file's schema refuses ("duplicate column name")
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_SCHEMA:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_FORMAT:
        case SQLITE_RANGE:
        case SQLITE_TOOBIG: return OpenFailure::kTheFile;
        default: return OpenFailure::kAroundIt;
    }
}

}  // namespace

void HardenConnection(sqlite3* connection) {
    if (!connection) return;
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

// --- Database ----------------------------------------------------------------------------------

Database::Database() = default;

Database::~Database() { Close(); }

bool Database::Open(const std::string& path, std::string& error, OpenFailure* why) {
    if (why) *why = OpenFailure::kNone;
    failureCode_ = SQLITE_OK;
    const bool opened = Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "WAL", error) && Migrate(error);
    if (!opened) {
        Close();
        if (why) *why = FailureOf(failureCode_);
    }
    return opened;
}

bool Database::OpenForChecking(const std::string& path, std::string& error) {
    return Connect(path, SQLITE_OPEN_READWRITE, "DELETE", error);
}

bool Database::Connect(const std::string& path, int flags, const char* journalMode, std::string& error) {
    Close();
    path_ = path;

    sqlite3* connection = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &connection, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failureCode_ = rc;
        error = connection ? sqlite3_errmsg(connection) : "无法打开数据库";
        sqlite3_close(connection);
        path_.clear();
        return false;
    }
    connection_ = connection;
    HardenConnection(connection_);
    sqlite3_busy_timeout(connection_, 3000);
    // In place of SQLite's automatic checkpoint inside the commit that fills the log.
    sqlite3_wal_hook(connection_, &Database::OnWalCommit, this);

    if (!Exec("PRAGMA foreign_keys = ON;", error) ||
        !Exec(std::string("PRAGMA journal_mode = ") + journalMode + ";", error)) {
        Close();
        return false;
    }
    return true;
}

void Database::Close() {
    checkpointTimer_.reset();
    if (connection_) {
        // The last connection's close copies what the log still holds and removes it.
        sqlite3_close(connection_);
        connection_ = nullptr;
    }
    path_.clear();
}

bool Database::Migrate(std::string& error) {
    if (!connection_) {
        error = kNotOpen;
        return false;
    }
    int version = 0;
    {
        Statement query(connection_, "PRAGMA user_version;", error);
        const int step = query.Handle() ? query.Step(error) : kStepFailed;
        if (step == kStepFailed) {
            failureCode_ = sqlite3_errcode(connection_);
            return false;
        }
        if (step == kStepRow) version = query.ColumnInt(0);
    }

    if (version > kSchemaVersion) {
        failureCode_ = kNewerVersion;
        error = "数据库版本高于当前程序支持的版本，请升级程序。";
        return false;
    }
    if (version <= 0) {
        if (!Exec(MigrationScript(1), error)) return false;
        if (!Exec("PRAGMA user_version = 1;", error)) return false;
        version = 1;
    }
    for (int step = version + 1; step <= kSchemaVersion; ++step) {
        if (!Exec(MigrationScript(step), error)) {
            const int code = failureCode_;  // what the rollback leaves behind is of no interest
            std::string ignored;
            Exec("ROLLBACK;", ignored);
            failureCode_ = code;
            return false;
        }
    }
    return true;
}

bool Database::Exec(const std::string& sql, std::string& error) {
    if (!connection_) {
        error = kNotOpen;
        return false;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        failureCode_ = rc;
        error = message ? message : sqlite3_errmsg(connection_);
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

int Database::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* database = static_cast<Database*>(self);
    if (pages >= kWalPagesBound) {
        database->CheckpointWal();
    } else if (pages >= kIdleCheckpointPages) {
        database->CheckpointWhenIdle();
    }
    return SQLITE_OK;  // the commit stands whatever the checkpoint did
}

void Database::CheckpointWhenIdle() {
    if (!checkpointTimer_) {
        // Without the toolkit's loop (a tool, a test without one) only the bound and the close copy.
        if (!wxAppConsole::GetInstance()) return;
        checkpointTimer_ = std::make_unique<wxTimer>();
        checkpointTimer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnCheckpointTimer(); });
    }
    // Not moved on by later writes: the log is copied within about a second of reaching the mark.
    if (!checkpointTimer_->IsRunning()) checkpointTimer_->StartOnce(kCheckpointDelayMs);
}

void Database::OnCheckpointTimer() {
    // A key or a click waiting goes first: the copy waits until nothing does.
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && loop->Pending()) {
        checkpointTimer_->StartOnce(kCheckpointDelayMs / 10);
        return;
    }
    CheckpointWal();
}

bool Database::CheckpointWal() {
    if (!connection_) return false;
    if (checkpointTimer_) checkpointTimer_->Stop();
    int logPages = 0;
    int copiedPages = 0;
    const int rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
    return rc == SQLITE_OK && copiedPages == logPages;
}

int64_t Database::LastInsertRowId() const { return connection_ ? sqlite3_last_insert_rowid(connection_) : 0; }

Result<std::string> Database::IntegrityCheck() {
    if (!connection_) return Result<std::string>::Error(kNotOpen);
    std::string error;
    Statement check(connection_, "PRAGMA integrity_check;", error);
    if (!check.Handle()) return Result<std::string>::Error(error);

    std::string text;
    for (;;) {
        const int step = check.Step(error);
        if (step == kStepDone) break;
        if (step != kStepRow) return Result<std::string>::Error(ConnectionMessage(connection_));
        if (!text.empty()) text += '\n';
        text += check.ColumnText(0);
    }
    return text.empty() ? std::string("ok") : text;
}

Status Database::Vacuum() {
    std::string error;
    if (!Exec("VACUUM;", error)) return Status::Error(error);
    return {};
}

bool Database::BackupTo(const std::string& path, std::string& error) {
    if (!connection_) {
        error = kNotOpen;
        return false;
    }
    return CopyDatabase(connection_, path, error);
}

bool CopyDatabase(sqlite3* source, const std::string& path, std::string& error) {
    sqlite3* destination = nullptr;
    if (sqlite3_open_v2(path.c_str(), &destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = destination ? sqlite3_errmsg(destination) : "无法创建备份文件";
        sqlite3_close(destination);
        return false;
    }
    HardenConnection(destination);
    // Written through the system's file cache like any file copy, without waiting for the disk at
    // every page; whoever renames the finished copy into place flushes it once before.
    sqlite3_exec(destination, "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);

    bool copied = false;
    if (sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main")) {
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        copied = step == SQLITE_DONE && finish == SQLITE_OK;
    }
    if (copied) {
        // The copy is one file: out of WAL mode it leaves no "-wal" or "-shm" beside itself when
        // someone merely reads it. The database opens it in WAL mode again when it is restored.
        sqlite3_exec(destination, "PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
        if (sqlite3_close(destination) != SQLITE_OK) {
            error = "关闭备份文件失败";
            return false;
        }
        return true;
    }
    error = sqlite3_errmsg(destination);
    sqlite3_close(destination);
    return false;
}

// --- Statement ---------------------------------------------------------------------------------

Statement::Statement(sqlite3* connection, const std::string& sql, std::string& error) : connection_(connection) {
    if (!connection_) {
        error = kNotOpen;
        return;
    }
    if (sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(connection_);
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

Statement::~Statement() {
    if (statement_) sqlite3_finalize(statement_);
}

void Statement::BindInt64(int index, int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
}

void Statement::BindInt(int index, int32_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, static_cast<sqlite3_int64>(value));
}

void Statement::BindText(int index, const std::string& value) {
    if (statement_)
        sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

int Statement::Step(std::string& error) {
    const int rc = statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    error = ConnectionMessage(connection_);
    return kStepFailed;
}

void Statement::Reset() {
    if (statement_) sqlite3_reset(statement_);
}

int64_t Statement::ColumnInt64(int column) const { return statement_ ? sqlite3_column_int64(statement_, column) : 0; }

int32_t Statement::ColumnInt(int column) const { return statement_ ? sqlite3_column_int(statement_, column) : 0; }

std::string Statement::ColumnText(int column) const {
    if (!statement_) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}
