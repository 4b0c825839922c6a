#include "store/pending_restore.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <wx/file.h>
#include <wx/log.h>

#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/file_sync.h"
#include "store/backup_files.h"
#include "store/database.h"

using namespace store_files;

// The files: the database ("launcher.db" with its logs), the kept former database
// ("launcher.db.before-restore" with its logs), the staged copy ("launcher.db.pending-restore")
// and a marker ("launcher.db.restoring") that exists from before the swap of the database and the
// kept one until the swapped-in database has opened. Every step is one rename or removal, and
// while the marker is there the staged copy tells how far the swap got:
//   staged copy still there: it is not in place; the kept files (as far as they got) are the
//                            former database, and rolling back moves them back.
//   staged copy gone:        it is the database now, but has not opened yet: if it fails to,
//                            the kept one comes back. The marker names the file it is about, so
//                            one that outlived the open (its removal failed) is told from it once
//                            the database has changed.
// Without a marker that says "restoring", nothing is in progress: the kept database is never put
// back, and a marker that says anything else is removed. One that can't be read may say
// "restoring": nothing changes until it can be read.
// Putting the kept database back goes the same way: the marker stays, the failed database becomes
// the staged copy again, so a cut-off revert is rolled back like a cut-off apply.
namespace {

std::function<bool(const char*)>& StepHook() {
    static std::function<bool(const char*)> hook;
    return hook;
}

bool StopsBefore(const char* step) { return StepHook() && StepHook()(step); }

wxString KeptDatabasePath() { return DatabasePath() + ".before-restore"; }
wxString MarkerPath() { return DatabasePath() + ".restoring"; }
wxString MarkerTemporaryPath() { return MarkerPath() + ".tmp"; }

// What a start finds under the marker's name. A marker is written whole or not at all.
enum class MarkerState {
    kNone,        // nothing: no restore is in progress
    kRestoring,   // "restoring <size> <hash>": a swap or a revert is in progress, about the file so named
    kAccepted,    // "accepted": the restored database opened, but the marker could not be removed then
    kGarbage,     // anything else (longer than any marker, cut, not a file): names nothing
    kFolder,      // a folder: no marker can be put there while it is
    kUnreadable,  // a file that can't be opened or read (no permission, a disk error): may be restoring
};

struct Marker {
    MarkerState state = MarkerState::kNone;
    std::string identity;  // of a restoring marker: the size and hash of the file it names
};

constexpr std::string_view kRestoringWord = "restoring ";
constexpr std::string_view kAcceptedText = "accepted\n";
// The longest marker names a file by two 64-bit numbers in decimal: anything longer is garbage,
// and no more than that is ever read (a marker file can be of any size).
constexpr size_t kLongestNumber = 20;
constexpr size_t kLongestMarker = kRestoringWord.size() + kLongestNumber + 1 + kLongestNumber + 1;

void FlushDataFolder() { platform::FlushFolderToDisk(DataDirectory().utf8_string()); }

// The logs move with their database file, so SQLite finds them with it again; the index ("-shm")
// is rebuilt from the log and never moved.
constexpr std::array<const char*, 3> kWithLogs = {"", "-wal", "-journal"};

// A database file as the marker names it: its size and a hash of its bytes, both kept by a rename
// and both changed by a write ("" when the file can't be read). Read only while a marker is about.
std::string IdentityOf(const wxString& path) {
    wxLogNull quiet;
    wxFile file(path);
    if (!file.IsOpened()) return "";
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    uint64_t size = 0;
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = file.Read(buffer.data(), buffer.size());
        if (n == wxInvalidOffset) return "";
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) hash = (hash ^ buffer[static_cast<size_t>(i)]) * 1099511628211ull;
        size += static_cast<uint64_t>(n);
    }
    return std::to_string(size) + " " + std::to_string(hash);
}

// Writes the marker whole or not at all: a marker cut off half-way would name nothing, also where
// it replaces one that named the database.
bool WriteMarker(const std::string& text) {
    const wxString temporary = MarkerTemporaryPath();
    bool written = false;
    {
        wxLogNull quiet;  // the caller reports the failure in its own words
        wxFile marker;
        written =
            marker.Create(temporary, true) && marker.Write(text.data(), text.size()) == text.size() && marker.Close();
    }
    if (!written || !platform::FlushFileToDisk(temporary.utf8_string()) || !RenameOver(temporary, MarkerPath())) {
        RemoveFileQuietly(temporary);
        return false;
    }
    FlushDataFolder();
    return true;
}

// The marker, naming the file that is (or is about to become) the database.
bool PutMarker(const wxString& about) {
    if (StopsBefore("put marker")) return false;
    const std::string identity = IdentityOf(about);
    return !identity.empty() && WriteMarker(std::string(kRestoringWord) + identity + "\n");
}

// Whether the text is a size and a hash as IdentityOf writes them.
bool IsIdentity(std::string_view text) {
    const size_t space = text.find(' ');
    const auto isNumber = [](std::string_view number) {
        return !number.empty() && number.size() <= kLongestNumber &&
               number.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return space != std::string_view::npos && isNumber(text.substr(0, space)) && isNumber(text.substr(space + 1));
}

Marker ReadMarker() {
    const wxString path = MarkerPath();
    if (!Exists(path)) return {};
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(FsPath(path), ec).type();
    if (type == std::filesystem::file_type::directory) return {MarkerState::kFolder, ""};
    // A pipe or a device is never opened: reading one could wait for ever.
    if (type != std::filesystem::file_type::regular) return {MarkerState::kGarbage, ""};
    std::string text(kLongestMarker + 1, '\0');
    size_t length = 0;
    {
        wxLogNull quiet;
        wxFile marker(path);
        // Gone since it was seen, it names nothing; there and closed to this start, it may.
        if (!marker.IsOpened()) return {Exists(path) ? MarkerState::kUnreadable : MarkerState::kNone, ""};
        while (length < text.size()) {
            const ssize_t n = marker.Read(text.data() + length, text.size() - length);
            if (n == wxInvalidOffset) return {MarkerState::kUnreadable, ""};
            if (n == 0) break;
            length += static_cast<size_t>(n);
        }
    }
    text.resize(length);
    if (text.size() > kLongestMarker) return {MarkerState::kGarbage, ""};
    if (text == kAcceptedText) return {MarkerState::kAccepted, ""};
    const std::string_view body(text);
    if (body.starts_with(kRestoringWord) && body.ends_with('\n')) {
        const std::string_view identity = body.substr(kRestoringWord.size(), body.size() - kRestoringWord.size() - 1);
        if (IsIdentity(identity)) return {MarkerState::kRestoring, std::string(identity)};
    }
    return {MarkerState::kGarbage, ""};
}

bool RemoveMarker() {
    if (StopsBefore("remove marker") || !RemoveFileQuietly(MarkerPath())) return false;
    FlushDataFolder();
    return true;
}

// Whether the marker names the database in place, as it was put there: changed since (its log
// holds commits too), it is not the file the marker is about.
bool MarkerNames(const Marker& marker, const wxString& database) {
    const wxString log = database + "-wal";
    return marker.state == MarkerState::kRestoring && marker.identity == IdentityOf(database) &&
           (!Exists(log) || IsEmptyFile(log));
}

// A folder under the name of the marker or of its temporary file, which no start can remove: no
// restore can be applied while it is there. "" when there is none.
wxString FolderInTheWay() {
    for (const wxString& path : {MarkerPath(), MarkerTemporaryPath()}) {
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(FsPath(path), ec))) return path;
    }
    return "";
}

// Moves the kept files back in place of the database (when they are there); moved tells whether
// there was anything to move.
bool MoveKeptBack(bool* moved = nullptr) {
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    if (StopsBefore("remove index")) return false;
    RemoveFileQuietly(database + "-shm");  // only an index: SQLite rebuilds a stale one
    for (const char* suffix : kWithLogs) {
        if (!Exists(kept + suffix)) continue;
        if (StopsBefore("move kept back") || !RenameOver(kept + suffix, database + suffix)) return false;
        if (moved) *moved = true;
    }
    FlushDataFolder();
    return true;
}

bool IsStaged() { return wxFileExists(PendingRestorePath()) && !IsEmptyFile(PendingRestorePath()); }

// What a start that was cut off while the marker was there began: finished (the staged copy is
// the database now, still to be opened; finished is set) or rolled back. keptBack is set when the
// kept database came back because the restored one is gone. A marker that is not about a restore
// in progress only goes; one that can't be removed names nothing either.
bool CompleteInterruptedSwap(const Marker& marker, bool& finished, bool& keptBack) {
    finished = false;
    keptBack = false;
    if (marker.state != MarkerState::kRestoring) {
        RemoveMarker();
        return true;
    }
    const bool databaseThere = Exists(DatabasePath());
    if (!IsStaged() && databaseThere) {
        finished = MarkerNames(marker, DatabasePath());
        // Otherwise the marker outlived a restore that opened, and the database has been used
        // since: nothing is in progress.
        if (!finished) RemoveMarker();
        return true;
    }
    if (!IsStaged()) return MoveKeptBack(&keptBack) && RemoveMarker();
    // The swap moves the database aside before the staged copy comes, and removes the kept one
    // before it puts the marker: both there beside a staged copy means the marker is older than
    // them, left by a start that could not remove it, and nothing is rolled back.
    if (IsStaged() && databaseThere && Exists(KeptDatabasePath())) return RemoveMarker();
    return MoveKeptBack() && RemoveMarker();
}

// A quick integrity check of the staged copy, opened as the checks of a chosen file open it (so a
// copy in WAL mode takes in its log and leaves nothing beside it). False with what it found.
bool StagedCopyIsHealthy(std::string& found) {
    Database copy;
    if (!copy.OpenForChecking(PendingRestorePath().utf8_string(), found)) return false;
    std::vector<std::string> lines;
    if (!RunIntegrityCheck(copy.Handle(), true, lines, found)) return false;
    if (lines.size() == 1 && lines[0] == "ok") return true;
    found = lines.empty() ? found : ShownCheckLines(lines);
    return false;
}

// The database runs in WAL mode, and switching a file to it writes to the file: the staged copy is
// switched before the marker names it, so that its first open in place leaves it as named.
bool SwitchStagedCopyToWal() {
    if (StopsBefore("switch staged copy to wal")) return false;
    Database copy;
    std::string error;
    return copy.OpenForChecking(PendingRestorePath().utf8_string(), error) &&
           copy.Exec("PRAGMA journal_mode = WAL;", error);
}  // closing the copy takes its log in and removes it

// Swaps the staged copy in; on a failure the swap is rolled back as far as it went.
bool SwapStagedIn() {
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    // The old log's index goes first: one that can't be removed stops the swap before it begins.
    if (StopsBefore("remove index")) return false;
    RemoveFileQuietly(database + "-shm");
    if (Exists(database + "-shm")) return false;
    // Only the latest replaced database is kept; the former one is still in place here. Without one
    // to replace, the kept one stays as it is.
    if (Exists(database)) {
        if (StopsBefore("remove older kept")) return false;
        RemoveWithCompanions(kept);
        if (AnyWithCompanions(kept)) return false;
    }
    if (!PutMarker(PendingRestorePath())) return false;
    const auto rollBack = [] {
        if (MoveKeptBack()) RemoveMarker();
        return false;
    };
    // The database moves aside with its logs, so that they are never replayed into the restored
    // file and come back with it if the restored file fails to open.
    for (const char* suffix : kWithLogs) {
        if (!Exists(database + suffix)) continue;
        if (StopsBefore("move database aside")) return false;
        if (!RenameOver(database + suffix, kept + suffix)) return rollBack();
    }
    if (AnyWithCompanions(database)) return rollBack();
    if (StopsBefore("put staged copy in place")) return false;
    if (!RenameOver(PendingRestorePath(), database)) return rollBack();
    FlushDataFolder();
    return true;
}

}  // namespace

void SetRestoreStepHookForTesting(std::function<bool(const char* step)> stopBefore) {
    StepHook() = std::move(stopBefore);
}

bool ApplyPendingRestore(wxString& error, bool* applied, bool* mustNotOpen) {
    if (applied) *applied = false;
    if (mustNotOpen) *mustNotOpen = false;
    const wxString staged = PendingRestorePath();
    const wxString failed = U("无法应用待恢复的数据库备份：") + staged;
    const Marker marker = ReadMarker();
    if (marker.state == MarkerState::kUnreadable) {
        // Whether a restore is half-way, and which file holds the data, only the marker tells.
        if (mustNotOpen) *mustNotOpen = true;
        error = U("无法读取恢复进度的标记文件，数据库文件都没有改动。请确认程序能读取这个文件，然后重新启动：\n") +
                MarkerPath();
        return false;
    }
    if (marker.state != MarkerState::kNone) {
        bool finished = false;
        bool keptBack = false;
        if (!CompleteInterruptedSwap(marker, finished, keptBack)) {
            error = failed;
            return false;
        }
        if (finished) {
            if (applied) *applied = true;
            return true;
        }
        if (keptBack) {
            error = U("找不到恢复的数据库，已换回恢复前的数据库。");
            return false;
        }
    }
    RemoveWithCompanions(ScratchPath());  // a check cut off in the last session
    RemoveFileQuietly(MarkerTemporaryPath());
    if (!wxFileExists(staged)) return true;
    // An empty staged file is left over from an apply that could not delete it: it is done.
    if (IsEmptyFile(staged)) {
        RemoveFileQuietly(staged);
        return true;
    }
    // Kept, the staged copy would fail again at every start until the folder goes, and then
    // replace what was done in between: it goes, and the user is told once what to remove.
    if (const wxString folder = FolderInTheWay(); !folder.empty()) {
        RemoveFileQuietly(staged);
        error = U("恢复没有生效：请删除数据目录中的这个文件夹，然后重新恢复或导入：\n") + folder;
        return false;
    }
    std::string found;
    if (!StagedCopyIsHealthy(found)) {
        // Damaged after it was checked (the disk, or a hand): it would never apply, so it goes.
        RemoveFileQuietly(staged);
        error = U("待恢复的数据库备份已损坏，恢复没有生效：\n") + U(found);
        return false;
    }
    if (!SwitchStagedCopyToWal() || !SwapStagedIn()) {
        error = failed;
        return false;
    }
    error.clear();
    if (applied) *applied = true;
    return true;
}

void AcceptAppliedRestore() {
    if (StopsBefore("remove marker")) return;
    if (RemoveFileQuietly(MarkerPath())) {
        FlushDataFolder();
        return;
    }
    // A marker that stays names no database, so no later start takes the database for a restore
    // that never opened.
    WriteMarker(std::string(kAcceptedText));
}

bool RevertAppliedRestore(wxString& error) {
    const wxString database = DatabasePath();
    const wxString kept = KeptDatabasePath();
    error = U("无法换回恢复前的数据库：") + kept;
    if (!Exists(kept) || !PutMarker(database)) return false;
    // The failed database's own logs go; then it becomes the staged copy, which makes this state
    // one that the next start rolls back.
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        if (StopsBefore("remove restored log")) return false;
        RemoveFileQuietly(database + suffix);
    }
    if (StopsBefore("set restored copy aside")) return false;
    if (Exists(database) && !RenameOver(database, PendingRestorePath())) return false;
    if (!MoveKeptBack() || !RemoveMarker()) return false;
    if (StopsBefore("remove restored copy")) return false;
    RemoveFileQuietly(PendingRestorePath());
    error.clear();
    return true;
}
