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
    if (!RenameOver(temporary, target)) {
        RemoveFileQuietly(temporary);
        return CopyOutcome::kReplaceFailed;
    }
    return CopyOutcome::kDone;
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

// --- reading a foreign database file ---------------------------------------------------------------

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

// How the checks shared by import and restore name the file they look at.
struct FileWords {
    const char* cannot_open;
    const char* cannot_check;
    const char* damaged;
    const char* cannot_read_version;
    const char* unsupported_version;
};

constexpr FileWords kConfigWords{"无法打开配置文件", "无法校验配置文件：", "配置文件损坏：\n", "无法读取配置版本：",
                                 "配置版本不受支持（版本 %d，当前支持最高 %d）。"};
constexpr FileWords kBackupWords{"无法打开备份文件", "无法校验备份文件：", "备份文件损坏：\n", "无法读取备份版本：",
                                 "备份版本不受支持（版本 %d，当前支持最高 %d）。"};

// Opens the file read-only, requires an integrity check of exactly "ok" and reads its schema
// version (0 when there is none).
bool OpenAndCheck(const wxString& path, const FileWords& words, ReadOnlyFile& file, int& version, wxString& error) {
    std::string message;
    if (!file.Open(path, message)) {
        error = U(words.cannot_open);
        if (file.Handle()) error += U("：") + U(message);
        return false;
    }
    {
        Statement check(file.Handle(), "PRAGMA integrity_check;", message);
        if (!check.Handle()) {
            error = U(words.cannot_check) + U(message);
            return false;
        }
        std::string rows;
        while (check.Step(message) == kStepRow) {
            if (!sqlite3_column_text(check.Handle(), 0)) continue;
            if (!rows.empty()) rows += '\n';
            rows += check.ColumnText(0);
        }
        if (rows != "ok") {
            error = U(words.damaged) + U(rows);
            return false;
        }
    }
    Statement query(file.Handle(), "PRAGMA user_version;", message);
    if (!query.Handle()) {
        error = U(words.cannot_read_version) + U(message);
        return false;
    }
    version = query.Step(message) == kStepRow ? query.ColumnInt(0) : 0;
    return true;
}

bool UnsupportedVersion(const FileWords& words, int version, wxString& error) {
    error = wxString::Format(U(words.unsupported_version), version, kSchemaVersion);
    return false;
}

// Whether the file has every table of a configuration and nothing that runs code of its own.
bool HasCompleteSchema(sqlite3* handle, wxString& error) {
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
            error = U("无法读取配置结构：") + U(message);
            return false;
        }
        while (tables.Step(message) == kStepRow) names.push_back(tables.ColumnText(0));
    }
    bool complete = std::all_of(kTables.begin(), kTables.end(), [&](const char* table) {
        return std::find(names.begin(), names.end(), table) != names.end();
    });
    if (complete) {
        // The program's schema has no triggers or views; a file that brings some is not ours.
        Statement extras(handle, "SELECT 1 FROM sqlite_master WHERE type IN ('trigger', 'view') LIMIT 1;", message);
        if (!extras.Handle()) {
            error = U("无法读取配置结构：") + U(message);
            return false;
        }
        complete = extras.Step(message) == kStepDone;
    }
    if (!complete) error = U("所选文件不是 Zendrik 的完整配置。");
    return complete;
}

// Copies the file over the staged restore, through a temporary file beside it.
bool StageFile(const wxString& path, wxString& error) {
    const wxString staged = PendingRestorePath();
    const wxString temporary = staged + ".tmp";
    if (!CopyOver(path, temporary) || !RenameOver(temporary, staged)) {
        RemoveFileQuietly(temporary);
        error = U("无法准备恢复文件：") + staged;
        return false;
    }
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
    if (!wxFileExists(path)) {
        error = U("配置文件不存在：") + path;
        return false;
    }
    ReadOnlyFile file;
    int version = 0;
    if (!OpenAndCheck(path, kConfigWords, file, version, error)) return false;
    if (version < 1 || version > kSchemaVersion) return UnsupportedVersion(kConfigWords, version, error);
    return HasCompleteSchema(file.Handle(), error);
}

bool ScheduleImport(const wxString& path, wxString& error) {
    if (!ValidateConfigFile(path, error)) return false;
    if (!wxFileExists(path)) {
        error = U("备份文件不存在：") + path;
        return false;
    }
    return StageFile(path, error);
}

bool ScheduleRestore(const wxString& path, wxString& error) {
    if (!wxFileExists(path)) {
        error = U("备份文件不存在：") + path;
        return false;
    }
    // Older backups may lack tables and still restore; but a file that would make every later
    // start fail is refused here, while the current database is still in place.
    {
        ReadOnlyFile file;
        int version = 0;
        if (!OpenAndCheck(path, kBackupWords, file, version, error)) return false;
        if (version > kSchemaVersion) return UnsupportedVersion(kBackupWords, version, error);
    }
    return StageFile(path, error);
}

bool ApplyPendingRestore(wxString& error) {
    const wxString staged = PendingRestorePath();
    if (!wxFileExists(staged)) return true;
    // An applied file that could not be deleted was emptied instead: it is done.
    if (IsEmptyFile(staged)) {
        RemoveFileQuietly(staged);
        return true;
    }
    const wxString database = DatabasePath();
    const wxString failed = U("无法应用待恢复的数据库备份：") + staged;

    // The old write-ahead log must go first, or SQLite would replay it into the restored file.
    RemoveFileQuietly(database + "-wal");
    RemoveFileQuietly(database + "-shm");
    if (wxFileName::Exists(database + "-wal")) {
        error = failed;
        return false;
    }
    if (RenameOver(staged, database)) return true;

    if (!CopyOver(staged, database)) {
        error = failed;
        return false;
    }
    if (!RemoveFileQuietly(staged)) {
        wxLogNull quiet;
        wxFile truncate(staged, wxFile::write);
    }
    return true;
}
