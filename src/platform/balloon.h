// A balloon of the program's notification-area icon: on Windows the icon's own balloon
// (wxTaskBarIcon::ShowBalloon, warning icon), whether the system shows it or not; on Linux, which
// has no tray balloons, a desktop notification (wxNotificationMessage) with the warning icon,
// which fails when no notification service answers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// trayIcon: the address of the toolkit's wxTaskBarIcon that the balloon belongs to
// (reinterpret_cast<uintptr_t>(icon)); Linux does not use it. title and text: UTF-8. 0, or an
// error code for SystemMessage.
uint32_t ShowTrayBalloon(uint64_t trayIcon, const std::string& title, const std::string& text, int timeoutMs);

// Whether the desktop shows the program's notification-area icon at all: always on Windows; on
// Linux only while a system tray runs (many desktops have none without an extension).
bool NotificationAreaAvailable();

}  // namespace platform
