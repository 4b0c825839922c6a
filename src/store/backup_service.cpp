#include "store/backup_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/file_sync.h"
#include "store/database.h"
#include "store/migrations.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAutoBackupsKept = 7;


std::function<wxDateTime()>& ClockHook() {
    static std::function<wxDateTime()> hook;
    return hook;
}

wxDateTime Now() { return ClockHook() ? ClockHook()() : wxDateTime::Now(); }

fs::path FsPath(const wxString& path) {
#ifdef _WIN32
    return fs::path(path.ToStdWstring());
#else
    return fs::path(path.utf8_string());
#endif
}

bool RemoveFileQuietly(const wxString& path) {
    std::error_code ec;
    fs::remove(FsPath(path), ec);
    return !ec;
}

// Replaces "to" by "from" in one step (both in the same folder).
bool RenameOver(const wxString& from, const wxString& to) {
    std::error_code ec;
    fs::rename(FsPath(from), FsPath(to), ec);
    return !ec;
}

// Renames a finished copy that was flushed over target and flushes the folder: after a power cut
// target is either what it was or the complete copy.
bool RenameDurably(const wxString& temporary, const wxString& target) {
    if (!RenameOver(temporary, target)) return false;
    platform::FlushFolderToDisk(wxFileName(target).GetPath().utf8_string());
    return true;
}

bool CopyOver(const wxString& from, const wxString& to) {
    std::error_code ec;
    fs::copy_file(FsPath(from), FsPath(to), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

wxString BackupFilePath(const wxString& name) { return wxFileName(BackupDirectory(), name).GetFullPath(); }

// A name beside the target that is not taken, for a copy that is renamed into place.
wxString FreeTemporaryName(const wxString& target) {
    wxString candidate = target + ".tmp";
    for (int n = 2; wxFileName::Exists(candidate) && n < 1000; ++n) candidate = wxString::Format("%s.%d.tmp", target, n);
    return candidate;
}

enum class CopyOutcome { kDone, kCopyFailed, kReplaceFailed };

// Copies the database into temporary and renames that over target, so that a failure leaves
// target as it was and no half-written file under its name.
CopyOutcome CopyDatabaseInto(Database& database, const wxString& target, const wxString& temporary,
                             std::string& copyError) {
    RemoveFileQuietly(temporary);
    if (!database.BackupTo(temporary.utf8_string(), copyError)) {
        RemoveFileQuietly(temporary);
        return CopyOutcome::kCopyFailed;
    }
    if (!platform::FlushFileToDisk(temporary.utf8_string())) {
        RemoveFileQuietly(temporary);
        copyError = "无法把副本写入磁盘";
        return CopyOutcome::kCopyFailed;
    }
    if (!RenameDurably(temporary, target)) {
        RemoveFileQuietly(temporary);
        return CopyOutcome::kReplaceFailed;
    }
    return CopyOutcome::kDone;
}

// Removes what backups cut off by the end of the process left behind: their temporary copies and
// the journals SQLite kept beside them.
void RemoveInterruptedBackups() {
    const wxString folder = BackupDirectory();
    if (!wxDirExists(folder)) return;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    std::vector<wxString> leftovers;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        for (const char* suffix : {".db.tmp", ".db.tmp-journal", ".db.tmp-wal", ".db.tmp-shm"})
            if (name.EndsWith(suffix)) leftovers.push_back(wxFileName(folder, name).GetFullPath());
    for (const wxString& path : leftovers) RemoveFileQuietly(path);
}

// Newest first; entries whose time can't be read go last. Ties and unreadable times are ordered
// by the greater path first, which makes this a strict weak order.
bool NewerFirst(const BackupInfo& a, const BackupInfo& b) {
    const bool aValid = a.modified.IsValid();
    const bool bValid = b.modified.IsValid();
    if (aValid != bValid) return aValid;
    if (aValid && a.modified != b.modified) return a.modified.IsLaterThan(b.modified);
    return a.path.compare(b.path) > 0;
}

// The ".db" files of the backup folder (only the automatic ones when asked), newest first.
std::vector<BackupInfo> CollectBackups(bool automaticOnly) {
    std::vector<BackupInfo> found;
    const wxString folder = BackupDirectory();
    if (!wxDirExists(folder)) return found;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) return found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name)) {
        const wxFileName file(folder, name);
        if (file.GetExt() != "db") continue;
        if (automaticOnly && !name.StartsWith("auto-")) continue;
        found.push_back({file.GetFullPath(), file.GetModificationTime(), file.GetSize()});
    }
    std::sort(found.begin(), found.end(), NewerFirst);
    return found;
}

// --- checking a file that outside hands offer ------------------------------------------------------

class ReadOnlyFile {
public:
    ~ReadOnlyFile() { sqlite3_close(handle_); }
    // Opens the file for reading only; on failure message is SQLite's text when it gave one.
    bool Open(const wxString& path, std::string& message) {
        if (sqlite3_open_v2(path.utf8_string().c_str(), &handle_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            HardenConnection(handle_);
            return true;
        }
        if (handle_) message = sqlite3_errmsg(handle_);
        return false;
    }
    sqlite3* Handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};

// How the checks shared by import and restore name the file they look at. The texts that end in
// "：" are followed by the path or by SQLite's message.
struct FileWords {
    const char* missing;
    const char* folder;
    const char* not_regular;
    const char* empty;
    const char* live;
    const char* cannot_open;
    const char* cannot_check;
    const char* damaged;
    const char* cannot_read_version;
    const char* unsupported_version;
    const char* cannot_read_schema;
    const char* cannot_upgrade;
    const char* not_ours;
};

constexpr FileWords kConfigWords{"配置文件不存在：",
                                 "所选的是文件夹，不是配置文件：",
                                 "所选的不是普通文件，不能作为配置文件：",
                                 "配置文件为空：",
                                 "所选文件是当前正在使用的数据库，不能导入。",
                                 "无法打开配置文件",
                                 "无法校验配置文件：",
                                 "配置文件损坏：\n",
                                 "无法读取配置版本：",
                                 "配置版本不受支持（版本 %d，当前支持最高 %d）。",
                                 "无法读取配置结构：",
                                 "配置文件无法升级到当前版本：",
                                 "所选文件不是 Zendrik 的完整配置。"};
constexpr FileWords kBackupWords{"备份文件不存在：",
                                 "所选的是文件夹，不是备份文件：",
                                 "所选的不是普通文件，不能作为备份文件：",
                                 "备份文件为空：",
                                 "所选文件是当前正在使用的数据库，不能用来恢复。",
                                 "无法打开备份文件",
                                 "无法校验备份文件：",
                                 "备份文件损坏：\n",
                                 "无法读取备份版本：",
                                 "备份版本不受支持（版本 %d，当前支持最高 %d）。",
                                 "无法读取备份结构：",
                                 "备份文件无法升级到当前版本：",
                                 "所选文件不是 Zendrik 的有效备份。"};

// Where a chosen file is copied and checked; the copy that passes becomes the staged restore.
wxString ScratchPath() { return PendingRestorePath() + ".tmp"; }

bool Exists(const wxString& path) {
    std::error_code ec;
    return fs::symlink_status(FsPath(path), ec).type() != fs::file_type::not_found && !ec;
}

// A database file with the logs and the index SQLite keeps beside it.
constexpr std::array<const char*, 4> kWithCompanions = {"", "-wal", "-journal", "-shm"};

void RemoveWithCompanions(const wxString& path) {
    for (const char* suffix : kWithCompanions) RemoveFileQuietly(path + suffix);
}

bool AnyWithCompanions(const wxString& path) {
    return std::any_of(kWithCompanions.begin(), kWithCompanions.end(),
                       [&](const char* suffix) { return Exists(path + suffix); });
}

// Moves a database file and its logs (so SQLite finds them with it again); the index is rebuilt
// from the log and is not moved.
bool MoveWithLogs(const wxString& from, const wxString& to) {
    for (const char* suffix : {"", "-wal", "-journal"})
        if (Exists(from + suffix) && !RenameOver(from + suffix, to + suffix)) return false;
    return true;
}

bool IsLiveDatabaseFile(const wxString& destination, const wxString& databasePath) {
    const auto normalized = [](const wxString& path) {
        wxFileName name(path);
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG);
        return name.GetFullPath();
    };
    const wxString target = normalized(destination);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const wxString live = databasePath + suffix;
        if (target.IsSameAs(normalized(live), false)) return true;
        std::error_code ec;
        if (fs::equivalent(FsPath(destination), FsPath(live), ec) && !ec) return true;
    }
    return false;
}

bool IsEmptyFile(const wxString& path) {
    std::error_code ec;
    return fs::file_size(FsPath(path), ec) == 0 && !ec;
}

// What can be said about the chosen file before SQLite opens it (a folder or a pipe is never
// handed to SQLite).
bool CheckChosenFile(const wxString& path, const FileWords& words, wxString& error) {
    std::error_code ec;
    const fs::file_type type = fs::status(FsPath(path), ec).type();
    if (type == fs::file_type::not_found || type == fs::file_type::none) {
        error = U(words.missing) + path;
        return false;
    }
    if (type == fs::file_type::directory) {
        error = U(words.folder) + path;
        return false;
    }
    if (type != fs::file_type::regular) {
        error = U(words.not_regular) + path;
        return false;
    }
    if (IsLiveDatabaseFile(path, DatabasePath())) {
        error = U(words.live);
        return false;
    }
    if (IsEmptyFile(path)) {
        error = U(words.empty) + path;
        return false;
    }
    return true;
}

// The check's lines for a message box: the first ten, then how many more there are.
std::string ShownCheckLines(const std::vector<std::string>& lines) {
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < lines.size() && i < kShown; ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    if (lines.size() > kShown) text += "\n……（另有 " + std::to_string(lines.size() - kShown) + " 行）";
    return text;
}

// SQLite's names are the same in any ASCII letter case.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The words and signs of a statement without its layout: spaces and comments dropped, names and
// keywords in lower case and unquoted, string literals as written. Two texts that read the same
// to SQLite apart from layout and quoting give the same tokens.
std::vector<std::string> SqlTokens(const std::string& sql) {
    const auto isWordChar = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c >= 0x80;
    };
    std::vector<std::string> tokens;
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t end = sql.find('\n', i);
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'') {
            size_t j = i + 1;
            while (j < n && !(sql[j] == '\'' && (j + 1 >= n || sql[j + 1] != '\''))) j += sql[j] == '\'' ? 2 : 1;
            j = std::min(j + 1, n);
            tokens.push_back(sql.substr(i, j - i));
            i = j;
        } else if (c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : static_cast<char>(c);
            std::string name;
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] != close) {
                    name += sql[j++];
                } else if (close != ']' && j + 1 < n && sql[j + 1] == close) {
                    name += close;
                    j += 2;
                } else {
                    ++j;
                    break;
                }
            }
            tokens.push_back(AsciiLower(name));
            i = j;
        } else if (isWordChar(c)) {
            size_t j = i;
            while (j < n && isWordChar(static_cast<unsigned char>(sql[j]))) ++j;
            tokens.push_back(AsciiLower(sql.substr(i, j - i)));
            i = j;
        } else {
            tokens.emplace_back(1, static_cast<char>(c));
            ++i;
        }
    }
    return tokens;
}

// One entry of a schema: a table, index, trigger or view with its statement's tokens.
struct SchemaEntry {
    std::string type;
    std::string name;
    std::string table;
    std::vector<std::string> tokens;

    auto operator<=>(const SchemaEntry&) const = default;
};

bool ReadSchema(sqlite3* handle, std::vector<SchemaEntry>& schema, std::string& message) {
    Statement query(handle, "SELECT type, name, tbl_name, sql FROM sqlite_master;", message);
    if (!query.Handle()) return false;
    int step;
    while ((step = query.Step(message)) == kStepRow)
        schema.push_back({query.ColumnText(0), AsciiLower(query.ColumnText(1)), AsciiLower(query.ColumnText(2)),
                          SqlTokens(query.ColumnText(3))});
    if (step != kStepDone) return false;
    std::sort(schema.begin(), schema.end());
    return true;
}

// The schema this program's migration makes, built once in memory.
const std::vector<SchemaEntry>* OwnSchema(std::string& message) {
    static const std::pair<bool, std::vector<SchemaEntry>> own = [] {
        std::pair<bool, std::vector<SchemaEntry>> built{false, {}};
        Database memory;
        std::string ignored;
        built.first = memory.Open(":memory:", ignored) && ReadSchema(memory.Handle(), built.second, ignored);
        return built;
    }();
    if (!own.first) {
        message = "无法建立数据库结构";
        return nullptr;
    }
    return &own.second;
}

// After migration: exactly the program's tables with their columns, types, defaults and
// constraints, and its indexes; nothing else (no triggers, no views).
bool HasOwnSchema(sqlite3* handle, const FileWords& words, wxString& error) {
    std::string message;
    std::vector<SchemaEntry> schema;
    const std::vector<SchemaEntry>* own = OwnSchema(message);
    if (!own || !ReadSchema(handle, schema, message)) {
        error = U(words.cannot_read_schema) + U(message);
        return false;
    }
    if (schema != *own) {
        error = U(words.not_ours);
        return false;
    }
    return true;
}

// Whether the file has every table of a complete configuration (it may have more).
bool HasEveryTable(sqlite3* handle, const FileWords& words, wxString& error) {
    static const std::array<const char*, 8> kTables = {"apps",
                                                       "categories",
                                                       "notes",
                                                       "note_history",
                                                       "automation_rules",
                                                       "automation_rule_params",
                                                       "automation_run_history",
                                                       "settings"};
    std::string message;
    std::vector<std::string> names;
    {
        Statement tables(handle, "SELECT name FROM sqlite_master WHERE type = 'table';", message);
        if (!tables.Handle()) {
            error = U(words.cannot_read_schema) + U(message);
            return false;
        }
        while (tables.Step(message) == kStepRow) names.push_back(tables.ColumnText(0));
    }
    const bool complete = std::all_of(kTables.begin(), kTables.end(), [&](const char* table) {
        return std::find(names.begin(), names.end(), table) != names.end();
    });
    if (!complete) error = U(words.not_ours);
    return complete;
}

// Copies the file through SQLite (with what its "-wal" holds) into the scratch file.
bool CopyToScratch(const wxString& path, const wxString& scratch, const FileWords& words, wxString& error) {
    ReadOnlyFile source;
    std::string message;
    if (!source.Open(path, message)) {
        error = U(words.cannot_open);
        if (source.Handle()) error += U("：") + U(message);
        return false;
    }
    // Reading the schema tells a file that is no database (or has a broken schema) apart.
    bool copied = false;
    {
        Statement probe(source.Handle(), "SELECT count(*) FROM sqlite_master;", message);
        copied = probe.Handle() && probe.Step(message) == kStepRow;
    }
    if (copied) copied = CopyDatabase(source.Handle(), scratch.utf8_string(), message);
    if (!copied) error = U(words.cannot_check) + U(message);
    return copied;
}

// Runs on the scratch copy what the next start will run on it: a read-write connection as the
// program opens it (so the integrity check also sees CHECK constraints), the version range, the
// migration, then the schema it ends with.
bool CheckScratch(const wxString& scratch, const FileWords& words, bool completeConfiguration, wxString& error) {
    Database copy;
    std::string message;
    if (!copy.OpenForChecking(scratch.utf8_string(), message)) {
        error = U(words.cannot_check) + U(message);
        return false;
    }
    {
        Statement check(copy.Handle(), "PRAGMA integrity_check;", message);
        if (!check.Handle()) {
            error = U(words.cannot_check) + U(message);
            return false;
        }
        std::vector<std::string> lines;
        while (check.Step(message) == kStepRow)
            if (sqlite3_column_text(check.Handle(), 0)) lines.push_back(check.ColumnText(0));
        if (lines.size() != 1 || lines[0] != "ok") {
            error = U(words.damaged) + U(ShownCheckLines(lines));
            return false;
        }
    }
    int version = 0;
    {
        Statement query(copy.Handle(), "PRAGMA user_version;", message);
        if (!query.Handle()) {
            error = U(words.cannot_read_version) + U(message);
            return false;
        }
        if (query.Step(message) == kStepRow) version = query.ColumnInt(0);
    }
    if (version < 1 || version > kSchemaVersion) {
        error = wxString::Format(U(words.unsupported_version), version, kSchemaVersion);
        return false;
    }
    if (completeConfiguration && !HasEveryTable(copy.Handle(), words, error)) return false;
    if (!copy.Migrate(message)) {
        error = U(words.cannot_upgrade) + U(message);
        return false;
    }
    return HasOwnSchema(copy.Handle(), words, error);
}

// Leaves the checked copy of the file at ScratchPath(), or nothing there and the reason.
bool MakeCheckedCopy(const wxString& path, const FileWords& words, bool completeConfiguration, wxString& error) {
    if (!CheckChosenFile(path, words, error)) return false;
    const wxString scratch = ScratchPath();
    RemoveWithCompanions(scratch);
    const bool checked =
        CopyToScratch(path, scratch, words, error) && CheckScratch(scratch, words, completeConfiguration, error);
    if (!checked) RemoveWithCompanions(scratch);
    return checked;
}

// The checked copy becomes the staged restore (replacing one staged before).
bool StageCheckedCopy(wxString& error) {
    const wxString staged = PendingRestorePath();
    if (!platform::FlushFileToDisk(ScratchPath().utf8_string()) || !RenameDurably(ScratchPath(), staged)) {
        RemoveWithCompanions(ScratchPath());
        error = U("无法准备恢复文件：") + staged;
        return false;
    }
    return true;
}

wxString KeptDatabasePath() { return DatabasePath() + ".before-restore"; }

}  // namespace

void SetBackupClockForTesting(std::function<wxDateTime()> clock) { ClockHook() = std::move(clock); }

bool EnsureBackupDirectory(wxString& error) {
    const wxString folder = BackupDirectory();
    if (wxDirExists(folder)) return true;
    wxLogNull quiet;
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        error = U("无法创建备份目录：") + folder;
        return false;
    }
    return true;
}

bool CreateAutoBackup(Database& database, wxString& error) {
    if (!EnsureBackupDirectory(error)) return false;
    RemoveInterruptedBackups();
    const wxString path = BackupFilePath("auto-" + Now().Format("%Y%m%d") + ".db");
    if (wxFileExists(path)) return true;

    std::string copyError;
    switch (CopyDatabaseInto(database, path, path + ".tmp", copyError)) {
        case CopyOutcome::kDone:
            PruneAutoBackups();
            return true;
        case CopyOutcome::kCopyFailed:
            error = U("自动备份失败：") + U(copyError);
            return false;
        case CopyOutcome::kReplaceFailed:
            break;
    }
    error = U("自动备份失败：") + U("无法覆盖已有文件：") + path;
    return false;
}

void PruneAutoBackups() {
    const std::vector<BackupInfo> automatic = CollectBackups(true);
    for (size_t i = kAutoBackupsKept; i < automatic.size(); ++i) RemoveFileQuietly(automatic[i].path);
}

bool CreateBackup(Database& database, const wxString& prefix, wxString& error, wxString* createdPath) {
    if (!EnsureBackupDirectory(error)) return false;
    RemoveInterruptedBackups();
    const wxString path = BackupFilePath(prefix + "-" + Now().Format("%Y%m%d-%H%M%S") + ".db");

    std::string copyError;
    switch (CopyDatabaseInto(database, path, path + ".tmp", copyError)) {
        case CopyOutcome::kDone:
            if (createdPath) *createdPath = path;
            return true;
        case CopyOutcome::kCopyFailed:
            error = U("创建备份失败：") + U(copyError);
            return false;
        case CopyOutcome::kReplaceFailed:
            break;
    }
    error = U("创建备份失败：") + U("无法覆盖已有文件：") + path;
    return false;
}

std::vector<BackupInfo> ListBackups() { return CollectBackups(false); }

bool ExportFullConfig(Database& database, const wxString& path, wxString& error) {
    if (path.empty()) {
        error = U("导出路径不能为空。");
        return false;
    }
    if (!database.Path().empty() && IsLiveDatabaseFile(path, U(database.Path()))) {
        error = U("不能覆盖当前正在使用的数据库。");
        return false;
    }
    std::string copyError;
    switch (CopyDatabaseInto(database, path, FreeTemporaryName(path), copyError)) {
        case CopyOutcome::kDone:
            return true;
        case CopyOutcome::kCopyFailed:
            error = U("导出全部配置失败：") + U(copyError);
            return false;
        case CopyOutcome::kReplaceFailed:
            break;
    }
    error = U("无法覆盖已有文件：") + path;
    return false;
}

bool ValidateConfigFile(const wxString& path, wxString& error) {
    const bool valid = MakeCheckedCopy(path, kConfigWords, true, error);
    RemoveWithCompanions(ScratchPath());
    return valid;
}

bool ScheduleImport(const wxString& path, wxString& error) {
    return MakeCheckedCopy(path, kConfigWords, true, error) && StageCheckedCopy(error);
}

bool ScheduleRestore(const wxString& path, wxString& error) {
    return MakeCheckedCopy(path, kBackupWords, false, error) && StageCheckedCopy(error);
}

bool ApplyPendingRestore(wxString& error, bool* applied) {
    if (applied) *applied = false;
    RemoveWithCompanions(ScratchPath());  // a check cut off in the last session
    const wxString staged = PendingRestorePath();
    if (!wxFileExists(staged)) return true;
    // An applied file that could not be deleted was emptied instead: it is done.
    if (IsEmptyFile(staged)) {
        RemoveFileQuietly(staged);
        return true;
    }
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    error = U("无法应用待恢复的数据库备份：") + staged;

    // The database moves aside with its logs, so that they are never replayed into the restored
    // file and come back with it if the restored file fails to open. Only the latest one is kept.
    RemoveWithCompanions(kept);
    if (AnyWithCompanions(kept)) return false;
    const auto putBack = [&] {
        RemoveFileQuietly(database);
        MoveWithLogs(kept, database);
    };
    if (!MoveWithLogs(database, kept)) {
        MoveWithLogs(kept, database);
        return false;
    }
    RemoveFileQuietly(database + "-shm");
    if (AnyWithCompanions(database)) {
        MoveWithLogs(kept, database);
        return false;
    }
    if (!RenameOver(staged, database)) {
        if (!CopyOver(staged, database)) {
            putBack();
            return false;
        }
        if (!RemoveFileQuietly(staged)) {
            wxLogNull quiet;
            wxFile truncate(staged, wxFile::write);
        }
    }
    error.clear();
    if (applied) *applied = true;
    return true;
}

bool RevertAppliedRestore(wxString& error) {
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    RemoveWithCompanions(database);
    if (AnyWithCompanions(database) || !MoveWithLogs(kept, database)) {
        error = U("无法换回恢复前的数据库：") + kept;
        return false;
    }
    return true;
}
