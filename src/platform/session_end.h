// The end of the user's session. Windows: the toolkit's session events reach the application
// and its main window, so nothing is watched here. Linux: the first SIGTERM or SIGHUP (sent when
// the session or the terminal goes away, or by "kill") calls onEnd once on the GUI thread, after
// answering every open modal box of the system's own as if it was closed; a later one ends the
// program the system's way.
#pragma once

#include <functional>

namespace platform {

void WatchSessionEnd(std::function<void()> onEnd);
void StopWatchingSessionEnd();

// True from the moment the end signal arrived, before onEnd runs too, so that nothing started
// after it counts on the program staying (Linux; false on Windows).
bool SessionEndSignalled();

}  // namespace platform
