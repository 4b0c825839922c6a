// The end of the user's session. Windows: the toolkit's session events reach the application
// and its main window, so nothing is watched here. Linux: the first SIGTERM or SIGHUP (sent when
// the session or the terminal goes away, or by "kill") calls onEnd once on the GUI thread, after
// answering every open modal box of the system's own as if it was closed; a later one ends the
// program the system's way, and so does one that comes while nothing watches.
#pragma once

#include <functional>

namespace platform {

// Linux: from now on the end signals reach the GUI thread only, through its main loop. Called on
// the GUI thread before any other thread is made, as every thread takes the signals as its maker
// did; WatchSessionEnd does it too, for the threads made after it.
void HoldEndSignals();

// The start, while it waits for another instance outside any main loop: an end signal that came
// meanwhile ends the process now, the system's way (Linux; nothing on Windows).
void EndIfSignalledWhileStarting();

void WatchSessionEnd(std::function<void()> onEnd);
void StopWatchingSessionEnd();

// True from the moment the end signal arrived, before onEnd runs too, so that nothing started
// after it counts on the program staying (Linux; false on Windows). GUI thread only: it reads the
// signals that are still waiting.
bool SessionEndSignalled();

}  // namespace platform
