// Fake session end: a test ends "the session" as the system would.
#pragma once

namespace fake_platform {

bool WatchingSessionEnd();
// Calls the watcher once, as SIGTERM would; false when nobody watches.
bool EndSession();

}  // namespace fake_platform
