// The running instance's window, for a second start. Windows finds it by its title; on Linux a
// hidden GTK window can't be found that way, so the first instance listens on a local socket
// "instance.sock" in the data folder and the second one connects to it, and the first answers once
// the show is under way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The name for the toolkit's single-instance checker. Windows: "Zendrik", which the toolkit makes
// a named mutex of the session; Linux: "instance.lock", the lock file it keeps in the data folder.
std::string InstanceCheckerName();

// The lock file that the running instance holds in the data folder for its whole life, beside the
// toolkit's check: "running.lock" where that check is a file in the data folder (Linux), so that a
// live instance is told from a stale file; empty on Windows, whose check is a mutex of the session
// that dies with its holder (two sessions may each run one on the same folder).
std::string RunningLockName();

// Second instance: asks the running one to show its main window (restored when minimised, then
// brought to the front); while a modal dialog of it is open, that dialog comes to the front and
// the window stays as it is. True once the running one has taken the request; false when it could
// not be reached or did not take it (it may still be starting, or be ending).
bool ShowRunningInstance(const std::string& dataDirectory, const std::string& windowTitle);

// First instance: from now on a request of another process of this user calls onShow on the GUI
// thread, after the current event; onShow tells whether the window will show (not while the
// program is ending), and only then is the request taken. window: the main window's toolkit handle
// (wxWindow::GetHandle()) as a number. Windows: the second instance shows that window itself,
// behind the toolkit's back, so such a show calls onShow to finish the job as a show of our own
// would. False when the request channel could not be opened; the program runs on without it.
bool ListenForShowRequests(const std::string& dataDirectory, uint64_t window, std::function<bool()> onShow);
void StopListeningForShowRequests();

// Who holds the toolkit's single-instance check of the name (Windows: the named mutex; elsewhere
// the OS lock on its lock file in the data folder). A live instance of any version holds it; a
// file that nobody holds is a stale one, whatever its mode, owner or content.
enum class InstanceHold {
    kNone,          // nobody: no such mutex, or the lock file is missing or not locked
    kLive,          // another live process
    kLiveNoAccess,  // another live process that this one may not open (Windows: an elevated one)
    kUnknown,       // can't be seen (a file system without locks, a file this user can't open)
};
InstanceHold FindInstanceHold(const std::string& dataDirectory, const std::string& checkerName);
// Takes away what a check that nobody holds left behind, so the toolkit's checker can be made
// anew: its lock file (a link of that name is removed, not followed); nothing on Windows.
void RemoveStaleInstanceCheck(const std::string& dataDirectory, const std::string& checkerName);

}  // namespace platform
