// The running instance's window, for a second start. Windows finds it by its title; on Linux a
// hidden GTK window can't be found that way, so the first instance listens on a local socket
// "instance.sock" in the data folder and the second one connects to it.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Second instance: asks the running one to show its main window (restored when minimised, then
// brought to the front). False when it could not be reached (it may still be starting).
bool ShowRunningInstance(const std::string& dataDirectory, const std::string& windowTitle);

// First instance: from now on a request of another process of this user calls onShow on the GUI
// thread. Nothing to do on Windows (the window is found by its title). False when the request
// channel could not be opened; the program runs on without it.
bool ListenForShowRequests(const std::string& dataDirectory, std::function<void()> onShow);
void StopListeningForShowRequests();

}  // namespace platform
