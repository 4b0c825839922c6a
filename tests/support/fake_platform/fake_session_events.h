// Fake session notifications: a test delivers an event name as the system would.
#pragma once

#include <string>

namespace fake_platform {

bool WatchingSessionEvents();
// Calls the newest live watcher with the name; false when nobody watches.
bool SendSessionEvent(const std::string& name);

}  // namespace fake_platform
