// Windows reports the session end to the application and its main window through the
// toolkit's session events; there is nothing to watch here.
#include "platform/session_end.h"

namespace platform {

void CatchEndSignals() {}

void EndIfSignalledWhileStarting() {}

void WatchSessionEnd(std::function<void()>) {}

void StopWatchingSessionEnd() {}

bool SessionEndSignalled() { return false; }

}  // namespace platform
