/*
 * Gives the backup and restore code its file steps, reporting failure through return values
 * instead of exceptions. Paths arrive as wxString, go through FsPath and reach std::filesystem in
 * the overloads that fill an error_code. A finished copy is put in place by RenameDurably, which
 * builds on RenameOver, while the companion functions apply one step to a database and the files
 * SQLite keeps beside it. For checking a file, ReadOnlyFile owns the connection, RunIntegrityCheck
 * reads the result rows through it, and ShownCheckLines shortens them for display.
 */
#include "store/backup_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include <wx/filename.h>

#include "core/paths.h"
#include "platform/file_sync.h"
#include "store/database.h"

namespace fs = std::filesystem;

namespace store_files {

// Windows takes the wide text because a narrow string would be read in the process's code page
// there; elsewhere the path is its UTF-8 bytes.
fs::path FsPath(const wxString& path) {
#ifdef _WIN32
    return fs::path(path.ToStdWstring());
#else
    return fs::path(path.utf8_string());
#endif
}

// Removing a missing file sets no error code, so success is read from ec and not from the result
// of fs::remove.
bool RemoveFileQuietly(const wxString& path) {
    std::error_code ec;
    fs::remove(FsPath(path), ec);
    return !ec;
}

bool RenameOver(const wxString& from, const wxString& to) {
    std::error_code ec;
    fs::rename(FsPath(from), FsPath(to), ec);
    return !ec;
}

bool RenameDurably(const wxString& temporary, const wxString& target) {
    if (!RenameOver(temporary, target)) return false;
    // The rename changes the folder's entry, not the file's contents, so the folder needs its own
    // flush, and only after the rename.
    platform::FlushFolderToDisk(wxFileName(target).GetPath().utf8_string());
    return true;
}

bool Exists(const wxString& path) {
    std::error_code ec;
    // symlink_status looks at the link itself and not at its target, which is why a dangling link
    // still counts.
    return fs::symlink_status(FsPath(path), ec).type() != fs::file_type::not_found && !ec;
}

bool IsEmptyFile(const wxString& path) {
    std::error_code ec;
    return fs::file_size(FsPath(path), ec) == 0 && !ec;
}

void RemoveWithCompanions(const wxString& path) {
    for (const char* suffix : kWithCompanions) RemoveFileQuietly(path + suffix);
}

bool AnyWithCompanions(const wxString& path) {
    return std::any_of(kWithCompanions.begin(), kWithCompanions.end(),
                       [&](const char* suffix) { return Exists(path + suffix); });
}

// Compares names first, which also works for a file that does not exist yet, then asks the file
// system whether both paths lead to the same file, which finds links under unrelated names.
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

wxString ScratchPath() { return PendingRestorePath() + ".tmp"; }

// Closing a null handle does nothing. Statements made on the handle must be finalized before this,
// or SQLite refuses to close it.
ReadOnlyFile::~ReadOnlyFile() { sqlite3_close(handle_); }

bool ReadOnlyFile::Open(const wxString& path, std::string& message) {
    if (sqlite3_open_v2(path.utf8_string().c_str(), &handle_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        HardenConnection(handle_);
        return true;
    }
    // A failed open usually still yields a handle that holds the error text; the destructor closes
    // it.
    if (handle_) message = sqlite3_errmsg(handle_);
    return false;
}

bool RunIntegrityCheck(sqlite3* handle, bool quick, std::vector<std::string>& lines, std::string& message) {
    // The quick check skips comparing index contents with their tables, so it takes less time and
    // finds less.
    Statement check(handle, quick ? "PRAGMA quick_check;" : "PRAGMA integrity_check;", message);
    if (!check.Handle()) return false;
    while (check.Step(message) == kStepRow)
        if (sqlite3_column_text(check.Handle(), 0)) lines.push_back(check.ColumnText(0));
    return true;
}

std::string ShownCheckLines(const std::vector<std::string>& lines) {
    // SQLite gives what it finds in the file's pages as one row of several lines: the box counts
    // lines, not rows.
    std::vector<std::string_view> shown;
    for (const std::string& row : lines) {
        std::string_view rest = row;
        while (!rest.empty()) {
            // Without a newline, find gives npos, and min turns that into the rest of the row.
            const size_t end = std::min(rest.find('\n'), rest.size());
            std::string_view line = rest.substr(0, end);
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (!line.empty()) shown.push_back(line);
            // Skips the newline too; the cap keeps the last line, which has none, from removing
            // more than is left.
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < shown.size() && i < kShown; ++i) {
        if (i > 0) text += '\n';
        text += shown[i];
    }
    // With 13 lines, ten are shown and this adds that 3 more exist.
    if (shown.size() > kShown) text += "\n……（另有 " + std::to_string(shown.size() - kShown) + " 行）";
    return text;
}

}  // namespace store_files
