// A balloon of the program's notification-area icon: on Windows the icon's own balloon
// (wxTaskBarIcon::ShowBalloon, warning icon), whether the system shows it or not; on Linux, which
// has no tray balloons, a desktop notification with the warning icon, sent to the notification
// service on the session bus, which fails when there is none, when it refuses the notification,
// and when the bus or the service does not answer within kNotificationAnswerWaitMs (for a while
// after such a failure the notification is not sent at all: kErrorNotificationSkipped).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// How long a notification waits for the bus and the service's answer; on Linux it waits on a
// worker (platform/waits.h), so a waiting notification holds up nothing.
inline constexpr int kNotificationAnswerWaitMs = 3000;

// trayIcon: the address of the toolkit's wxTaskBarIcon that the balloon belongs to
// (reinterpret_cast<uintptr_t>(icon)); Linux does not use it. title and text: UTF-8. answered
// gets 0, or an error code for SystemMessage, once, on the window's thread; it may run before
// this call returns.
void ShowTrayBalloon(uint64_t trayIcon, const std::string& title, const std::string& text, int timeoutMs,
                     std::function<void(uint32_t code)> answered);

// Whether the desktop shows the program's notification-area icon at all: always on Windows; on
// Linux only while a system tray runs (many desktops have none without an extension).
bool NotificationAreaAvailable();

}  // namespace platform
