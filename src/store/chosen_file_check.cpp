#include "store/chosen_file_check.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/file_sync.h"
#include "store/automation_repository.h"
#include "store/backup_files.h"
#include "store/database.h"
#include "store/migrations.h"
#include "store/note.h"

namespace fs = std::filesystem;
using namespace store_files;

namespace {

// How the checks shared by import and restore name the file they look at. The texts that end in
// "：" are followed by the path or by SQLite's message.
struct FileWords {
    const char* missing;
    const char* folder;
    const char* not_regular;
    const char* empty;
    const char* too_big;
    const char* live;
    const char* cannot_open;
    const char* cannot_check;
    const char* damaged;
    const char* cannot_read_version;
    const char* unsupported_version;
    const char* cannot_read_schema;
    const char* cannot_upgrade;
    const char* not_ours;
    const char* unusable;
};

constexpr FileWords kConfigWords{"配置文件不存在：",
                                 "所选的是文件夹，不是配置文件：",
                                 "所选的不是普通文件，不能作为配置文件：",
                                 "配置文件为空：",
                                 "配置文件太大，数据目录所在的磁盘空间不够：",
                                 "所选文件是当前正在使用的数据库，不能导入。",
                                 "无法打开配置文件",
                                 "无法校验配置文件：",
                                 "配置文件损坏：\n",
                                 "无法读取配置版本：",
                                 "配置版本不受支持（版本 %d，当前支持最高 %d）。",
                                 "无法读取配置结构：",
                                 "配置文件无法升级到当前版本：",
                                 "所选文件不是 Zendrik 的完整配置。",
                                 "配置文件中有程序无法使用的数据：\n"};
constexpr FileWords kBackupWords{"备份文件不存在：",
                                 "所选的是文件夹，不是备份文件：",
                                 "所选的不是普通文件，不能作为备份文件：",
                                 "备份文件为空：",
                                 "备份文件太大，数据目录所在的磁盘空间不够：",
                                 "所选文件是当前正在使用的数据库，不能用来恢复。",
                                 "无法打开备份文件",
                                 "无法校验备份文件：",
                                 "备份文件损坏：\n",
                                 "无法读取备份版本：",
                                 "备份版本不受支持（版本 %d，当前支持最高 %d）。",
                                 "无法读取备份结构：",
                                 "备份文件无法升级到当前版本：",
                                 "所选文件不是 Zendrik 的有效备份。",
                                 "备份文件中有程序无法使用的数据：\n"};

// What the check copies into the data folder (the file and its log) leaves there at least this much.
constexpr uintmax_t kFreeSpaceKept = 64u << 20;

// Whether a copy of the file with its log fits into the data folder's disk.
bool FitsIntoDataFolder(const wxString& path) {
    std::error_code ec;
    uintmax_t size = fs::file_size(FsPath(path), ec);
    if (ec) return true;  // what can't be measured is left to the later steps
    if (const uintmax_t log = fs::file_size(FsPath(path + "-wal"), ec); !ec) size += log;
    const fs::space_info space = fs::space(FsPath(DataDirectory()), ec);
    return ec || (size <= space.available && space.available - size >= kFreeSpaceKept);
}

// What can be said about the chosen file before SQLite opens it: a folder, a pipe or a device is
// never handed to SQLite (not as the file, nor as a log beside it), and a file is only copied
// when the copy fits.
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
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        const fs::file_type companion = fs::status(FsPath(path + suffix), ec).type();
        if (companion != fs::file_type::not_found && companion != fs::file_type::none &&
            companion != fs::file_type::regular) {
            error = U(words.not_regular) + path + suffix;
            return false;
        }
    }
    if (!FitsIntoDataFolder(path)) {
        error = U(words.too_big) + path;
        return false;
    }
    return true;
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

// One number that a query gives (0 when it gives none); false with SQLite's message on a failure.
bool QueryNumber(sqlite3* handle, const std::string& sql, int64_t& number, std::string& message) {
    Statement query(handle, sql, message);
    if (!query.Handle()) return false;
    const int step = query.Step(message);
    number = step == kStepRow ? query.ColumnInt64(0) : 0;
    return step != kStepFailed;
}

// Adds a line when rows of the column meet the condition (an SQL expression on the column "c").
bool CountRows(sqlite3* handle, const std::string& table, const std::string& column, const std::string& condition,
               const char* problem, std::vector<std::string>& lines, std::string& message) {
    int64_t rows = 0;
    if (!QueryNumber(
            handle,
            "SELECT count(*) FROM (SELECT \"" + column + "\" AS c FROM \"" + table + "\") WHERE " + condition + ";",
            rows, message))
        return false;
    if (rows > 0) lines.push_back("表 " + table + " 的 " + column + " 列有 " + std::to_string(rows) + problem);
    return true;
}

// The largest number the program takes in a column that is not an id: a note's version up to the
// last one a save numbers, any other up to the 32 bits it is read into.
int64_t HighestNumber(const std::string& table, const std::string& column) {
    return column == "version" && (table == "notes" || table == "note_history") ? kLastNoteVersion : INT32_MAX;
}

// Values that the program's schema lets through but the program can't work with, each as a line
// for the user: a value of another type than its column's (SQLite keeps "abc" in an INTEGER
// column), a number beyond what the program reads it into (all but the ids), an id sequence that
// can't give another id (every later add would fail), and a note whose version is not ahead of its
// history (its next save would collide with a saved version). Runs on the migrated copy, whose
// names are the program's own.
bool FindUnusableValues(sqlite3* handle, std::vector<std::string>& lines, std::string& message) {
    std::vector<std::string> tables;
    {
        Statement query(handle,
                        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                        "ORDER BY name;",
                        message);
        if (!query.Handle()) return false;
        while (query.Step(message) == kStepRow) tables.push_back(query.ColumnText(0));
    }
    for (const std::string& table : tables) {
        std::vector<std::pair<std::string, std::string>> columns;  // name, declared type
        {
            Statement info(handle, "PRAGMA table_info(\"" + table + "\");", message);
            if (!info.Handle()) return false;
            while (info.Step(message) == kStepRow)
                columns.emplace_back(info.ColumnText(1), AsciiLower(info.ColumnText(2)));
        }
        for (const auto& [column, type] : columns) {
            const bool isId = column == "id" || column.ends_with("_id");
            const std::string outOfRange = "typeof(c) = 'integer' AND c NOT BETWEEN -2147483648 AND " +
                                           std::to_string(HighestNumber(table, column));
            const bool checked =
                type == "integer" ? CountRows(handle, table, column, "c IS NOT NULL AND typeof(c) != 'integer'",
                                              " 行不是整数。", lines, message) &&
                                        (isId || CountRows(handle, table, column, outOfRange,
                                                           " 行超出程序能处理的范围。", lines, message))
                : type == "text" ? CountRows(handle, table, column, "c IS NOT NULL AND typeof(c) != 'text'",
                                             " 行不是文本。", lines, message)
                                 : true;
            if (!checked) return false;
        }
        if (columns.empty() || columns.front().first != "id") continue;
        // The next id is one past the greater of the largest id and the stored sequence.
        int64_t used = 0;
        if (!QueryNumber(handle,
                         "SELECT max(ifnull((SELECT max(id) FROM \"" + table +
                             "\"), 0), ifnull((SELECT max(CAST(seq AS INTEGER)) FROM sqlite_sequence WHERE name = '" +
                             table + "'), 0));",
                         used, message))
            return false;
        if (used == INT64_MAX) lines.push_back("表 " + table + " 的编号已用到上限，无法再添加记录。");
    }
    Statement behind(handle,
                     "SELECT n.id, n.version, max(h.version) FROM notes n JOIN note_history h ON h.note_id = n.id "
                     "GROUP BY n.id HAVING max(h.version) > n.version ORDER BY n.id;",
                     message);
    if (!behind.Handle()) return false;
    int step;
    while ((step = behind.Step(message)) == kStepRow)
        lines.push_back("记事 " + std::to_string(behind.ColumnInt64(0)) + " 的版本号 " +
                        std::to_string(behind.ColumnInt64(1)) + " 落后于它的历史版本 " +
                        std::to_string(behind.ColumnInt64(2)) + "，无法再保存。");
    return step != kStepFailed;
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
    std::vector<std::string> lines;
    if (!RunIntegrityCheck(copy.Handle(), false, lines, message)) {
        error = U(words.cannot_check) + U(message);
        return false;
    }
    if (lines.size() != 1 || lines[0] != "ok") {
        error = U(words.damaged) + U(ShownCheckLines(lines));
        return false;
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
    if (!HasOwnSchema(copy.Handle(), words, error)) return false;
    lines.clear();
    if (!FindUnusableValues(copy.Handle(), lines, message)) {
        error = U(words.cannot_check) + U(message);
        return false;
    }
    if (!lines.empty()) {
        error = U(words.unusable) + U(ShownCheckLines(lines));
        return false;
    }
    return true;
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

std::optional<StagedChange>& LastStaged() {
    static std::optional<StagedChange> staged;
    return staged;
}

// The checked copy becomes the staged restore (replacing one staged before).
bool StageCheckedCopy(const StagedChange& change, wxString& error) {
    const wxString staged = PendingRestorePath();
    if (!platform::FlushFileToDisk(ScratchPath().utf8_string()) || !RenameDurably(ScratchPath(), staged)) {
        RemoveWithCompanions(ScratchPath());
        error = U("无法准备恢复文件：") + staged;
        return false;
    }
    LastStaged() = change;
    return true;
}

}  // namespace

bool ValidateConfigFile(const wxString& path, wxString& error) { return CheckedImport().Check(path, error); }

bool ScheduleImport(const wxString& path, wxString& error) {
    CheckedImport import;
    return import.Check(path, error) && import.Stage(error);
}

bool ScheduleRestore(const wxString& path, wxString& error) {
    return MakeCheckedCopy(path, kBackupWords, false, error) && StageCheckedCopy({StagedKind::Restore, path}, error);
}

std::optional<StagedChange> StagedThisRun() {
    // Forgotten once the staged file is gone (removed by hand, say).
    if (LastStaged() && !Exists(PendingRestorePath())) LastStaged().reset();
    return LastStaged();
}

CheckedImport::~CheckedImport() {
    if (holding_) RemoveWithCompanions(ScratchPath());
}

bool CheckedImport::Check(const wxString& path, wxString& error) {
    if (holding_) RemoveWithCompanions(ScratchPath());
    holding_ = MakeCheckedCopy(path, kConfigWords, true, error);
    path_ = path;
    return holding_;
}

std::vector<AutomationRule> CheckedImport::Rules() const {
    if (!holding_) return {};
    Database copy;
    std::string message;
    if (!copy.OpenForChecking(ScratchPath().utf8_string(), message)) return {};
    auto listed = AutomationRepository(copy).List();
    return listed.Ok() ? std::move(listed).Value() : std::vector<AutomationRule>{};
}

bool CheckedImport::Stage(wxString& error) {
    if (!holding_) {
        error = U("无法准备恢复文件：") + PendingRestorePath();
        return false;
    }
    holding_ = false;
    return StageCheckedCopy({StagedKind::Import, path_}, error);
}
