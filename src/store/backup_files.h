// File steps shared by backups, the checks of a chosen file and the staged restore: removing and
// renaming without the toolkit's log, a database with its companions, and the names beside
// "launcher.db" that they use.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/string.h>

struct sqlite3;

namespace store_files {

std::filesystem::path FsPath(const wxString& path);
// True when the file is gone afterwards (also when it was never there).
bool RemoveFileQuietly(const wxString& path);
// Replaces "to" by "from" in one step (both in the same folder).
bool RenameOver(const wxString& from, const wxString& to);
// Renames a finished copy that was flushed over target and flushes the folder: after a power cut
// target is either what it was or the complete copy.
bool RenameDurably(const wxString& temporary, const wxString& target);
// Whether anything (a file, a folder, a dangling link) has the name.
bool Exists(const wxString& path);
bool IsEmptyFile(const wxString& path);

// A database file with the logs and the index SQLite keeps beside it.
constexpr std::array<const char*, 4> kWithCompanions = {"", "-wal", "-journal", "-shm"};
void RemoveWithCompanions(const wxString& path);
bool AnyWithCompanions(const wxString& path);

// Whether destination names the live database or one of its logs, also through "..", another
// letter case or a link.
bool IsLiveDatabaseFile(const wxString& destination, const wxString& databasePath);

// Where a chosen file is copied and checked; the copy that passes becomes the staged restore.
wxString ScratchPath();

// A database file opened for reading only, closed with the object.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();
    // On failure message is SQLite's text when it gave one.
    bool Open(const wxString& path, std::string& message);
    sqlite3* Handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};

// Runs "PRAGMA integrity_check;" or "PRAGMA quick_check;" and collects its lines (a healthy file
// gives the one line "ok"); false with SQLite's message when the check could not run.
bool RunIntegrityCheck(sqlite3* handle, bool quick, std::vector<std::string>& lines, std::string& message);
// The check's lines for a message box (a row of several lines counts as those lines): the first
// ten, then how many more there are.
std::string ShownCheckLines(const std::vector<std::string>& lines);

}  // namespace store_files
