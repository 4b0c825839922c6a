/*
 * Plays both sides of the talk between instances, and the file locks behind it, from one shared
 * state. Requests to a running instance are recorded and answered as scripted, while a listener's
 * callback is kept for the test to call. Locks live in a map from handle to path, and their notes
 * in a second map by path. Only the folder check and the removal of a stale checker file touch the
 * disk.
 */
#include "fake_single_instance.h"

#include <mutex>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "platform/exclusive_file_lock.h"
#include "platform/single_instance.h"

namespace fake_platform {

SingleInstanceState& SingleInstance() {
    static SingleInstanceState state;
    return state;
}

void ResetSingleInstance() { SingleInstance() = SingleInstanceState{}; }

bool SendShowRequest(platform::InstanceRequest request) {
    SingleInstanceState& s = SingleInstance();
    // False from the callback means the request was not taken, and it is passed on as it is.
    return s.listening && s.onRequest && s.onRequest(request);
}

bool LockHeld(const std::string& path) {
    for (const auto& [handle, held] : SingleInstance().heldLocks)
        if (held == path) return true;
    return false;
}

}  // namespace fake_platform

namespace platform {

std::string InstanceCheckerName() { return "instance.lock"; }

std::string RunningLockName() { return "running.lock"; }

RequestAnswer AskRunningInstance(const std::string&, const std::string& windowTitle, InstanceRequest) {
    auto& s = fake_platform::SingleInstance();
    s.showRequestsSent.push_back(windowTitle);
    return s.answer;
}

bool ListenForShowRequests(const std::string& dataDirectory, uint64_t window,
                           std::function<bool(InstanceRequest)> onRequest) {
    auto& s = fake_platform::SingleInstance();
    s.listening = true;
    s.listeningDirectory = dataDirectory;
    s.listeningWindow = window;
    s.onRequest = std::move(onRequest);
    return true;
}

void StopListeningForShowRequests() {
    auto& s = fake_platform::SingleInstance();
    // The directory and window of the last listener stay readable after the stop.
    s.listening = false;
    s.onRequest = nullptr;
}

InstanceHold FindInstanceHold(const std::string&, const std::string&) {
    return fake_platform::SingleInstance().instanceHold;
}

int64_t InstanceHolderProcess(const std::string&, const std::string&, const std::string&) {
    return fake_platform::SingleInstance().holderProcess;
}

void RemoveStaleInstanceCheck(const std::string& dataDirectory, const std::string& checkerName) {
    wxLogNull quiet;
    const wxString path = wxString::FromUTF8(dataDirectory + "/" + checkerName);
    if (wxFileExists(path)) wxRemoveFile(path);
}

// No process to wait for: the lock is taken at once.
LockResult ExclusiveFileLock::Acquire(const std::string& path) {
    // One object holds one lock at most, so the old one goes first, even if the new one is then
    // refused.
    Release();
    auto& s = fake_platform::SingleInstance();
    if (s.failLocks) return LockResult::kFailed;
    if (s.locksUnsupported) return LockResult::kUnsupported;
    // Handles count up, 1, 2, 3, and a released one is not handed out again until the state is
    // reset.
    handle_ = s.nextLock++;
    s.heldLocks[handle_] = path;
    return LockResult::kLocked;
}

LockResult ExclusiveFileLock::TryAcquire(const std::string& path) {
    // Giving up its own lock first lets an object try the path it already holds without finding
    // itself in the way.
    Release();
    // Where locks are unsupported a held path does not matter, and Acquire gives the answer.
    if (fake_platform::LockHeld(path) && !fake_platform::SingleInstance().locksUnsupported)
        return LockResult::kHeldElsewhere;
    return Acquire(path);
}

void ExclusiveFileLock::Release() {
    // Makes a second release harmless.
    if (handle_ == kNone) return;
    fake_platform::SingleInstance().heldLocks.erase(handle_);
    handle_ = kNone;
}

namespace {
// A start's note is written from a thread of its own.
std::mutex& NotesGuard() {
    static std::mutex guard;
    return guard;
}
}  // namespace

bool ExclusiveFileLock::WriteNote(const std::string& note) {
    const std::lock_guard<std::mutex> guarded(NotesGuard());
    auto& s = fake_platform::SingleInstance();
    const auto held = s.heldLocks.find(handle_);
    // A note needs a held lock and must be shorter than kLockNoteBytes; one of exactly that length
    // is refused.
    if (held == s.heldLocks.end() || note.size() >= kLockNoteBytes) return false;
    // Stored by path, not by handle, so the note can still be read after the lock is released.
    s.lockNotes[held->second] = note;
    return true;
}

std::string ReadLockNote(const std::string& path) {
    const std::lock_guard<std::mutex> guarded(NotesGuard());
    const auto& notes = fake_platform::SingleInstance().lockNotes;
    const auto it = notes.find(path);
    // A path without a note and one with an empty note read the same.
    return it == notes.end() ? std::string() : it->second;
}

FolderWrite CheckFolderWritable(const std::string& folder) {
    if (const auto scripted = fake_platform::SingleInstance().folderWrite) return *scripted;
    const wxString probe = wxString::FromUTF8(folder + "/write-check.tmp");
    // Keeps the toolkit from logging an error when the folder refuses the file, which is an
    // expected answer here.
    wxLogNull quiet;
    wxFile file;
    // Passing true overwrites a probe left from before, so an old file alone does not make the
    // folder look refused.
    if (!file.Create(probe, true) || file.Write("x", 1) != 1 || !file.Close()) return FolderWrite::kRefused;
    wxRemoveFile(probe);
    return FolderWrite::kWritable;
}

}  // namespace platform
