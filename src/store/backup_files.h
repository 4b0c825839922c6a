// File steps shared by backups, the checks of a chosen file and the staged restore: removing and
// renaming without the toolkit's log, a database with its companions, and the names beside
// "launcher.db" that they use.
#pragma once

#include <array>
#include <filesystem>

#include <wx/string.h>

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

}  // namespace store_files
