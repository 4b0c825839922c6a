#include "store/backup_files.h"

#include <algorithm>
#include <system_error>

#include <wx/filename.h>

#include "core/paths.h"
#include "platform/file_sync.h"

namespace fs = std::filesystem;

namespace store_files {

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

bool RenameOver(const wxString& from, const wxString& to) {
    std::error_code ec;
    fs::rename(FsPath(from), FsPath(to), ec);
    return !ec;
}

bool RenameDurably(const wxString& temporary, const wxString& target) {
    if (!RenameOver(temporary, target)) return false;
    platform::FlushFolderToDisk(wxFileName(target).GetPath().utf8_string());
    return true;
}

bool Exists(const wxString& path) {
    std::error_code ec;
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

}  // namespace store_files
