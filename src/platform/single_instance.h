// The running instance's window, for a second start. Windows finds it by its title; on Linux a
// hidden GTK window can't be found that way, so the first instance listens on a local socket
// "instance.sock" in the data folder and the second one connects to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The name for the toolkit's single-instance checker. Windows: "Zendrik", which the toolkit makes
// a named mutex of the session; Linux: "instance.lock", the lock file it keeps in the data folder.
std::string InstanceCheckerName();

// Second instance: asks the running one to show its main window (restored when minimised, then
// brought to the front); while a modal dialog of it is open, that dialog comes to the front and
// the window stays as it is. False when it could not be reached (it may still be starting).
bool ShowRunningInstance(const std::string& dataDirectory, const std::string& windowTitle);

// First instance: from now on a request of another process of this user calls onShow on the GUI
// thread, after the current event. window: the main window's toolkit handle
// (wxWindow::GetHandle()) as a number. Windows: the second instance shows that window itself,
// behind the toolkit's back, so such a show calls onShow to finish the job as a show of our own
// would. False when the request channel could not be opened; the program runs on without it.
bool ListenForShowRequests(const std::string& dataDirectory, uint64_t window, std::function<void()> onShow);
void StopListeningForShowRequests();

}  // namespace platform
