// The end of the user's session. Windows: the toolkit's session events reach the application
// and its main window, so nothing is watched here. Linux: the first SIGTERM or SIGHUP (sent when
// the session or the terminal goes away, or by "kill") calls onEnd once on the GUI thread, after
// answering every open modal box of the system's own as if it was closed; one that comes while the
// program starts is kept for it, and a later one ends the program the system's way.
#pragma once

#include <functional>

namespace platform {

// Linux: from now on the end signals are caught, on any thread, and handed to the GUI thread's
// main loop; no thread blocks them. Called on the GUI thread first thing, before the toolkit
// starts (WatchSessionEnd does it too).
void CatchEndSignals();

// The start, while it waits for another instance outside any main loop: an end signal that came
// meanwhile ends the process now with code 0, as nothing is open yet (Linux; nothing on Windows).
void EndIfSignalledWhileStarting();

void WatchSessionEnd(std::function<void()> onEnd);
void StopWatchingSessionEnd();

// True from the moment the end signal arrived, before onEnd runs too (and in the start, before
// anything watches), so that nothing started after it counts on the program staying (Linux; false
// on Windows).
bool SessionEndSignalled();

}  // namespace platform
