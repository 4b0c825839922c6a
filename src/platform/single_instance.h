// The running instance, for a second start. Windows: the second start finds the main window by
// its title and sends it a request message, which the window answers; on Linux a hidden GTK
// window can't be found that way, so the first instance listens on a local socket "instance.sock"
// in the data folder (and on a name of the abstract namespace) and answers there.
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

// What a second start asks of the running instance.
enum class InstanceRequest {
    kShowWindow,   // show the main window (restored when minimised, then brought to the front)
    kStayRunning,  // a hidden start: only whether it runs on, that is, it is not ending
};

enum class RequestAnswer {
    kTaken,       // the window is shown (kShowWindow), or the instance runs on (kStayRunning)
    kNotTaken,    // the instance answered that it is ending: ask again
    kNoAnswer,    // nobody listens (yet or any more), or nothing came back within the wait
    kOutOfReach,  // Windows: the instance runs elevated and takes no message from this one
};

// How long a second start waits for the running instance's answer to one request; a running
// instance answers at its next event. A start that got no answer for this long from an instance
// that is not starting gives up on it: about 10 s, well above the few seconds a start from a slow
// USB stick at logon takes before it listens.
inline constexpr int kInstanceAnswerWaitMs = 10000;

// Second instance: asks the running one and waits for its answer. While a modal dialog of the
// running one is open, a show brings that dialog to the front and leaves the window as it is.
RequestAnswer AskRunningInstance(const std::string& dataDirectory, const std::string& windowTitle,
                                 InstanceRequest request);

// First instance: from now on a request of another process of this user calls onRequest on the
// GUI thread (Linux: after the current event; Windows: as a message of the main window), and its
// answer is the one the asking start gets: true only when the window is shown (or, for
// kStayRunning, when the program runs on). window: the main window's toolkit handle
// (wxWindow::GetHandle()) as a number; the Windows requests go to it. False when no request can
// reach this instance; the program runs on without them.
bool ListenForShowRequests(const std::string& dataDirectory, uint64_t window,
                           std::function<bool(InstanceRequest)> onRequest);
void StopListeningForShowRequests();

// Who holds the toolkit's single-instance check of the name (Windows: the named mutex; elsewhere
// the OS lock on its lock file in the data folder). A live instance of any version holds it; a
// file that nobody holds is a stale one, whatever its mode, owner or content.
enum class InstanceHold {
    kNone,          // nobody: no such mutex, or the lock file is missing or not locked
    kLive,          // another live process
    kLiveNoAccess,  // another live process that this one may not open (Windows: an elevated one)
    kUnknown,       // can't be seen (a file system without locks, a lock that can't be looked up)
};
InstanceHold FindInstanceHold(const std::string& dataDirectory, const std::string& checkerName);
// The process number of the live holder of the check of the name (Linux: of a lock on its file,
// as the system's table of locks tells; Windows: of the window of the title), or 0 where it can't
// be told.
int64_t InstanceHolderProcess(const std::string& dataDirectory, const std::string& checkerName,
                              const std::string& windowTitle);
// Takes away what a check that nobody holds left behind, so the toolkit's checker can be made
// anew: its lock file (a link of that name is removed, not followed); nothing on Windows.
void RemoveStaleInstanceCheck(const std::string& dataDirectory, const std::string& checkerName);

}  // namespace platform
