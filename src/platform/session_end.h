// The end of the user's session. Windows: the toolkit's session events reach the application
// and its main window, so nothing is watched here. Linux: SIGTERM and SIGHUP (sent when the
// session or the terminal goes away, or by "kill") call onEnd on the GUI thread, once each,
// after answering every open modal box of the system's own as if it was closed.
#pragma once

#include <functional>

namespace platform {

void WatchSessionEnd(std::function<void()> onEnd);
void StopWatchingSessionEnd();

}  // namespace platform
